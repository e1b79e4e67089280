#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/doc_item_input.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/records/sale.h"
#include "backoffice/records/sale_audit_entry.h"
#include "backoffice/records/shift_report.h"
#include "backoffice/records/shift_summary.h"
#include "backoffice/write_request.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

// Filters of the sales list; times go out in UTC with an exclusive end.
struct SalesQuery
{
    std::optional<QString> q;
    int skip = 0;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    std::optional<QString> sellerId;
    std::optional<QString> counterpartyId;
    std::optional<QString> retailPointId;
    std::optional<QString> sort;
    std::optional<QString> dir; // "asc" or "desc"
};

struct SalesSummaryQuery
{
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    QString q;
    std::optional<QString> retailPointId;
};

// The totals of the sales of a period, as the server sums them.
struct SalesSummary
{
    Q_GADGET
    Q_PROPERTY(qint64 count MEMBER count)
    Q_PROPERTY(double paid MEMBER paid)
    Q_PROPERTY(double profit MEMBER profit)
    Q_PROPERTY(double returns MEMBER returns)
    Q_PROPERTY(qint64 returnsCount MEMBER returnsCount)
    Q_PROPERTY(double total MEMBER total)
public:
    QList<PaymentTotal> byPayment; // a list holding anything but objects reads as none
    qint64 count = 0;
    double paid = 0;
    double profit = 0;
    double returns = 0;
    qint64 returnsCount = 0;
    double total = 0;

    // None when a figure, or a payment type's total, is not a number.
    static std::optional<SalesSummary> fromJson(const QJsonObject &summary);
};

struct SaleEdit
{
    std::optional<QString> counterpartyId;
    QList<DocItemInput> items;
    std::optional<qint64> number;
    double paid = 0;
    QString paymentType;

    // {"items", "paymentType", "paid", "counterpartyId"?, "discountPercent": 0, "number"?}
    OrderedJson toJson() const;
};

struct ReturnEdit
{
    std::optional<QString> comment;
    QList<DocItemInput> items;
    QString saleId;

    // {"saleId", "comment"?, "items"}
    OrderedJson toJson() const;
};

// A return at the register, of a sale's lines or of loose goods.
struct NewReturn
{
    QString shiftId;
    std::optional<QString> saleId;
    QList<DocItemInput> items;

    // {"shiftId", "saleId"?, "items"}
    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// A sale's receipt for the central printer's queue.
struct ReceiptPrint
{
    QString saleId;

    // {"saleId"}
    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// The close of a shift with the cash counted in the drawer.
struct ShiftClose
{
    QString shiftId;
    double closingCash = 0;

    // {"closingCash"}; the shift goes in the path.
    OrderedJson toJson() const;
    QByteArray keyContent() const { return shiftId.toUtf8() + ' ' + toJson().keyContent(); }
};

// Sales, returns, shifts and the receipt print job.
class SalesEndpoints : public EndpointFamily<SalesEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    QCoro::Task<records::ListRead<Sale>> loadSales(int take, SalesQuery query = {});
    QCoro::Task<std::optional<SalesSummary>> salesRangeSummary(SalesSummaryQuery query);
    QCoro::Task<std::optional<Sale>> saleDetail(QString id);
    QCoro::Task<QList<SaleAuditEntry>> saleAudit(QString saleId);
    // A refusal with an object body but no "error" carries no text: the caller words it.
    QCoro::Task<WriteResult> updateSale(RecordChange<SaleEdit> update, ActionKey key = {});
    QCoro::Task<WriteResult> deleteSale(RecordAction sale, ActionKey key = {});
    // Whether the sale is voided: the server marks it so or no longer has it
    // (404). Empty when no answer tells.
    QCoro::Task<std::optional<bool>> saleVoided(QString id);

    QCoro::Task<WriteResult> createReturn(NewReturn ret, ActionKey key = {}); // values: number
    QCoro::Task<WriteResult> updateRetailReturn(RecordChange<ReturnEdit> update, ActionKey key = {});
    QCoro::Task<WriteResult> deleteDoc(RecordAction doc, ActionKey key = {});
    QCoro::Task<WriteResult> enqueuePrint(ReceiptPrint job, ActionKey key = {});

    QCoro::Task<records::ListRead<ShiftSummary>> shiftsList(QString pointId);
    // The payment codes of the report come in the order the server wrote them.
    QCoro::Task<std::optional<ShiftReport>> shiftReport(QString shiftId);
    QCoro::Task<records::ListRead<Sale>> shiftSales(QString shiftId);
    QCoro::Task<WriteResult> closeShift(ShiftClose close, ActionKey key = {});

    // The same writes from their parts.
    QCoro::Task<WriteResult> updateSale(QString id, SaleEdit edit, ActionKey key = {});
    QCoro::Task<WriteResult> deleteSale(QString id, ActionKey key = {});
    QCoro::Task<WriteResult> createReturn(QList<DocItemInput> items, std::optional<QString> saleId,
                                          QString shiftId, ActionKey key = {});
    QCoro::Task<WriteResult> updateRetailReturn(QString id, ReturnEdit edit, ActionKey key = {});
    QCoro::Task<WriteResult> deleteDoc(QString id, ActionKey key = {});
    QCoro::Task<WriteResult> enqueuePrint(QString saleId, ActionKey key = {});
    QCoro::Task<WriteResult> closeShift(QString shiftId, double closingCash, ActionKey key = {});
};

namespace replies {
// The top-level "summary" beside the sales; none when it cannot be read.
std::optional<SalesSummary> salesSummary(const Reply &reply);
// Whether the sale was voided: a 404 is a sale gone; none when unknown.
std::optional<bool> saleVoided(const Reply &reply);
// "data" as a shift's report, its payment types in the order of the reply's text.
std::optional<ShiftReport> shiftReport(const Reply &reply);
} // namespace replies
