/*
 * Reads the full counterparty list and narrows it locally, so typing a search sends no request.
 * load() fills m_all and m_searchTexts at matching indexes, show() filters them into m_shown and
 * the row model, and shownCustomer() maps a row number from the view back to its customer.
 * Creating and editing both go through the dialog, a key, the request and settleWrite(), which
 * loads the list again on success. Coroutines check `alive` after a wait, since the screen may be
 * gone by then.
 */
#include "features/counterparties/counterparties_screen_state.h"

#include "backoffice/counterparty_endpoints.h"
#include "backoffice/spreadsheet_transfer.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/phone_input.h"
#include "features/counterparties/counterparty_money.h"
#include "features/counterparties/customer_picker.h"
#include "session/auth_controller.h"
#include "session/roles.h"

#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace {

QString valueOf(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toString();
}
} // namespace

CounterpartyRow CounterpartyRow::of(const Customer &c)
{
    CounterpartyRow r;
    r.id = c.id;
    r.name = c.name;
    r.phone = phoneForDisplay(c.phoneText());
    r.initial = c.name.isEmpty() ? QStringLiteral("?") : c.name.left(1).toUpper();
    r.amountText = counterparties::som(c.balance);
    // A balance of 500 gives sign 1 and "qarzdor", -500 gives -1 and "biz qarzdormiz", and 0
    // leaves the label empty.
    r.sign = c.balance > 0 ? 1 : (c.balance < 0 ? -1 : 0);
    r.balanceLabel =
        r.sign > 0 ? QStringLiteral("qarzdor") : (r.sign < 0 ? QStringLiteral("biz qarzdormiz") : QString());
    return r;
}

CounterpartiesScreenState::CounterpartiesScreenState(QObject *parent)
    : ScreenState(parent)
{
    setUpRetry();
}

CounterpartiesScreenState::CounterpartiesScreenState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
{
    setUpRetry();
}

void CounterpartiesScreenState::setUpRetry()
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    // A member of the state: it cannot fire once the tab is gone.
    connect(&m_retry, &QTimer::timeout, this, [this] { load(true); });
}

CounterpartiesScreenState::~CounterpartiesScreenState()
{
    endAlive();
}

QUrl CounterpartiesScreenState::dialogUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Counterparties/CounterpartyDialog.qml"));
}

void CounterpartiesScreenState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    show();
}

void CounterpartiesScreenState::setDebtorsOnly(bool on)
{
    if (m_debtorsOnly == on)
        return;
    m_debtorsOnly = on;
    show();
}

bool CounterpartiesScreenState::listShown() const
{
    // m_read stays true after the first successful read, so a later failure hides the sums through
    // error() while m_all still holds the old list.
    return m_read && error().isEmpty();
}

QString CounterpartiesScreenState::countText() const
{
    if (!listShown())
        return QString();
    return QString::number(m_rows.rowCount()) + QStringLiteral(" ta");
}

QString CounterpartiesScreenState::totalText() const
{
    if (!listShown())
        return QString();
    // Sums the whole list whatever the search and filter, unlike countText(), and skips what we
    // owe: balances of 300, -100 and 50 give 350.
    double total = 0;
    for (const Customer &c : m_all)
        if (c.balance > 0)
            total += c.balance;
    return counterparties::som(total);
}

bool CounterpartiesScreenState::canImport() const
{
    const AuthState &auth = ctx().get<AuthController>().state();
    return auth.user && roles::managesStaff(auth.user->role);
}

void CounterpartiesScreenState::show()
{
    // Each word of the query must occur somewhere in the customer's text, in any order and also
    // inside a longer word. A blank query gives no tokens, and all_of over none is true, so the
    // search then hides nobody.
    const QStringList tokens = fmt::normSearch(m_query.trimmed())
                                   .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    m_shown.clear();
    QList<CounterpartyRow> rows;
    for (int i = 0; i < m_all.size(); ++i) {
        const Customer &c = m_all.at(i);
        if (m_debtorsOnly && !(c.balance > 0))
            continue;
        const QString &text = m_searchTexts.at(i);
        const bool found =
            std::all_of(tokens.begin(), tokens.end(), [&text](const QString &t) { return text.contains(t); });
        if (!found)
            continue;
        // m_shown and `rows` grow together, so a row's position finds its customer: with m_shown
        // {2, 5}, row 1 is m_all[5].
        m_shown << i;
        rows << CounterpartyRow::of(c);
    }
    m_rows.replace(rows);
    // During a load or after a failed one, having no rows says nothing about the list, so the
    // empty flag is left alone. Otherwise a filter that matches nobody counts as empty too.
    if (!loading() && error().isEmpty())
        setEmpty(rows.isEmpty());
    Q_EMIT changed();
}

QCoro::Task<> CounterpartiesScreenState::load(bool retried)
{
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    setLoading(true);
    const records::ListRead<Customer> read =
        co_await CounterpartyEndpoints::of(ctx()).loadCounterparties(QString());
    // Only the newest load's answer counts: an older one cannot bring back
    // what a later change replaced.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    if (!read) {
        readFailed();
        // The old list is only filtered again, but the changed() this emits makes the view read
        // the count and total anew.
        show();
        co_return;
    }
    m_read = true;
    m_all = *read;
    m_searchTexts.clear();
    // Name and phone share one text, so a single query can mix words from both. The order must
    // stay that of m_all, because show() looks the texts up by index.
    for (const Customer &c : m_all)
        m_searchTexts << fmt::normSearch(c.name + u' ' + c.phoneText());
    readDone(m_all.isEmpty());
    show();
    // The timer calls load(true), so a second empty answer does not start it again. An empty
    // answer to a later reload() does, as that passes false.
    if (m_all.isEmpty() && !retried)
        m_retry.start();
}

