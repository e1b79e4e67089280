/*
 * Lists the expenses of a chosen period with the server's total, and records new ones. The period
 * in m_range drives load: started sets it to the current month, setRange replaces it, and both
 * rows and total are filled from one answer. addTask reads the accounts, opens a sheet, checks the
 * input, writes the expense and reloads the same period.
 */
#include "features/cash/expenses_screen_state.h"

#include "backoffice/action_key.h"
#include "backoffice/cash_endpoints.h"
#include "backoffice/records/record_reader.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/typed_number.h"
#include "ui/kit_dialogs.h"

ExpenseRow ExpenseRow::of(const Expense &e)
{
    ExpenseRow row;
    const QString article = e.article.trimmed();
    row.title = article.isEmpty() ? QStringLiteral("Xarajat") : article;
    QStringList details;
    // Empty parts are left out, so no doubled separators appear: comment "taxi", no counterparty
    // and account "Kassa" give "taxi · Kassa" after the date.
    for (const QString &part : {e.comment.trimmed(), e.counterpartyName, e.accountName})
        if (!part.isEmpty())
            details << part;
    row.subtitle = fmt::fmtDateStr(e.date);
    if (!details.isEmpty())
        row.subtitle += QStringLiteral(" · ") + details.join(QStringLiteral(" · "));
    row.amount = QStringLiteral("-") + fmt::money(e.amount);
    return row;
}

std::optional<ExpenseInput> ExpenseInput::fromVariant(const QVariant &value)
{
    const std::optional<records::AnswerFields> o = records::AnswerFields::of(value);
    if (!o)
        return std::nullopt;
    ExpenseInput in;
    // A position in the list of names the sheet was given; addTask checks it against the accounts
    // and looks up the id.
    in.account = int(o->integer(QStringLiteral("account")));
    in.amount = o->text(QStringLiteral("amount"));
    in.article = o->text(QStringLiteral("article"));
    in.comment = o->text(QStringLiteral("comment"));
    return in;
}

namespace expenses {
QUrl sheet()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Cash/ExpenseSheet.qml"));
}
} // namespace expenses

void ExpensesScreenState::started()
{
    // The range is set before the base class starts, so that a load begun there asks for this
    // month and not for a default range.
    m_range = DateRange::thisMonth(ctx().clock().now());
    Q_EMIT rangeChanged();
    ListScreenState::started();
}

QString ExpensesScreenState::total() const
{
    return m_total ? fmt::money(*m_total) + QStringLiteral(" so'm") : QString();
}

void ExpensesScreenState::setRange(const DateRange &range)
{
    m_range = range;
    // The rows and total on show are another period's: none of them stays
    // under the new chip, not even when its read fails.
    m_total.reset();
    m_rows.replace({});
    forgetShown();
    Q_EMIT rangeChanged();
    Q_EMIT totalChanged();
    // Runs last, after m_range holds the new period, since load takes its dates from there. Its
    // new ticket also makes an answer for the old period unwelcome.
    load();
}

QCoro::Task<> ExpensesScreenState::load()
{
    // A newer period's load wins over an older one still running.
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    setLoading(true);
    const QDateTime from = m_range.start;
    // The last day asked for is one day before the range's end: an end of 1 April sends 31 March.
    const QDateTime to = m_range.end.addSecs(-DateRange::secsPerDay);
    std::optional<ExpensePeriod> period = co_await CashEndpoints::of(ctx()).loadExpensePeriod(from, to);
    if (!alive || !m_loads.accept(ticket))
        co_return;
    if (!period) {
        readFailed();
        co_return;
    }
    QList<ExpenseRow> rows;
    for (const Expense &e : period->rows) {
        // Rows past the cap are dropped, while the total below comes from the answer and is not
        // summed from the rows shown.
        if (rows.size() == expenses::kMaxRows)
            break;
        rows.append(ExpenseRow::of(e));
    }
    m_rows.replace(rows);
    m_total = period->total;
    Q_EMIT totalChanged();
    readDone(rows.isEmpty());
}

void ExpensesScreenState::add()
{
    addTask();
}

QCoro::Task<> ExpensesScreenState::addTask()
{
    const auto alive = this->alive();
    // Read anew for each expense, as this screen keeps no accounts of its own. No load ticket is
    // taken, because the answer goes to a local and not to the rows.
    std::optional<CashAccountList> list = co_await CashEndpoints::of(ctx()).loadCashAccountList();
    if (!alive)
        co_return;
    if (!list) {
        snack(kLoadFailedText);
        co_return;
    }
    if (list->accounts.isEmpty()) {
        snack(kNoAccount);
        co_return;
    }
    // Names and accounts share one order, which is what lets the sheet's index find the account id
    // later.
    const QList<CashAccount> accounts = list->accounts;
    QStringList names;
    for (const CashAccount &a : accounts)
        names << a.name.value_or(QStringLiteral("—"));
    const QVariantMap properties{{QStringLiteral("accounts"), names}};
    const std::optional<ExpenseInput> input =
        co_await open<ExpenseInput>(expenses::sheet(), properties, Navigator::Sheet);
    if (!alive || !input)
        co_return;
    const std::optional<double> amount = parseTypedNumber(input->amount);
    // A bad amount is told to the user, unlike an account index out of range below, which ends the
    // task silently.
    if (!amount || *amount <= 0) {
        snack(kBadAmount);
        co_return;
    }
    if (input->account < 0 || input->account >= accounts.size())
        co_return;
    const double value = *amount;
    const NewExpense expense{accounts.at(input->account).id, input->article.trimmed(),
                             input->comment.trimmed(), value};
    const ActionKey key = m_expenseKey.keyFor(expense);
    const WriteResult result = co_await CashEndpoints::of(ctx()).createExpense(expense, key);
    if (!alive)
        co_return;
    // Settled before the result is examined, so a refused write reaches the key as well.
    m_expenseKey.settle(result);
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("Xato")));
        co_return;
    }
    // The reload covers m_range as it stands now; an expense dated outside that period need not
    // show up in the rows.
    load();
    snack(QStringLiteral("Xarajat yozildi: ") + fmt::money(value) + QStringLiteral(" so'm"));
}
