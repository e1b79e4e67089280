#pragma once

#include "backoffice/records/goods_document.h"
#include "backoffice/records/receiving_brief.h"
#include "ui/debouncer.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#ifndef Q_MOC_RUN
#include "catalogue/catalogue_routes.h"
#endif

// One receiving of the list, every text ready to bind.
struct ReceivingListRow
{
    Q_GADGET
    QML_VALUE_TYPE(receivingListRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString legalEntity MEMBER legalEntity CONSTANT)
    Q_PROPERTY(QString amountText MEMBER amountText CONSTANT)
    Q_PROPERTY(QString payStatus MEMBER payStatus CONSTANT)
    Q_PROPERTY(QString payLabel MEMBER payLabel CONSTANT)
public:
    QString id;
    QString number;
    QString title;       // the supplier, or "—"
    QString subtitle;    // "05.03.2026 14:07:09 · Markaziy ombor · 7 ta"
    QString legalEntity; // empty when none
    QString amountText;  // "125.50 USD", "1 234 568 so'm"
    QString payStatus;   // "PAID", "PARTIAL" or "UNPAID"
    QString payLabel;

    static ReceivingListRow of(const ReceivingBrief &r);
    friend bool operator==(const ReceivingListRow &, const ReceivingListRow &) = default;
};
Q_DECLARE_METATYPE(ReceivingListRow)

namespace receivinglist {
// "PAID" once something is owed and all of it is paid, "UNPAID" while
// nothing is, else "PARTIAL".
QString payStatus(double total, double paid);
QString payLabel(const QString &status);
// Whole so'm grouped by three with blanks; a foreign amount keeps two
// decimals when it has a fraction.
QString amountText(double amount, bool foreign);
// The row's amount and unit: total ÷ rate with the currency code for a
// foreign document, else the total in so'm.
QString rowAmount(const ReceivingBrief &r);
// "dd.MM.yyyy HH:mm:ss" in this computer's time zone; empty when unreadable.
QString dateText(const std::optional<QString> &iso);
// A stored receiving's lines as label rows, quantities rounded.
QList<LabelSourceItem> labelRows(const GoodsDocument &receiving);
} // namespace receivinglist

// The receivings list: the server searches, the rows are filtered by
// supplier and payment state and sorted here. Opens the editor, the labels
// and the invoice photos page.
class ReceivingListScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(QString supplier READ supplier WRITE setSupplier NOTIFY changed)
    // "ALL", "PAID", "PARTIAL" or "UNPAID".
    Q_PROPERTY(QString payFilter READ payFilter WRITE setPayFilter NOTIFY changed)
    // "date", "number" or "total".
    Q_PROPERTY(QString sortField READ sortField WRITE setSortField NOTIFY changed)
    Q_PROPERTY(bool ascending READ ascending WRITE setAscending NOTIFY changed)
    // "Barcha yetkazuvchi" first, then the distinct names.
    Q_PROPERTY(QStringList supplierChoices READ supplierChoices NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool canReset READ canReset NOTIFY changed)
    // The first load has answered: the filter bar shows from then on.
    Q_PROPERTY(bool loadedOnce READ loadedOnce NOTIFY changed)
    Q_PROPERTY(bool hasCamera READ hasCamera CONSTANT)
public:
    static constexpr int kSearchMs = 350;
    static constexpr int kPhotoQuality = 85;
    static inline const QString kAllSuppliers = QStringLiteral("Barcha yetkazuvchi");

    explicit ReceivingListScreenState(QObject *parent = nullptr);
    explicit ReceivingListScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~ReceivingListScreenState() override;

    RecordListModelBase *rows() { return &m_rows; }
    const QList<ReceivingListRow> &shownRows() const { return m_rows.items(); }
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    QString supplier() const { return m_supplier; }
    void setSupplier(const QString &name);
    QString payFilter() const { return m_payFilter; }
    void setPayFilter(const QString &filter);
    QString sortField() const { return m_sortField; }
    void setSortField(const QString &field);
    bool ascending() const { return m_ascending; }
    void setAscending(bool on);
    QStringList supplierChoices() const;
    QString countText() const;
    bool canReset() const;
    bool loadedOnce() const { return m_loadedOnce; }
    bool hasCamera() const;
    bool searchPending() const { return m_debounce.isPending(); }

    Q_INVOKABLE void reload() { load(); }
    void retry() override { load(); }
    Q_INVOKABLE void reset();
    QCoro::Task<> load();

    Q_INVOKABLE void openCreate() { openCreateTask(); }
    Q_INVOKABLE void openRow(int row) { openEditTask(idAt(row)); }
    // The long press: "Tahrirlash" or "Yorliq (shtrix-kod) chop etish".
    Q_INVOKABLE void rowMenu(int row) { rowMenuTask(idAt(row)); }
    Q_INVOKABLE void scan() { scanTask(); }
    QCoro::Task<> openCreateTask();
    QCoro::Task<> openEditTask(QString id);
    QCoro::Task<> openLabelsTask(QString id);
    QCoro::Task<> rowMenuTask(QString id);
    QCoro::Task<> scanTask();

    static QUrl rowMenuUrl();
    static QUrl scanSheetUrl();

Q_SIGNALS:
    void changed();

protected:
    void started() override { load(); }

private:
    void show();
    QString idAt(int row) const;

    QList<ReceivingBrief> m_all;
    // The search the rows on show answered, as sent (trimmed).
    QString m_shownSearch;
    RecordListModel<ReceivingListRow> m_rows;
    QString m_search;
    QString m_supplier;
    QString m_payFilter = QStringLiteral("ALL");
    QString m_sortField = QStringLiteral("date");
    bool m_ascending = false;
    bool m_loadedOnce = false;
    Debouncer m_debounce;
    LatestRequest m_loads;
};
