/*
 * Drives one counterparty's page: load() reads payments, sales and tasks and turns them into
 * display rows through the of() functions, and the coroutine actions send a payment, a reminder, a
 * new task or a task's tick. A sending action gets its ActionKey from its own RetryKey before the
 * request and settles it with the result afterwards. The object may be gone after a wait, so alive
 * is tested before a member is touched again. setCustomer() has to come before load(), because the
 * held customer's id decides what is read. A successful payment or new task and an answered tick
 * end in a fresh load(); a reminder does not.
 */
#include "features/counterparties/counterparty_detail_screen_state.h"

#include "backoffice/counterparty_endpoints.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/records/sale_values.h"
#include "backoffice/sales_endpoints.h"
#include "backoffice/task_endpoints.h"
#include "core/app_context.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/format.h"
#include "core/typed_number.h"
#include "features/counterparties/counterparty_money.h"
#include "session/auth_controller.h"
#include "session/roles.h"
#include "ui/kit_dialogs.h"

#include <QPointer>

namespace {
const QString kDot = QStringLiteral(" · ");
} // namespace

CounterpartySaleRow CounterpartySaleRow::of(const Sale &sale)
{
    const SaleFigures f = SaleFigures::of(sale);
    CounterpartySaleRow r;
    r.saleId = sale.id;
    r.numberText = sale.numberText;
    r.netText = counterparties::som(f.net);
    // No payment type leaves an empty first part, and a date that cannot be
    // read an empty last one: the parts keep their places.
    QStringList parts{listPaymentLabel(sale.paymentType)};
    // Without a line count this part is dropped, leaving label and date. A count of 0 is still
    // written, as "0 ta".
    if (sale.lineCount)
        parts << QString::number(*sale.lineCount) + QStringLiteral(" ta");
    parts << fmt::fmtDateTime(sale.time());
    r.subtitle = parts.join(kDot);
    // A debt of 12500 gives "Qarz 12 500", with no currency word. Zero or a negative figure leaves
    // the text empty.
    if (f.debt > 0)
        r.debtText = QStringLiteral("Qarz ") + counterparties::money(f.debt);
    return r;
}

CounterpartyPaymentRow CounterpartyPaymentRow::of(const CounterpartyPayment &p)
{
    CounterpartyPaymentRow r;
    r.incoming = p.incoming();
    r.title = r.incoming ? QStringLiteral("Kirim") : QStringLiteral("Chiqim");
    // The sign comes from the direction of the payment, not from the amount: an outgoing 2500
    // reads "−2 500". money() would add its own "-" in front of the digits for a negative amount.
    r.amountText =
        (r.incoming ? QStringLiteral("+") : QStringLiteral("\u2212")) + counterparties::money(p.amount);
    r.subtitle = fmt::fmtDateTime(p.time());
    if (!p.comment.isEmpty())
        r.subtitle += kDot + p.comment;
    return r;
}

// The caller passes now in, so all rows of one load are judged against the same moment.
CounterpartyTaskRow CounterpartyTaskRow::of(const TaskItem &task, const QDateTime &now)
{
    CounterpartyTaskRow r;
    r.id = task.id;
    r.title = task.title;
    r.done = task.done();
    const QString &p = task.priority;
    // A priority outside the three named ones, an empty one included, becomes NORMAL. The label
    // below falls back to "Oddiy" in the same cases, so a new priority has to be added to both
    // expressions.
    r.priorityTone = (p == u"URGENT" || p == u"HIGH" || p == u"LOW") ? p : QStringLiteral("NORMAL");
    r.priorityLabel = p == u"URGENT" ? QStringLiteral("Shoshilinch")
                      : p == u"HIGH" ? QStringLiteral("Yuqori")
                      : p == u"LOW"  ? QStringLiteral("Past")
                                     : QStringLiteral("Oddiy");
    if (task.dueDate && task.dueDate->isValid()) {
        r.dueText = task.dueDate->toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
        // r.done must be set before this, since a finished task is not marked overdue however old
        // its date is. The comparison is between two moments in time, while the text above shows
        // only the local day.
        r.overdue = !r.done && *task.dueDate < now;
    }
    return r;
}

QUrl CounterpartyDetailScreenState::taskDialogUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Counterparties/CounterpartyTaskDialog.qml"));
}

std::pair<QDate, QDate> CounterpartyDetailScreenState::dueRange(QDate today)
{
    // Only the year of today matters: any day in 2025 gives 2024-01-01 to 2028-01-01.
    return {QDate(today.year() - 1, 1, 1), QDate(today.year() + 3, 1, 1)};
}

