#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/doc_item_input.h"
#include "backoffice/records/product_facts.h"
#include "features/receiving/receiving_line.h"
#include "features/receiving/receiving_rows.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>
#include <optional>

#ifndef Q_MOC_RUN
#include "catalogue/catalogue_routes.h"
#include "data/db/rows.h"
#endif

// The receiving editor: a new receiving, or a stored one given as
// `initial`. It loads the header's lists, keeps the document's header and
// lines, searches the local catalogue for products to add, and guards
// leaving while the document differs from what was loaded.
class ReceivingScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap initial READ initial WRITE setInitial NOTIFY initialChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY initialChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)
    Q_PROPERTY(QString number READ number NOTIFY changed)
    // Under an empty number field when the next number could not be read.
    Q_PROPERTY(QString numberNote READ numberNote NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString comment READ comment NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *warehouses READ warehouses CONSTANT)
    Q_PROPERTY(int warehouseIndex READ warehouseIndex NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *legalEntities READ legalEntities CONSTANT)
    Q_PROPERTY(int legalEntityIndex READ legalEntityIndex NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *users READ users CONSTANT)
    Q_PROPERTY(int acceptedByIndex READ acceptedByIndex NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *currencies READ currencyChoices CONSTANT)
    Q_PROPERTY(int currencyIndex READ currencyIndex NOTIFY changed)
    Q_PROPERTY(QString currencyLabel READ currencyLabel NOTIFY changed)
    // The signed-in user's name, "—" without one.
    Q_PROPERTY(QString enteredBy READ enteredBy NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *lines READ lines CONSTANT)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY changed)
    Q_PROPERTY(QString grandTotalText READ grandTotalText NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(RecordListModelBase *hits READ hits CONSTANT)
    Q_PROPERTY(int selectedHit READ selectedHit NOTIFY searchChanged)
    Q_PROPERTY(bool hasSupplier READ hasSupplier NOTIFY changed)
    // The supplier's name, "Yetkazib beruvchi tanlang" without one.
    Q_PROPERTY(QString supplierName READ supplierName NOTIFY changed)
    Q_PROPERTY(double supplierBalance READ supplierBalance NOTIFY changed)
    // "+X so'm" / "−X so'm", empty for 0 and without a supplier.
    Q_PROPERTY(QString supplierBalanceText READ supplierBalanceText NOTIFY changed)
    // The payments card of a stored document.
    Q_PROPERTY(RecordListModelBase *payments READ payments CONSTANT)
    // "To'langan" once nothing remains and something was paid.
    Q_PROPERTY(bool settled READ settled NOTIFY changed)
    // "To'langan" or "Qoldiq: X so'm".
    Q_PROPERTY(QString paymentsHeading READ paymentsHeading NOTIFY changed)
    Q_PROPERTY(bool canPay READ canPay NOTIFY changed)
    // A payment is being added, changed or deleted.
    Q_PROPERTY(bool paying READ paying NOTIFY changed)
    // "To'lov qilish (qoldiq X)" or "To'lov qo'shish".
    Q_PROPERTY(QString payButtonText READ payButtonText NOTIFY changed)
    // "«text» — yangi mahsulot yaratish", empty when the search is blank.
    Q_PROPERTY(QString createText READ createText NOTIFY searchChanged)
public:
    static constexpr int kMaxHits = 30;

    using ScreenState::ScreenState;
    ~ReceivingScreenState() override { endAlive(); }

    QVariantMap initial() const { return m_initial.toVariantMap(); }
    void setInitial(const QVariantMap &initial);
    bool isNew() const { return m_initial.isEmpty(); }
    bool busy() const { return m_busy; }
    bool dirty() const;
    QString number() const { return m_number; }
    QString numberNote() const;
    QDateTime dateTime() const { return m_dateTime; }
    QString dateText() const;
    QString comment() const { return m_comment; }
    RecordListModelBase *warehouses() { return &m_warehouses; }
    QString warehouseId() const { return m_warehouseId; }
    int warehouseIndex() const { return indexOf(m_warehouses, m_warehouseId); }
    RecordListModelBase *legalEntities() { return &m_legalEntities; }
    QString legalEntityId() const { return m_legalEntityId; }
    int legalEntityIndex() const { return indexOf(m_legalEntities, m_legalEntityId); }
    RecordListModelBase *users() { return &m_users; }
    QString acceptedById() const { return m_acceptedById; }
    int acceptedByIndex() const { return indexOf(m_users, m_acceptedById); }
    RecordListModelBase *currencyChoices() { return &m_currencyChoices; }
    const QList<ReceivingChoice> &currencyEntries() const { return m_currencyChoices.items(); }
    QString currencyCode() const { return m_currencyCode; }
    int currencyIndex() const { return indexOf(m_currencyChoices, m_currencyCode); }
    QString currencyLabel() const { return m_currencyLabel; }
    QString enteredBy() const;
    RecordListModelBase *lines() { return &m_lineRows; }
    const QList<ReceivingLine> &lineList() const { return m_lines; }
    const QList<ReceivingLineRow> &lineRows() const { return m_lineRows.items(); }
    int lineCount() const { return int(m_lines.size()); }
    double grandTotal() const;
    QString grandTotalText() const;
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    RecordListModelBase *hits() { return &m_hitRows; }
    const QList<ReceivingHitRow> &hitRows() const { return m_hitRows.items(); }
    int selectedHit() const { return m_selected; }
    QString createText() const;
    std::optional<Customer> supplier() const { return m_supplier; }
    bool hasSupplier() const { return m_supplier.has_value(); }
    RecordListModelBase *payments() { return &m_paymentRows; }
    const QList<ReceivingPaymentRow> &paymentRows() const { return m_paymentRows.items(); }
    // Every allocation counts, also one without its payment.
    double paid() const;
    // The total as opened, less what is paid, held within 0 and that total.
    double remaining() const;
    bool settled() const { return remaining() <= 0 && paid() > 0; }
    QString paymentsHeading() const;
    bool canPay() const;
    bool paying() const { return m_paying; }
    QString payButtonText() const;
    QString supplierName() const;
    double supplierBalance() const { return m_supplier ? m_supplier->balance : 0; }
    QString supplierBalanceText() const;

    // Nine texts joined with "~"; the baseline is one of them.
    QString snapshot() const;
    // "so'm" without a currency; else its symbol, else its code.
    static QString labelFor(const Currency *currency);
    double rateFor(const QString &code) const;

    Q_INVOKABLE void setNumber(const QString &text);
    Q_INVOKABLE void setComment(const QString &text);
    Q_INVOKABLE void chooseWarehouse(const QString &id);
    Q_INVOKABLE void chooseLegalEntity(const QString &id);
    Q_INVOKABLE void chooseAcceptedBy(const QString &id);
    Q_INVOKABLE void onCurrencyChanged(const QString &code);
    Q_INVOKABLE void pickDateTime() { pickDateTimeTask(); }
    Q_INVOKABLE void editQty(int row, const QString &text);
    Q_INVOKABLE void editPrice(int row, const QString &text);
    Q_INVOKABLE void editTotal(int row, const QString &text);
    // The cursor was placed in the row's quantity or price field.
    Q_INVOKABLE void touchLine(int row);
    Q_INVOKABLE void removeLine(int row);
    // The search field's keys: true when the key was taken.
    Q_INVOKABLE bool searchKey(int key);
    Q_INVOKABLE void addHit(int row);
    Q_INVOKABLE void createProduct() { createFromSearch(); }
    Q_INVOKABLE void editLineProduct(int row) { editLineProductTask(row); }
    // The supplier sheet; a supplier picked or made there becomes the document's.
    Q_INVOKABLE void pickSupplier() { pickSupplierTask(); }
    // Sends the document, then offers paying the supplier (a new one) and
    // printing labels, and closes.
    Q_INVOKABLE void save() { saveTask(); }
    // A stored document, after asking.
    Q_INVOKABLE void remove() { removeTask(); }
    // The payments card: a new payment for this receiving, a payment's amount
    // and comment, and a payment taken off and deleted.
    Q_INVOKABLE void addPayment() { addPaymentTask(); }
    Q_INVOKABLE void editPayment(int row) { editPaymentTask(row); }
    Q_INVOKABLE void removePayment(int row) { removePaymentTask(row); }
    // Labels for the lines as they are, saved or not.
    Q_INVOKABLE void openLabels() { openLabelsTask(); }
    // The page's pop guard: true lets it close; otherwise the question is
    // asked and the page closes only when the user says so.
    Q_INVOKABLE bool tryLeave();

    QCoro::Task<> init();
    void started() override { init(); }
    QCoro::Task<> runSearch(QString text);
    QCoro::Task<> createFromSearch();
    QCoro::Task<> editLineProductTask(int row);
    QCoro::Task<> pickDateTimeTask();
    QCoro::Task<> pickSupplierTask();
    QCoro::Task<> saveTask();
    QCoro::Task<> removeTask();
    QCoro::Task<> openLabelsTask();
    QCoro::Task<> addPaymentTask();
    QCoro::Task<> editPaymentTask(int row);
    QCoro::Task<> removePaymentTask(int row);
    QCoro::Task<> reloadPayments();
    static QUrl paymentDialogUrl();
    // The lines with a quantity above 0, as sent and as labelled.
    QList<DocItemInput> itemsToSend() const;
    QList<LabelSourceItem> labelRows() const;
    // The number field's trimmed text as a whole number; none when it is not one.
    std::optional<qint64> numberToSend() const;
    QCoro::Task<> askLeave();
    // The product as a new line at the end, unless it has one; its price
    // follows from the product's cost.
    QCoro::Task<> addLine(Product product);

Q_SIGNALS:
    void initialChanged();
    void changed();
    void searchChanged();
    // After the line at `row` came: its quantity takes the focus.
    void focusLine(int row);
    void focusSearch();

private:
    static int indexOf(const RecordListModel<ReceivingChoice> &model, const QString &id);
    const Currency *currencyOf(const QString &code) const;
    bool hasLine(const QString &productId) const;
    QCoro::Task<> fetchStock(QStringList ids);
    void showLines();
    void showHits();
    void clearSearch();
    void showPayments();
    void setPaying(bool on);
    // The stock to show for a product: the warehouse's when read, else `fallback`.
    std::optional<double> stockOf(const QString &productId, std::optional<double> fallback) const;

    QJsonObject m_initial;
    std::optional<Customer> m_supplier;
    RecordListModel<ReceivingChoice> m_warehouses;
    QString m_warehouseId;
    QString m_number;
    bool m_nextUnread = false;
    QString m_comment;
    QDateTime m_dateTime = QDateTime::currentDateTime();
    QList<ReceivingLine> m_lines;
    RecordListModel<ReceivingLineRow> m_lineRows;
    bool m_busy = false;
    bool m_closed = false;
    std::optional<QString> m_baseline;
    QString m_search;
    QList<Product> m_hits;
    RecordListModel<ReceivingHitRow> m_hitRows;
    int m_selected = -1;
    LatestRequest m_searchRequest;
    QMap<QString, double> m_stock;
    // Moves on with each choice of warehouse, so a late stock answer for
    // a warehouse no longer chosen is dropped.
    quint64 m_stockEpoch = 0;
    QList<Currency> m_currencies;
    RecordListModel<ReceivingChoice> m_currencyChoices;
    QString m_currencyCode;
    QString m_currencyLabel = QStringLiteral("so'm");
    RecordListModel<ReceivingChoice> m_legalEntities;
    QString m_legalEntityId;
    RecordListModel<ReceivingChoice> m_users;
    QString m_acceptedById;
    bool m_asking = false;
    RetryKey m_saveKey;
    RetryKey m_paymentKey;
    bool m_paying = false;
    QJsonArray m_allocations;
    double m_openedTotal = 0;
    RecordListModel<ReceivingPaymentRow> m_paymentRows;
    RetryKey m_deleteKey;
};
