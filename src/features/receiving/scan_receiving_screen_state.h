#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/product_facts.h"
#include "backoffice/records/receiving_draft.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/warehouse_endpoints.h"
#include "features/receiving/receiving_document_state.h"
#include "features/receiving/receiving_rows.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <chrono>
#include <optional>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

// One line of a receiving read from invoice photos. Without a product id it
// is unmatched and cannot be received.
struct ScanLine
{
    int serial = 0; // tells a line from the others while lines come and go
    QString productId;
    QString rawName; // as printed
    QString name;    // the matched product's, else the printed one
    QString unit = QStringLiteral("dona");
    QString qtyText = QStringLiteral("1");
    QString priceText = QStringLiteral("0");

    bool matched() const { return !productId.isEmpty(); }
    double qtyVal() const;
    double priceVal() const;
    // Quantity × price, 0 when that is not finite.
    double total() const;
};

// A line's card, every text ready to bind.
struct ScanLineRow
{
    Q_GADGET
    QML_VALUE_TYPE(scanLineRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString note MEMBER note CONSTANT)
    Q_PROPERTY(bool matched MEMBER matched CONSTANT)
    Q_PROPERTY(QString qtyLabel MEMBER qtyLabel CONSTANT)
    Q_PROPERTY(QString qtyText MEMBER qtyText CONSTANT)
    Q_PROPERTY(QString priceText MEMBER priceText CONSTANT)
    Q_PROPERTY(QString totalText MEMBER totalText CONSTANT)
public:
    QString title; // the product's name, or the printed one while unmatched
    // "Hujjatda: <printed>" when it differs from the product's name;
    // "Mahsulot mos kelmadi — bosib tanlang" while unmatched.
    QString note;
    bool matched = false;
    QString qtyLabel; // "Soni (kg)"
    QString qtyText;
    QString priceText;
    QString totalText; // "12 500 so'm"

    static ScanLineRow of(const ScanLine &line, const QString &currencyLabel);
    friend bool operator==(const ScanLineRow &, const ScanLineRow &) = default;
};
Q_DECLARE_METATYPE(ScanLineRow)

// A new receiving made from photos of a supplier's invoice: the back office
// reads them into a draft, the user checks it, matches every line to a
// product and creates the receiving. Leaving drops the draft unasked.
class ScanReceivingScreenState : public ReceivingDocumentState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList imagePaths READ imagePaths WRITE setImagePaths NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    // The supplier's name, or "Yetkazib beruvchi tanlang".
    Q_PROPERTY(QString supplierTitle READ supplierName NOTIFY changed)
    // "Hujjatda: <printed name>" while there is no supplier; empty otherwise.
    Q_PROPERTY(QString printedText READ printedText NOTIFY changed)
    // The supplier's balance, "+X so'm" / "−X so'm"; empty for 0.
    Q_PROPERTY(QString balanceText READ supplierBalanceText NOTIFY changed)
    Q_PROPERTY(double balance READ supplierBalance NOTIFY changed)
    // "Hujjatdagi jami: X <label>", empty when the invoice printed none.
    Q_PROPERTY(QString invoiceTotalText READ invoiceTotalText NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *lines READ lines CONSTANT)
    Q_PROPERTY(QString linesHeading READ linesHeading NOTIFY changed)
    Q_PROPERTY(bool allMatched READ allMatched NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(QString totalLabel READ totalLabel NOTIFY changed)
public:
    using ReceivingDocumentState::ReceivingDocumentState;
    ~ScanReceivingScreenState() override { endAlive(); }

    QStringList imagePaths() const { return m_paths; }
    void setImagePaths(const QStringList &paths);
    // How long the scan's answer may take; tests shorten it.
    void setScanWait(std::chrono::milliseconds wait) { m_scanWait = wait; }

    bool saving() const { return m_saving; }
    QString printedName() const { return m_printedName.value_or(QString()); }
    QString printedText() const;
    QString legalEntityId() const { return m_legalEntityId; }
    QString acceptedById() const { return m_acceptedById; }
    QString invoiceTotalText() const;
    RecordListModelBase *lines() { return &m_lineRows; }
    const QList<ScanLine> &lineList() const { return m_lines; }
    const QList<ScanLineRow> &lineRows() const { return m_lineRows.items(); }
    int unmatched() const;
    bool allMatched() const { return unmatched() == 0; }
    QString linesHeading() const;
    QString bannerText() const;
    double grandTotal() const override;
    QString totalLabel() const;
    // The currency's symbol, else its code; "so'm" without a code.
    QString labelForCode(const QString &code) const;

    // Relabels the amounts; every price stays as typed.
    Q_INVOKABLE void chooseCurrency(const QString &code);
    Q_INVOKABLE void editQty(int row, const QString &text);
    Q_INVOKABLE void editPrice(int row, const QString &text);
    Q_INVOKABLE void removeLine(int row);
    Q_INVOKABLE void resolveLine(int row) { resolveLineTask(row); }
    Q_INVOKABLE void addManualLine() { addManualLineTask(); }
    Q_INVOKABLE void save() { saveTask(); }
    // "Qayta urinish": the photos are sent and the lists read again.
    void retry() override { init(); }

    QCoro::Task<> init();
    QCoro::Task<> retryListsTask() override;
    QCoro::Task<> resolveLineTask(int row);
    QCoro::Task<> pickFromCatalogTask(int row);
    QCoro::Task<> createForLineTask(int row);
    QCoro::Task<> addManualLineTask();
    QCoro::Task<> saveTask();
    // The line takes the product; a line still priced 0 asks for its cost.
    QCoro::Task<> assignProduct(int serial, Product product);

    static QUrl lineSheetUrl();

Q_SIGNALS:
    // The receiving was created: the page closes with true.
    void finished(bool created);

protected:
    void started() override { init(); }
    QVariantMap supplierSheetOptions() const override;

private:
    // The draft with the lists as read (none where a read failed).
    void fill(const ReceivingDraft &draft, const std::optional<QList<WarehouseRef>> &warehouses,
              const records::ListRead<Currency> &currencies, const QString &legalEntityId,
              std::optional<qint64> next);
    // A list as read and the choice made from it, the invoice's first.
    void applyWarehouses(const std::optional<QList<WarehouseRef>> &read);
    void applyCurrencies(const records::ListRead<Currency> &read);
    void showLines();
    int rowOfSerial(int serial) const;

    QStringList m_paths;
    std::chrono::milliseconds m_scanWait{120000};
    bool m_saving = false;
    std::optional<QString> m_printedName;
    // What the invoice named, kept for a list read again.
    struct ScannedChoices
    {
        std::optional<QString> warehouseId;
        std::optional<QString> currencyCode;
        std::optional<QString> currencyLabel;
    };
    ScannedChoices m_scanned;
    QString m_legalEntityId;
    QString m_acceptedById;
    std::optional<double> m_invoiceTotal;
    QList<ScanLine> m_lines;
    RecordListModel<ScanLineRow> m_lineRows;
    int m_nextSerial = 1;
    RetryKey m_scanKey;
    RetryKey m_saveKey;
};