void CounterpartyDetailScreenState::setCustomer(const QVariant &customer)
{
    // A map is read whole, balance included; the picker's reader keeps only id, name and phone.
    std::optional<Customer> c = records::fromVariant<Customer>(customer);
    // The map is tried first because only it brings the balance along. When neither reader
    // understands the value, the former customer and balance stay and no signal goes out.
    if (!c)
        c = Customer::fromVariant(customer);
    if (!c)
        return;
    m_customer = *c;
    // The balance is kept apart from m_customer: a payment lowers only m_balance, so
    // customerValue() still returns the figure the opener handed over.
    m_balance = c->balance;
    Q_EMIT changed();
}

void CounterpartyDetailScreenState::started()
{
    const AuthState &auth = ctx().get<AuthController>().state();
    // Rights are taken from the session once, at the start. Without a signed-in user the scope is
    // looked up for an empty role.
    m_canModify = roles::scopeOf(auth.user ? auth.user->role : QString()).canModify;
    Q_EMIT changed();
    load();
}

QString CounterpartyDetailScreenState::balanceText() const
{
    return counterparties::som(m_balance);
}

// The sign is seen from our side: 50000 means the counterparty owes us, -50000 that we owe them,
// and exactly 0 that there is no debt.
QString CounterpartyDetailScreenState::balanceLabel() const
{
    switch (balanceSign()) {
    case 1:
        return QStringLiteral("Bizga qarzdor");
    case -1:
        return QStringLiteral("Biz qarzdormiz");
    default:
        return QStringLiteral("Qarz yo'q");
    }
}

