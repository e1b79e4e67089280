/*
 * Turns cash accounts into display rows and lets the user write money in or out of one of them.
 * load reads accounts and total together and keeps the accounts beside the rows, because
 * recordTask needs their ids. recordTask asks a dialog for account, amount and comment, checks the
 * answer, sends it and then reloads. After each suspension the alive flag is tested before any
 * member is touched.
 */
#include "features/cash/cash_accounts_screen_state.h"

#include "backoffice/action_key.h"
#include "backoffice/cash_endpoints.h"
#include "backoffice/records/record_reader.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/typed_number.h"

CashAccountRow CashAccountRow::of(const CashAccount &a)
{
    CashAccountRow row;
    row.title = cashaccounts::accountName(a);
    row.subtitle = a.isBank ? QStringLiteral("Bank") : QStringLiteral("Naqd");
    row.iconName = a.isBank ? QStringLiteral("account_balance") : QStringLiteral("point_of_sale");
    row.balance = fmt::money(a.balance) + QStringLiteral(" so'm");
    // Strictly below zero: a balance of 0 is not marked.
    row.negative = a.balance < 0;
    return row;
}

std::optional<CashMove> CashMove::fromVariant(const QVariant &value)
{
    const std::optional<records::AnswerFields> o = records::AnswerFields::of(value);
    if (!o)
        return std::nullopt;
    CashMove move;
    // A zero-based position in the list of names given to the dialog, not an account id.
    // recordTask checks its range.
    move.account = int(o->integer(QStringLiteral("account")));
    move.amount = o->text(QStringLiteral("amount"));
    move.comment = o->text(QStringLiteral("comment"));
    return move;
}

namespace cashaccounts {

QUrl moveDialog()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Cash/CashMoveDialog.qml"));
}

QString accountName(const CashAccount &a)
{
    return a.name.value_or(QStringLiteral("—"));
}

} // namespace cashaccounts

QString CashAccountsScreenState::total() const
{
    return m_total ? fmt::money(*m_total) + QStringLiteral(" so'm") : QString();
}

QCoro::Task<> CashAccountsScreenState::load()
{
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    setLoading(true);
    std::optional<CashAccountList> list = co_await CashEndpoints::of(ctx()).loadCashAccountList();
    // The alive test must stay first, since m_loads is a member and is gone with the screen. The
    // ticket then drops an answer that a later load has overtaken.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    if (!list) {
        readFailed();
        co_return;
    }
    m_accounts = list->accounts;
    m_total = list->total;
    Q_EMIT accountsChanged();
    showRows(m_accounts);
}

void CashAccountsScreenState::record(bool income)
{
    recordTask(income);
}

QCoro::Task<> CashAccountsScreenState::recordTask(bool income)
{
    if (m_accounts.isEmpty())
        co_return;
    // A copy, because a load that ends while the dialog is open replaces m_accounts, and the index
    // handed back must still point at the name the user saw.
    const QList<CashAccount> accounts = m_accounts;
    QStringList names;
    for (const CashAccount &a : accounts)
        names << cashaccounts::accountName(a);
    const auto alive = this->alive();
    const QVariantMap properties{{QStringLiteral("income"), income}, {QStringLiteral("accounts"), names}};
    const std::optional<CashMove> move =
        co_await open<CashMove>(cashaccounts::moveDialog(), properties, Navigator::Dialog);
    if (!alive || !move)
        co_return;
    // An amount that is no number above 0 is dropped without a word.
    const std::optional<double> amount = parseTypedNumber(move->amount);
    // With three accounts, indexes 0 to 2 pass and 3 ends the task.
    if (!amount || *amount <= 0 || move->account < 0 || move->account >= accounts.size())
        co_return;
    const double value = *amount;
    const CashEntry entry{accounts.at(move->account).id, move->comment.trimmed(), income, value};
    const ActionKey key = m_moveKey.keyFor(entry);
    const WriteResult result = co_await CashEndpoints::of(ctx()).cashInOut(entry, key);
    if (!alive)
        co_return;
    // The key is settled with failed results as well as good ones, so this stands before the check
    // of result.ok.
    m_moveKey.settle(result);
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("Xato")));
        co_return;
    }
    // Not awaited: the message appears while the new balances are still being read.
    load();
    snack((income ? QStringLiteral("Kirim yozildi: ") : QStringLiteral("Chiqim yozildi: ")) +
          fmt::money(value) + QStringLiteral(" so'm"));
}
