/*
 * Loads, edits, saves and tries out seven connection settings held as a list of texts. The
 * position in the list links the parts: keys, defaults and field values must stay in the same
 * order. Loading falls back to a default per key, saving writes trimmed copies one by one, and a
 * test saves first, then sends a request and shows its log.
 */
#include "features/fiscal/fiscal_screen_state.h"

#include "core/app_context.h"
#include "core/secure_store.h"

namespace {
// "" means nothing is preset for this shop.
QString preset(const char *value)
{
    return QString::fromUtf8(value);
}
} // namespace

QStringList FiscalScreenState::keys()
{
    return {QStringLiteral("fiscalBase"),   QStringLiteral("fiscalStir"),     QStringLiteral("fiscalKey"),
            QStringLiteral("fiscalModule"), QStringLiteral("fiscalTerminal"), QStringLiteral("fiscalHost"),
            QStringLiteral("fiscalPort")};
}

QString FiscalScreenState::serviceHost()
{
    return preset(DORVEXA_FISCAL_SERVICE_HOST);
}

QStringList FiscalScreenState::defaults()
{
    const QString host = serviceHost();
    // Without a preset host the base stays empty instead of becoming an address with no host in
    // it.
    const QString base =
        host.isEmpty() ? QString() : QStringLiteral("http://") + host + QStringLiteral("/remote-access-api");
    return {base,
            preset(DORVEXA_FISCAL_STIR),
            QString(), // the key is never built in
            preset(DORVEXA_FISCAL_MODULE),
            preset(DORVEXA_FISCAL_TERMINAL),
            preset(DORVEXA_FISCAL_AGENT_IP),
            QStringLiteral("3447")};
}

void FiscalScreenState::setValue(int index, const QString &text)
{
    // Unchanged text emits nothing, so a field bound to the values does not set off another round.
    if (index < 0 || index >= m_values.size() || m_values.at(index) == text)
        return;
    m_values[index] = text;
    Q_EMIT valuesChanged();
}

QCoro::Task<> FiscalScreenState::loadTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const QStringList names = keys();
    const QStringList fallback = defaults();
    QStringList read;
    // A key whose read throws keeps its default and the loop goes on, so the list ends with one
    // value per key.
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString value = fallback.at(i);
        try {
            const QString key = names.at(i);
            const QString def = fallback.at(i);
            value = co_await ctx->secureStore().readString(key, def);
        } catch (const std::exception &) {
            // An unreadable store shows the defaults.
        }
        if (!alive || !ctx)
            co_return;
        read << value;
    }
    // Replaced in one go after the last read, so the page does not show a half-loaded mix.
    m_values = read;
    setLoading(false);
    Q_EMIT valuesChanged();
}

QCoro::Task<bool> FiscalScreenState::saveTask()
{
    const auto alive = this->alive();
    // The values are stored even when the page closes meanwhile.
    QPointer<AppContext> ctx = &this->ctx();
    const QStringList names = keys();
    // Copied before the first co_await: later typing cannot alter what is written, and the loop
    // needs no member of a closed page.
    QStringList trimmed;
    for (const QString &v : m_values)
        trimmed << v.trimmed();
    try {
        // The first write that throws ends the loop; keys already written stay written.
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString key = names.at(i);
            const QString value = trimmed.at(i);
            co_await ctx->secureStore().writeString(key, value);
            if (!ctx)
                co_return false;
        }
    } catch (const std::exception &) {
        if (alive)
            snack(QStringLiteral("Sozlama saqlanmadi"));
        co_return false;
    }
    if (alive)
        snack(QStringLiteral("Fiskal sozlama saqlandi"));
    co_return true;
}

QCoro::Task<> FiscalScreenState::testTask()
{
    const auto alive = this->alive();
    if (m_testing)
        co_return;
    m_testing = true; // before the save, so a second press waits for this test
    Q_EMIT changed();
    (void)co_await saveTask();
    // Whether the save worked is not looked at: the test goes on with the field texts.
    if (!alive)
        co_return;
    m_result.clear();
    Q_EMIT changed();
    const QString url = FiscalClient::companyInfoUrl(m_values.value(0), m_values.value(1));
    const QString key = m_values.value(2).trimmed();
    QStringList log{QStringLiteral("GET ") + url};
    const FiscalClient client(timeouts, serviceHost());
    const QStringList lines = co_await client.get(url, key);
    if (!alive)
        co_return;
    log << lines;
    m_testing = false;
    m_result = log.join(u'\n') + u'\n';
    Q_EMIT changed();
}
