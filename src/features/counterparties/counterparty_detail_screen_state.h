#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/counterparty_payment.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/sale.h"
#include "backoffice/task_item.h"
#include "core/phone_input.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QQmlEngine>

// One sale of the counterparty as its row shows it.
struct CounterpartySaleRow
{
    Q_GADGET
    Q_PROPERTY(QString saleId MEMBER saleId CONSTANT)
    Q_PROPERTY(QString numberText MEMBER numberText CONSTANT)
    Q_PROPERTY(QString netText MEMBER netText CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    // "Qarz <amount>", or empty when the sale is paid.
    Q_PROPERTY(QString debtText MEMBER debtText CONSTANT)
public:
    QString saleId;
    QString numberText;
    QString netText;
    QString subtitle;
    QString debtText;

    static CounterpartySaleRow of(const Sale &sale);
    bool operator==(const CounterpartySaleRow &) const = default;
};

struct CounterpartyPaymentRow
{
    Q_GADGET
    Q_PROPERTY(bool incoming MEMBER incoming CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString amountText MEMBER amountText CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
public:
    bool incoming = false;
    QString title;
    QString amountText;
    QString subtitle;

    static CounterpartyPaymentRow of(const CounterpartyPayment &payment);
    bool operator==(const CounterpartyPaymentRow &) const = default;
};

struct CounterpartyTaskRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool done MEMBER done CONSTANT)
    Q_PROPERTY(QString priorityLabel MEMBER priorityLabel CONSTANT)
    // "URGENT", "HIGH", "LOW" or "NORMAL": the colour of the label.
    Q_PROPERTY(QString priorityTone MEMBER priorityTone CONSTANT)
    Q_PROPERTY(QString dueText MEMBER dueText CONSTANT)
    Q_PROPERTY(bool overdue MEMBER overdue CONSTANT)
public:
    QString id;
    QString title;
    bool done = false;
    QString priorityLabel;
    QString priorityTone;
    QString dueText; // dd.MM.yyyy in local time; empty without a due date
    bool overdue = false;

    static CounterpartyTaskRow of(const TaskItem &task, const QDateTime &now);
    bool operator==(const CounterpartyTaskRow &) const = default;
};

// State of one counterparty's page: the balance in its header (changed only
// by a payment taken here), its sales, payments and tasks read together, and
// the payment, reminder and task actions.
class CounterpartyDetailScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // The counterparty handed over by the opener; read once, when set.
    Q_PROPERTY(QVariant customer READ customerValue WRITE setCustomer)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(double balance READ balance NOTIFY changed)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    Q_PROPERTY(int balanceSign READ balanceSign NOTIFY changed)
    Q_PROPERTY(QString balanceLabel READ balanceLabel NOTIFY changed)
    Q_PROPERTY(bool canRemind READ canRemind NOTIFY changed)
    Q_PROPERTY(bool canModify READ canModify NOTIFY changed)
    // A payment is on its way: "To'lov qabul qilish" waits for its answer.
    Q_PROPERTY(bool paying READ paying NOTIFY payingChanged)
    // A reminder, a new task or a task's tick is on its way: its control
    // waits for the answer, and a second press sends nothing.
    Q_PROPERTY(bool reminding READ reminding NOTIFY busyChanged)
    Q_PROPERTY(bool addingTask READ addingTask NOTIFY busyChanged)
    Q_PROPERTY(bool toggling READ toggling NOTIFY busyChanged)
    // The row of the task being ticked; -1 when none is on show.
    Q_PROPERTY(int togglingRow READ togglingRow NOTIFY busyChanged)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QString salesTitle READ salesTitle NOTIFY changed)
    Q_PROPERTY(QString paymentsTitle READ paymentsTitle NOTIFY changed)
    Q_PROPERTY(QString tasksTitle READ tasksTitle NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *sales READ sales CONSTANT)
    Q_PROPERTY(RecordListModelBase *payments READ payments CONSTANT)
    Q_PROPERTY(RecordListModelBase *tasks READ tasks CONSTANT)
    // The due day of the task being added ("Muddat" when none).
    Q_PROPERTY(bool hasTaskDue READ hasTaskDue NOTIFY taskDueChanged)
    Q_PROPERTY(QString taskDueText READ taskDueText NOTIFY taskDueChanged)