void CounterpartyDetailScreenState::setTab(int tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

// Counts the rows in the model, so the title is right only after a changed() sent once the rows
// are replaced, as load() does.
QString CounterpartyDetailScreenState::salesTitle() const
{
    return QStringLiteral("Savdolar (%1)").arg(m_sales.rowCount());
}

QString CounterpartyDetailScreenState::paymentsTitle() const
{
    return QStringLiteral("To'lovlar (%1)").arg(m_payments.rowCount());
}

QString CounterpartyDetailScreenState::tasksTitle() const
{
    return QStringLiteral("Vazifalar (%1)").arg(m_tasks.rowCount());
}

QString CounterpartyDetailScreenState::taskDueText() const
{
    return m_taskDue.isValid() ? m_taskDue.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("Muddat");
}

// An invalid QDate stands for "no due day"; clearTaskDue() and addTaskTask() pass one to reset the
// choice.
void CounterpartyDetailScreenState::setTaskDue(QDate day)
{
    if (m_taskDue == day)
        return;
    m_taskDue = day;
    Q_EMIT taskDueChanged();
}

void CounterpartyDetailScreenState::clearTaskDue()
{
    setTaskDue(QDate());
}

QCoro::Task<> CounterpartyDetailScreenState::load()
{
    // Taking the ticket first makes any load still waiting an older one, whose answer accept()
    // then turns down.
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    setLoading(true);
    setTab(0);
    AppContext &app = ctx();
    // Copied because setCustomer() may replace m_customer during the waits; the tasks must be
    // filtered by the same id that the requests were made with.
    const QString id = m_customer.id;
    SalesQuery query;
    query.counterpartyId = id;
    // Started together, awaited one by one.
    auto paymentsRead = CounterpartyEndpoints::of(app).counterpartyPayments(id);
    auto salesRead = SalesEndpoints::of(app).loadSales(kSalesTake, query);
    auto tasksRead = TaskEndpoints::of(app).readTasks();
    // The order of these waits does not affect the result, as nothing is shown until all three
    // answers are in.
    const records::ListRead<CounterpartyPayment> payments = co_await std::move(paymentsRead);
    const records::ListRead<Sale> sales = co_await std::move(salesRead);
    const records::ListRead<TaskItem> tasks = co_await std::move(tasksRead);
    // Only the newest load counts: one started before a task was ticked
    // cannot put the old box back.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    // All or nothing: one failed read leaves all three models and m_taskItems as they were, so the
    // page never mixes old and new lists.
    if (!payments || !sales || !tasks) {
        readFailed();
        co_return;
    }
    QList<CounterpartySaleRow> saleRows;
    for (const Sale &s : *sales)
        saleRows << CounterpartySaleRow::of(s);
    QList<CounterpartyPaymentRow> paymentRows;
    for (const CounterpartyPayment &p : *payments)
        paymentRows << CounterpartyPaymentRow::of(p);
    // m_taskItems and m_tasks are filled in step, so that the same index means the same task in
    // both. toggleTaskTask() and togglingRow() depend on this; sorting or filtering just one of
    // them would tick the wrong task.
    m_taskItems.clear();
    QList<CounterpartyTaskRow> taskRows;
    const QDateTime now = ctx().clock().now();
    for (const TaskItem &t : *tasks) {
        // readTasks() is not given a counterparty, so the choice is made here.
        if (t.counterpartyId != id)
            continue;
        m_taskItems << t;
        taskRows << CounterpartyTaskRow::of(t, now);
    }
    m_sales.replace(saleRows);
    m_payments.replace(paymentRows);
    m_tasks.replace(taskRows);
    // False even when all three lists are empty, unlike the picker's search, which passes whether
    // it found nothing.
    readDone(false);
    Q_EMIT changed();
    if (toggling())
        Q_EMIT busyChanged(); // the ticked task's row may have moved
}

void CounterpartyDetailScreenState::setPaying(bool paying)
{
    if (m_paying == paying)
        return;
    m_paying = paying;
    Q_EMIT payingChanged();
}

// The flag comes by reference, so one helper serves m_reminding and m_addingTask, which share
// busyChanged().
void CounterpartyDetailScreenState::setBusy(bool &flag, bool on)
{
    if (flag == on)
        return;
    flag = on;
    Q_EMIT busyChanged();
}

// The id is kept rather than the row, because a load() finishing meanwhile can move the task. An
// empty id means no tick is on its way.
void CounterpartyDetailScreenState::setToggling(const QString &taskId)
{
    if (m_togglingTask == taskId)
        return;
    m_togglingTask = taskId;
    Q_EMIT busyChanged();
}

// Looks the row up afresh on each call. It gives -1 both when nothing is being ticked and when a
// reload no longer holds the task.
int CounterpartyDetailScreenState::togglingRow() const
{
    if (m_togglingTask.isEmpty())
        return -1;
    for (int row = 0; row < m_taskItems.size(); ++row)
        if (m_taskItems.at(row).id == m_togglingTask)
            return row;
    return -1;
}

QCoro::Task<> CounterpartyDetailScreenState::acceptPaymentTask()
{
    // A second press while one payment is asked for or on its way does
    // nothing: the same money must not be taken twice.
    if (m_payAction)
        co_return;
    // Set before the dialog opens, whereas m_paying covers only the request. A second press is
    // therefore stopped while the user is still typing, when paying is still false.
    m_payAction = true;
    const auto alive = this->alive();
    // The context can go away during a wait too; QPointer then turns null, which a plain reference
    // could not show.
    QPointer<AppContext> app = &ctx();
    KitDialogs::Input input;
    input.title = QStringLiteral("To'lov qabul qilish");
    input.label = QStringLiteral("Summa (so'm)");
    input.confirmText = QStringLiteral("Qabul qilish");
    input.cancelText = QStringLiteral("Bekor");
    // After a payment that got no answer, or one whose answer could not be
    // read, the dialog offers it again.
    if (m_unansweredPay)
        input.text = fmt::qty(*m_unansweredPay);
    const std::optional<QString> typed = co_await app->get<KitDialogs>().askText(input);
    if (!alive || !app)
        co_return;
    const std::optional<double> amount = typed ? parseTypedNumber(*typed) : std::nullopt;
    // A cancelled dialog, text that is no number, and zero or less all end here. The flag has to
    // be cleared on this way out, or no further payment could be started from this page.
    if (!amount || *amount <= 0) {
        m_payAction = false;
        co_return;
    }
    // The key is made when the user confirms; only a retry of the payment
    // that got no answer carries that payment's key.
    const double value = *amount;
    const DebtRepayment repayment{m_customer.id, value};
    const ActionKey key = m_payKey.keyFor(repayment);
    setPaying(true);
    const WriteResult result = co_await CounterpartyEndpoints::of(*app).repayDebt(repayment, key);
    if (!alive || !app)
        co_return;
    m_payAction = false;
    setPaying(false);
    m_payKey.settle(result);
    // The remembered amount follows the key: it is kept as long as the key is, and otherwise
    // dropped, so that the next dialog suggests nothing.
    if (result.keepsKey())
        m_unansweredPay = value;
    else
        m_unansweredPay.reset();
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("Xato")));
        co_return;
    }
    // load() does not read the balance, so it is adjusted here. From 120000, a payment of 50000
    // leaves 70000, and one of 150000 leaves -30000, which turns the label to "Biz qarzdormiz".
    m_balance -= value;
    Q_EMIT changed();
    load();
    snack(QStringLiteral("To'lov qabul qilindi: ") + counterparties::som(value));
}

