/*
 * Shows salary balances as cards, pays an employee and lists past payments. The list screen keeps
 * the raw entries beside the formatted cards, and a card's index finds its entry when a payment or
 * the history sheet is opened. A payment runs from the dialog through parsing to the server, and
 * on success the list is loaded again to bring the new balances. Both loads drop an answer that a
 * later load has overtaken.
 */
#include "features/salary/salary_screen_state.h"

#include "backoffice/action_key.h"
#include "backoffice/staff_endpoints.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/typed_number.h"

#include <cmath>

SalaryCard SalaryCard::of(const SalaryEntry &e)
{
    SalaryCard card;
    card.name = e.name.value_or(QStringLiteral("—"));
    card.warehouseMode = e.warehouseMode;
    const QString percent = salary::percentText(e.percent) + QStringLiteral("%");
    card.modeLabel = e.warehouseMode
                         ? e.warehouseName.value_or(QStringLiteral("Ombor")) + QStringLiteral(" · ") + percent
                         : QStringLiteral("O'z savdosi · ") + percent;
    card.today = fmt::money(e.todayAccrued);
    card.accruedLabel = e.warehouseMode ? QStringLiteral("Oy boshidan") : QStringLiteral("Hisoblangan");
    card.accrued = fmt::money(e.accrued);
    card.paid = fmt::money(e.paid);
    card.balance = fmt::money(e.balance) + QStringLiteral(" so'm");
    // Decided on the raw balance, not on the formatted text; zero and negative balances are not
    // owed.
    card.owed = e.balance > 0;
    return card;
}

namespace salary {

// Wholeness is tested before rounding, so 7 gives "7" but 6.96 gives "7.0". The 1e15 bound keeps
// the cast to qint64 in range, as converting a larger double than it can hold is undefined.
QString percentText(double percent)
{
    if (std::floor(percent) == percent && std::abs(percent) < 1e15)
        return QString::number(qint64(percent));
    return QString::number(percent, 'f', 1);
}

QString payPrefill(double balance)
{
    // Written as a negation so that NaN, which fails every comparison, also gives an empty box. A
    // balance of 1200.6 becomes "1201", in plain digits without grouping.
    if (!(balance > 0) || balance >= 1e15)
        return {};
    return QString::number(qint64(std::round(balance)));
}

QUrl payDialog()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Salary/PayDialog.qml"));
}

QUrl historySheet()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Salary/SalaryHistorySheet.qml"));
}

} // namespace salary

QCoro::Task<> SalaryScreenState::load()
{
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    setLoading(true);
    records::ListRead<SalaryEntry> list = co_await StaffEndpoints::of(ctx()).loadSalaryList();
    if (!alive || !m_loads.accept(ticket))
        co_return;
    // The entries are replaced only together with the shown cards, because pay() and showHistory()
    // look them up by the card's index.
    if (showRecords(list))
        m_entries = *list;
}

SalaryPaymentRow SalaryPaymentRow::of(const SalaryPayment &p)
{
    SalaryPaymentRow row;
    row.amount = fmt::money(p.amount) + QStringLiteral(" so'm");
    // Only the parts that exist are joined, so a payment without an account has no doubled
    // separator.
    QStringList parts;
    if (p.paidAt)
        parts << fmt::toTashkent(*p.paidAt).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    if (!p.account.isEmpty())
        parts << p.account;
    if (!p.note.isEmpty())
        parts << p.note;
    row.subtitle = parts.join(QStringLiteral(" · "));
    return row;
}

void SalaryScreenState::showHistory(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const SalaryEntry &entry = m_entries.at(index);
    const QVariantMap properties{{QStringLiteral("userId"), entry.userId},
                                 {QStringLiteral("name"), entry.name.value_or(QString())}};
    open<QVariant>(salary::historySheet(), properties, Navigator::Sheet);
}

// Setting the id does not load anything; load() reads it when it runs.
void SalaryHistoryState::setUserId(const QString &id)
{
    if (m_userId == id)
        return;
    m_userId = id;
    Q_EMIT userIdChanged();
}

QString SalaryHistoryState::total() const
{
    // The optional is tested, not the amount, so a total of zero is still shown.
    return m_total ? QStringLiteral("Jami: ") + fmt::money(*m_total) + QStringLiteral(" so'm") : QString();
}

QCoro::Task<> SalaryHistoryState::load()
{
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    setLoading(true);
    // A copy that lives in the coroutine, so a new id set during the wait does not alter this
    // request.
    const QString userId = m_userId;
    std::optional<SalaryHistory> history = co_await StaffEndpoints::of(ctx()).loadSalaryHistory(userId);
    if (!alive || !m_loads.accept(ticket))
        co_return;
    // A failed read leaves the earlier total in place.
    if (!history) {
        readFailed();
        co_return;
    }
    m_total = history->total;
    Q_EMIT totalChanged();
    showRows(history->payments);
}

void SalaryScreenState::pay(int index)
{
    payTask(index);
}

QCoro::Task<> SalaryScreenState::payTask(int index)
{
    if (index < 0 || index >= m_entries.size())
        co_return;
    // Copied, not referenced: a reload while the dialog is open can replace m_entries, and the
    // payment must still go to the employee whose card was pressed.
    const SalaryEntry entry = m_entries.at(index);
    const QString name = entry.name.value_or(QStringLiteral("—"));
    const auto alive = this->alive();
    const QVariantMap properties{
        {QStringLiteral("title"), name + QStringLiteral(" — maosh berish")},
        {QStringLiteral("balance"),
         QStringLiteral("Qoldiq: ") + fmt::money(entry.balance) + QStringLiteral(" so'm")},
        {QStringLiteral("text"), salary::payPrefill(entry.balance)}};
    const std::optional<QString> typed =
        co_await open<QString>(salary::payDialog(), properties, Navigator::Dialog);
    if (!alive || !typed)
        co_return;
    // No number above 0: dropped without a word.
    const std::optional<double> amount = parseTypedNumber(*typed);
    if (!amount || *amount <= 0)
        co_return;
    const double value = *amount;
    // The typed amount is what is sent; the balance only filled the box at the start.
    const SalaryPay pay{entry.userId, value};
    // The same pay pressed again after a lost answer pays once.
    const ActionKey key = m_payKey.keyFor(pay);
    const WriteResult result = co_await StaffEndpoints::of(ctx()).paySalary(pay, key);
    if (!alive)
        co_return;
    // Settled before the result is judged, so the key holder learns of failures as well as
    // successes.
    m_payKey.settle(result);
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("Xato")));
        co_return;
    }
    // Not awaited: the message below appears while the list is still loading.
    load();
    snack(name + QStringLiteral("ga ") + fmt::money(value) + QStringLiteral(" so'm berildi"));
}