public:
    static constexpr int kSalesTake = 500;

    using ScreenState::ScreenState;
    ~CounterpartyDetailScreenState() override { endAlive(); }

    QVariant customerValue() const { return QVariant::fromValue(m_customer); }
    void setCustomer(const QVariant &customer);
    QString name() const { return m_customer.name; }
    QString phone() const { return phoneForDisplay(m_customer.phoneText()); }
    double balance() const { return m_balance; }
    QString balanceText() const;
    int balanceSign() const { return m_balance > 0 ? 1 : (m_balance < 0 ? -1 : 0); }
    QString balanceLabel() const;
    bool canRemind() const { return m_customer.hasPhone() || m_balance > 0; }
    bool canModify() const { return m_canModify; }
    bool paying() const { return m_paying; }
    bool reminding() const { return m_reminding; }
    bool addingTask() const { return m_addingTask; }
    bool toggling() const { return !m_togglingTask.isEmpty(); }
    int togglingRow() const;
    int tab() const { return m_tab; }
    void setTab(int tab);
    QString salesTitle() const;
    QString paymentsTitle() const;
    QString tasksTitle() const;
    RecordListModelBase *sales() { return &m_sales; }
    RecordListModelBase *payments() { return &m_payments; }
    RecordListModelBase *tasks() { return &m_tasks; }
    const QList<CounterpartySaleRow> &saleRows() const { return m_sales.items(); }
    const QList<CounterpartyPaymentRow> &paymentRows() const { return m_payments.items(); }
    const QList<CounterpartyTaskRow> &taskRows() const { return m_tasks.items(); }
    bool hasTaskDue() const { return m_taskDue.isValid(); }
    QString taskDueText() const;
    QDate taskDue() const { return m_taskDue; }

    Q_INVOKABLE void reload() { load(); }
    void retry() override { load(); }
    QCoro::Task<> load();

    Q_INVOKABLE void acceptPayment() { acceptPaymentTask(); }
    Q_INVOKABLE void sendReminder() { sendReminderTask(); }
    Q_INVOKABLE void addTask() { addTaskTask(); }
    Q_INVOKABLE void toggleTask(int row) { toggleTaskTask(row); }
    Q_INVOKABLE void pickTaskDue() { pickTaskDueTask(); }
    Q_INVOKABLE void clearTaskDue();
    QCoro::Task<> acceptPaymentTask();
    QCoro::Task<> sendReminderTask();
    QCoro::Task<> addTaskTask();
    QCoro::Task<> toggleTaskTask(int row);
    QCoro::Task<> pickTaskDueTask();

    static QUrl taskDialogUrl();
    // The days "Muddat" offers: 1 January of last year to 1 January three years ahead.
    static std::pair<QDate, QDate> dueRange(QDate today);

Q_SIGNALS:
    void changed();
    void tabChanged();
    void taskDueChanged();
    void payingChanged();
    void busyChanged();

protected:
    void started() override;

private:
    void setTaskDue(QDate day);
    void setPaying(bool paying);
    void setBusy(bool &flag, bool on);
    void setToggling(const QString &taskId);

    Customer m_customer;
    double m_balance = 0;
    bool m_canModify = true;
    int m_tab = 0;
    QList<TaskItem> m_taskItems; // of this counterparty, as on show
    RecordListModel<CounterpartySaleRow> m_sales;
    RecordListModel<CounterpartyPaymentRow> m_payments;
    RecordListModel<CounterpartyTaskRow> m_tasks;
    QDate m_taskDue;
    LatestRequest m_loads;
    // From "To'lov qabul qilish" to the payment's answer: one action at a time.
    bool m_payAction = false;
    bool m_paying = false;
    // A payment that got no answer: the server may hold it. Taking the same
    // amount again retries that action under its key (m_payKey); another
    // amount is a new payment.
    std::optional<double> m_unansweredPay;
    RetryKey m_payKey;
    bool m_reminding = false;
    bool m_addingTask = false;
    QString m_togglingTask; // the id of the task whose tick is on its way
    RetryKey m_remindKey;
    RetryKey m_taskKey;
    RetryKey m_toggleKey;
};