QCoro::Task<> CounterpartyDetailScreenState::sendReminderTask()
{
    if (m_reminding)
        co_return;
    const auto alive = this->alive();
    QPointer<AppContext> app = &ctx();
    const QString text = m_customer.name + QStringLiteral("ga qarz eslatmasi (SMS/Telegram) yuborilsinmi?");
    const bool go = co_await app->get<Dialogs>().confirm(QStringLiteral("Qarz eslatmasi"), text,
                                                         QStringLiteral("Yuborish"), QStringLiteral("Bekor"));
    // m_reminding is tested again because it is set only after the confirmation: two presses could
    // both be waiting for an answer, and the second must not send while the first is on its way.
    if (!alive || !app || !go || m_reminding)
        co_return;
    const DebtReminder reminder{m_customer.id};
    const ActionKey key = m_remindKey.keyFor(reminder);
    setBusy(m_reminding, true);
    const WriteResult result = co_await CounterpartyEndpoints::of(*app).sendDebtReminder(reminder, key);
    if (!alive || !app)
        co_return;
    setBusy(m_reminding, false);
    m_remindKey.settle(result);
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("Yuborilmadi")));
        co_return;
    }
    // A result that names no channel is reported as "SMS".
    const QString channel = result.values.value(QStringLiteral("channel")).toString();
    snack(QStringLiteral("Eslatma yuborildi (") + (channel.isEmpty() ? QStringLiteral("SMS") : channel) +
          u')');
}

QCoro::Task<> CounterpartyDetailScreenState::addTaskTask()
{
    if (m_addingTask)
        co_return;
    const auto alive = this->alive();
    QPointer<AppContext> app = &ctx();
    // The due day lives in this object, not in the dialog, so a day left from an earlier task has
    // to be cleared before the dialog opens.
    setTaskDue(QDate());
    // The dialog gets this object as host. Its answer is read only for title and priority; the day
    // is taken from m_taskDue, which pickTaskDueTask() sets.
    const QVariantMap start{{QStringLiteral("title"), m_customer.name + QStringLiteral(" — yangi vazifa")},
                            {QStringLiteral("host"), QVariant::fromValue(static_cast<QObject *>(this))}};
    const std::optional<QVariantMap> typed =
        co_await open<QVariantMap>(taskDialogUrl(), start, Navigator::Dialog);
    if (!alive || !app || !typed || m_addingTask)
        co_return;
    const QString title = typed->value(QStringLiteral("title")).toString().trimmed();
    if (title.isEmpty())
        co_return;
    QString priority = typed->value(QStringLiteral("priority")).toString();
    if (priority != u"LOW" && priority != u"HIGH" && priority != u"URGENT")
        priority = QStringLiteral("NORMAL");
    std::optional<QString> due;
    // The chosen day is sent as its midnight with no time zone: 5 March 2025 becomes
    // "2025-03-05T00:00:00.000". Without a valid day, due stays unset.
    if (m_taskDue.isValid())
        due = m_taskDue.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000");
    const NewTask task{m_customer.id, due, priority, title, std::nullopt, QStringLiteral("NEW")};
    const ActionKey key = m_taskKey.keyFor(task);
    setBusy(m_addingTask, true);
    const WriteResult result = co_await TaskEndpoints::of(*app).createTask(task, key);
    if (!alive || !app)
        co_return;
    setBusy(m_addingTask, false);
    m_taskKey.settle(result);
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("Xato")));
        co_return;
    }
    load();
}

QCoro::Task<> CounterpartyDetailScreenState::toggleTaskTask(int row)
{
    // The row comes from the view and is checked against the current list. One tick at a time,
    // since a single id and a single key slot serve all tasks.
    if (row < 0 || row >= m_taskItems.size() || toggling())
        co_return;
    const auto alive = this->alive();
    QPointer<AppContext> app = &ctx();
    // A copy, because a load() finishing during the wait refills m_taskItems and would leave a
    // reference dangling.
    const TaskItem task = m_taskItems.at(row);
    const QString status = task.done() ? QStringLiteral("NEW") : QStringLiteral("DONE");
    TaskChange change;
    change.id = task.id;
    change.status = status;
    const ActionKey key = m_toggleKey.keyFor(change);
    setToggling(task.id);
    const WriteResult result = co_await TaskEndpoints::of(*app).updateTask(change, key);
    if (!alive || !app)
        co_return;
    // Cleared before load() below, so the control is free again while the lists are being read.
    setToggling(QString());
    m_toggleKey.settle(result);
    if (!result.ok)
        snack(result.error.value_or(QStringLiteral("Saqlanmadi")));
    // Whatever the answer, the box shows what the server holds.
    load();
}

QCoro::Task<> CounterpartyDetailScreenState::pickTaskDueTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> app = &ctx();
    const QDate today = app->clock().now().date();
    const auto [first, last] = dueRange(today);
    const QDate initial = m_taskDue.isValid() ? m_taskDue : today;
    const std::optional<QDate> day = co_await app->get<KitDialogs>().pickDate(initial, first, last);
    // Only alive is tested, as app is not used after this wait.
    if (!alive || !day)
        co_return; // cancelled: the former choice stays
    setTaskDue(*day);
}
