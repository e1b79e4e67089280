#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/customer.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <optional>

struct WriteResult;

// One counterparty as the tab's row shows it.
struct CounterpartyRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString phone MEMBER phone CONSTANT)
    Q_PROPERTY(QString initial MEMBER initial CONSTANT)
    Q_PROPERTY(QString amountText MEMBER amountText CONSTANT)
    // 1: owes us, -1: we owe it, 0: nobody owes.
    Q_PROPERTY(int sign MEMBER sign CONSTANT)
    Q_PROPERTY(QString balanceLabel MEMBER balanceLabel CONSTANT)
public:
    QString id;
    QString name;
    QString phone; // empty when none
    QString initial;
    QString amountText;
    int sign = 0;
    QString balanceLabel;

    static CounterpartyRow of(const Customer &c);
    bool operator==(const CounterpartyRow &) const = default;
};

// State of the counterparties tab: the whole list read once per load,
// searched and filtered here, the debt owed to the organisation, the create
// and edit dialogs and the spreadsheet actions. Kept alive with the shell.
class CounterpartiesScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool debtorsOnly READ debtorsOnly WRITE setDebtorsOnly NOTIFY changed)
    // Both empty while no list read is on show: a failed read shows no sums.
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(bool canImport READ canImport NOTIFY changed)
    // A create or edit is on its way: "Yangi" and editing wait for its answer.
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    // An empty answer is asked again once, this long after.
    static constexpr int kRetryMs = 2000;

    explicit CounterpartiesScreenState(QObject *parent = nullptr);
    explicit CounterpartiesScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~CounterpartiesScreenState() override;

    RecordListModelBase *rows() { return &m_rows; }
    const QList<CounterpartyRow> &shownRows() const { return m_rows.items(); }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool debtorsOnly() const { return m_debtorsOnly; }
    void setDebtorsOnly(bool on);
    QString countText() const;
    QString totalText() const;
    bool canImport() const;
    bool saving() const { return m_saving; }
    bool retryPending() const { return m_retry.isActive(); }

    Q_INVOKABLE void reload() { load(false); }
    void retry() override { load(false); }
    QCoro::Task<> load(bool retried);

    // Opens the detail of a shown row and reloads when it closes.
    Q_INVOKABLE void openDetail(int row) { openDetailTask(row); }
    Q_INVOKABLE void create() { createTask(); }
    Q_INVOKABLE void edit(int row) { editTask(row); }
    Q_INVOKABLE void exportExcel();
    Q_INVOKABLE void importExcel() { importTask(); }
    QCoro::Task<> openDetailTask(int row);
    QCoro::Task<> createTask();
    QCoro::Task<> editTask(int row);
    QCoro::Task<> importTask();

    static QUrl dialogUrl();
    // The add/edit dialog's answers; none when it was closed or the name left
    // blank (which the snack bar says).
    QCoro::Task<std::optional<QVariantMap>> askDetails(QVariantMap start);

Q_SIGNALS:
    void changed();
    void savingChanged();

protected:
    void started() override { load(false); }

private:
    // The key settled; on success the list is read again.
    void settleWrite(RetryKey &key, const WriteResult &result, const QString &done, const QString &failed);
    void setSaving(bool saving);
    void setUpRetry();
    void show();
    bool listShown() const;
    std::optional<Customer> shownCustomer(int row) const;

    // The list of the last read that answered; none before one did.
    bool m_read = false;
    QList<Customer> m_all;
    QStringList m_searchTexts; // of m_all, normalised once per load
    QList<int> m_shown;        // indexes into m_all of the rows on show
    QString m_query;
    bool m_debtorsOnly = false;
    RecordListModel<CounterpartyRow> m_rows;
    LatestRequest m_loads;
    QTimer m_retry;
    // One write at a time: a press while one is on its way does nothing.
    bool m_saving = false;
    RetryKey m_createKey;
    RetryKey m_editKey;
};