std::optional<Customer> CounterpartiesScreenState::shownCustomer(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return std::nullopt;
    // Returned as a copy, so a caller can keep the customer while a dialog is open and a reload
    // replaces m_all.
    return m_all.at(m_shown.at(row));
}

QCoro::Task<> CounterpartiesScreenState::openDetailTask(int row)
{
    const std::optional<Customer> c = shownCustomer(row);
    if (!c)
        co_return;
    const auto alive = this->alive();
    const QVariantMap args{{QStringLiteral("customer"), QVariant::fromValue(*c)}};
    co_await open<QVariant>(Routes::CounterpartyDetail, args);
    if (!alive)
        co_return;
    // The balance may have changed there.
    load(false);
}

QCoro::Task<std::optional<QVariantMap>> CounterpartiesScreenState::askDetails(QVariantMap start)
{
    const auto alive = this->alive();
    std::optional<QVariantMap> typed = co_await open<QVariantMap>(dialogUrl(), start, Navigator::Dialog);
    if (!alive || !typed)
        co_return std::nullopt;
    if (valueOf(*typed, "name").trimmed().isEmpty()) {
        snack(QStringLiteral("Nomini kiriting"));
        co_return std::nullopt;
    }
    co_return typed;
}

void CounterpartiesScreenState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void CounterpartiesScreenState::settleWrite(RetryKey &key, const WriteResult &result, const QString &done,
                                            const QString &failed)
{
    key.settle(result);
    if (result.ok) {
        snack(done);
        load(false);
        return;
    }
    // The error carried by the result comes first; the caller's wording is used only when there is
    // none.
    snack(result.error.value_or(failed));
}

QCoro::Task<> CounterpartiesScreenState::createTask()
{
    if (m_saving)
        co_return;
    const auto alive = this->alive();
    // Watched apart from `alive`, because the endpoints are reached through the context after the
    // dialog has closed.
    QPointer<AppContext> app = &ctx();
    const QVariantMap start{{QStringLiteral("editing"), false}};
    const std::optional<QVariantMap> typed = co_await askDetails(start);
    // m_saving is tested again because it goes up only after the dialog: another write may have
    // begun while this one was being typed.
    if (!alive || !app || !typed || m_saving)
        co_return;
    const QString name = valueOf(*typed, "name").trimmed();
    // A field left at "+998 " holds no number: no phone is sent.
    const std::optional<QString> phone = customerpicker::phoneToSend(valueOf(*typed, "phone"));
    QString type = valueOf(*typed, "type");
    // Whatever is not one of these two types, a missing one included, is sent as CUSTOMER.
    if (type != u"SUPPLIER" && type != u"BOTH")
        type = QStringLiteral("CUSTOMER");
    const NewCounterparty counterparty{name, phone, type};
    const ActionKey key = m_createKey.keyFor(counterparty);
    setSaving(true);
    const WriteResult result = co_await CounterpartyEndpoints::of(*app).createCounterparty(counterparty, key);
    if (!alive || !app)
        co_return;
    setSaving(false);
    settleWrite(m_createKey, result, QStringLiteral("Kontragent qo'shildi"), QStringLiteral("Saqlanmadi"));
}

QCoro::Task<> CounterpartiesScreenState::editTask(int row)
{
    // Taken before the dialog opens: a reload or a new search may move the rows meanwhile, but the
    // edit still goes to the id chosen here.
    const std::optional<Customer> c = shownCustomer(row);
    if (!c || m_saving)
        co_return;
    const auto alive = this->alive();
    QPointer<AppContext> app = &ctx();
    const QVariantMap start{{QStringLiteral("editing"), true},
                            {QStringLiteral("name"), c->name},
                            {QStringLiteral("initialPhone"), c->phoneText()}};
    const std::optional<QVariantMap> typed = co_await askDetails(start);
    if (!alive || !app || !typed || m_saving)
        co_return;
    const QString name = valueOf(*typed, "name").trimmed();
    // Left at "+998 " the field holds no number: "" clears the phone.
    const QString phone = customerpicker::phoneToSend(valueOf(*typed, "phone")).value_or(QString());
    // Only the name and phone are sent; unlike createTask(), an edit carries no type.
    const RecordChange<CounterpartyEdit> edit{c->id, {name, phone}};
    const ActionKey key = m_editKey.keyFor(edit);
    setSaving(true);
    const WriteResult result = co_await CounterpartyEndpoints::of(*app).updateCounterparty(edit, key);
    if (!alive || !app)
        co_return;
    setSaving(false);
    settleWrite(m_editKey, result, QStringLiteral("Saqlandi"), QStringLiteral("Xato"));
}

void CounterpartiesScreenState::exportExcel()
{
    spreadsheet::exportExcel(ctx(), QStringLiteral("counterparties"), QStringLiteral("kontragentlar.csv"));
}

QCoro::Task<> CounterpartiesScreenState::importTask()
{
    const auto alive = this->alive();
    const QPointer<QObject> screen(this);
    const QString path = QStringLiteral("counterparties");
    const bool created = co_await spreadsheet::importExcel(ctx(), screen, path);
    // An import that answers false leaves the list as it is, without another read.
    if (alive && created)
        load(false);
}
