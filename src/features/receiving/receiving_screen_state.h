#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/doc_item_input.h"
#include "backoffice/records/goods_document.h"
#include "backoffice/records/product_facts.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/records/staff_user.h"
#include "backoffice/records/stock_document.h"
#include "backoffice/reply.h"
#include "backoffice/warehouse_endpoints.h"
#include "catalogue/document_header.h"
#include "catalogue/document_lines.h"
#include "catalogue/document_search.h"
#include "features/receiving/receiving_document_state.h"
#include "features/receiving/receiving_line.h"
#include "features/receiving/receiving_rows.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <optional>

#ifndef Q_MOC_RUN
#include "catalogue/catalogue_routes.h"
#include "data/db/rows.h"
#endif

struct ReceivingLists;

// The receiving editor: a new receiving, or a stored one given as
// `initial` (the record, or a map read as one). It loads the header's
// lists, keeps the document's header and lines, searches the local
// catalogue for products to add, and guards leaving while the document
// differs from what was loaded.
class ReceivingScreenState : public ReceivingDocumentState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant initial READ initial WRITE setInitial NOTIFY initialChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY initialChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *legalEntities READ legalEntities CONSTANT)
    Q_PROPERTY(int legalEntityIndex READ legalEntityIndex NOTIFY changed)
    Q_PROPERTY(QString legalEntityError READ legalEntityError NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *users READ users CONSTANT)
    Q_PROPERTY(int acceptedByIndex READ acceptedByIndex NOTIFY changed)
    Q_PROPERTY(QString usersError READ usersError NOTIFY changed)
    // The signed-in user's name, "—" without one.
    Q_PROPERTY(QString enteredBy READ enteredBy NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *lines READ lines CONSTANT)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(RecordListModelBase *hits READ hits CONSTANT)
    Q_PROPERTY(int selectedHit READ selectedHit NOTIFY searchChanged)
    Q_PROPERTY(QString supplierName READ supplierName NOTIFY changed)
    Q_PROPERTY(double supplierBalance READ supplierBalance NOTIFY changed)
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
    static constexpr int kMaxHits = DocumentSearch::kMaxHits;

    explicit ReceivingScreenState(QObject *parent = nullptr);
    explicit ReceivingScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~ReceivingScreenState() override { endAlive(); }

    QVariant initial() const { return m_initial ? QVariant::fromValue(*m_initial) : QVariant(); }
    // The record itself, or a map read as one; an empty or unreadable one is a new document.
    void setInitial(const QVariant &initial);
    bool isNew() const { return !m_initial.has_value(); }
    bool busy() const { return m_busy; }
    RecordListModelBase *legalEntities() { return m_legalEntity.model(); }
    QString legalEntityId() const { return m_legalEntity.id(); }
    int legalEntityIndex() const { return m_legalEntity.index(); }
    QString legalEntityError() const { return m_legalEntity.error(); }
    RecordListModelBase *users() { return m_acceptedBy.model(); }
    QString acceptedById() const { return m_acceptedBy.id(); }
    int acceptedByIndex() const { return m_acceptedBy.index(); }
    QString usersError() const { return m_acceptedBy.error(); }
    QString enteredBy() const;
    double grandTotal() const override;
    RecordListModelBase *lines() { return m_lines.model(); }
    const QList<ReceivingLine> &lineList() const { return m_lines.lines(); }
    const QList<ReceivingLineRow> &lineRows() const { return m_lines.rows(); }
    int lineCount() const { return m_lines.count(); }
    QString search() const { return m_search.text(); }
    void setSearch(const QString &text);
    RecordListModelBase *hits() { return &m_hitRows; }
    const QList<ReceivingHitRow> &hitRows() const { return m_hitRows.items(); }
    int selectedHit() const { return m_search.selected(); }
    QString createText() const { return m_search.createText(); }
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

    // Nine texts joined with "~"; the baseline is one of them.
    QString snapshot() const;
    double rateFor(const QString &code) const;

    Q_INVOKABLE void chooseLegalEntity(const QString &id);
    Q_INVOKABLE void chooseAcceptedBy(const QString &id);
    Q_INVOKABLE void onCurrencyChanged(const QString &code);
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

    QCoro::Task<> init();
    void started() override { init(); }
    QCoro::Task<> retryListsTask() override;
    QCoro::Task<> runSearch(QString text);
    QCoro::Task<> createFromSearch();
    QCoro::Task<> editLineProductTask(int row);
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
    std::optional<qint64> numberToSend() const { return m_header.numberToSend(); }
    // The document as it would be saved now.
    GoodsDocument toSend() const;
    // The product as a new line at the end, unless it has one; its price
    // follows from the product's cost.
    QCoro::Task<> addLine(Product product);

Q_SIGNALS:
    void initialChanged();
    void searchChanged();
    // After the line at `row` came: its quantity takes the focus.
    void focusLine(int row);
    void focusSearch();

protected:
    std::optional<LeaveQuestion> leaveQuestion() const override;
    bool unsaved() const override;
    void warehouseChosen() override;
    void saveAndLeave() override { save(); }

private:
    void setUp();
    QCoro::Task<std::optional<ReceivingLists>> readLists();
    void applyLists(const ReceivingLists &lists);
    // Each list as read (none: it failed) and the choice the start rules
    // make from it; true when another warehouse is chosen.
    bool applyWarehouses(const std::optional<QList<WarehouseRef>> &read);
    void applyCurrencies(const records::ListRead<Currency> &read);
    void applyEntities(const records::ListRead<LegalEntity> &read);
    void applyUsers(const records::ListRead<StaffUser> &read);
    void applyStored(const GoodsDocument &doc, double rate);
    const Currency *currencyOf(const QString &code) const;
    QCoro::Task<> fetchStock(QStringList ids);
    // After a line's text changed: the rows again.
    void lineEdited();
    void showLines();
    void showHits();
    void showPayments();
    void setPaying(bool on);
    // After the save: paying the supplier and printing labels are offered.
    QCoro::Task<> afterSave(WriteResult result, Customer supplier, bool creating);

    std::optional<GoodsDocument> m_initial;
    DocumentLines<ReceivingLine, ReceivingLineRow> m_lines;
    bool m_busy = false;
    std::optional<QString> m_baseline;
    DocumentSearch m_search;
    RecordListModel<ReceivingHitRow> m_hitRows;
    DocumentPick m_legalEntity;
    DocumentPick m_acceptedBy;
    RetryKey m_saveKey;
    RetryKey m_paymentKey;
    bool m_paying = false;
    QList<GoodsAllocation> m_allocations;
    double m_openedTotal = 0;
    RecordListModel<ReceivingPaymentRow> m_paymentRows;
    RetryKey m_deleteKey;
};
