#pragma once

#include "print/column_layout.h"
#include "print/draw_list.h"
#include "print/print_service.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class AppContext;

struct ReceiptLine
{
    QString name;
    double quantity = 0;
    double price = 0; // of one unit
};

// One sale as the receipt prints it; every figure comes filled in.
struct ReceiptData
{
    QString pointName;
    QString sellerName;
    std::optional<int> number;
    QDateTime date;
    QList<ReceiptLine> items;
    double subtotal = 0;
    double discount = 0;
    double cashback = 0;
    double total = 0;
    QString paymentLabel;
    double paid = 0;
    double change = 0;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> fiscalQrUrl;
    std::optional<QString> fiscalSign;
    std::optional<QString> fiscalReceiptSeq;
    std::optional<QString> fiscalTerminalId;
};

namespace print {

// "58" and "a4" as named; anything else is the 80 mm roll.
PageFormat receiptPageFormat(const QString &format);
DrawDocument buildReceipt(const ReceiptData &data, const QString &format);
// The label-value row of receipts and Z-reports, 9 pt.
void kv(ColumnLayout &column, const QString &label, const QString &value, bool bold = false);
// Straight to the saved printer when there is an address, else (or when that
// fails) through the system dialog.
QCoro::Task<PrintOutcome> printReceipt(AppContext &ctx, ReceiptData data, QString format, QString printerName,
                                       std::optional<QString> printerUrl);

// "dd.MM.yyyy HH:mm:ss" in Tashkent time, as the printed documents show times.
QString printedTime(const QDateTime &time);
// The page grows with its content: the height becomes the content plus the
// bottom margin.
DrawPage finishPage(ColumnLayout &column, const PageFormat &format);

} // namespace print
