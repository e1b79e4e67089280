/*
 * Reads and changes the link between the user's account and a Telegram bot through the staff
 * endpoints. connectTask fetches a link, opens it or shows it in a dialog, and leaves a timer to
 * read the state again; disconnectTask unlinks and re-reads at once. m_linked is set only in
 * loadTask, from the server's answer, and m_busy keeps the two actions from overlapping while the
 * server is awaited.
 */
#include "features/settings/telegram_link_state.h"

#include "backoffice/staff_endpoints.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "platform/url_opener.h"

#include <QTimer>

bool TelegramLinkState::openable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // An https address without a host is refused; for tg the scheme alone decides.
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return scheme == QLatin1String("tg");
}

void TelegramLinkState::setBusy(bool on)
{
    if (m_busy == on)
        return;
    m_busy = on;
    Q_EMIT changed();
}

QCoro::Task<> TelegramLinkState::loadTask()
{
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    const bool linked = co_await StaffEndpoints::of(ctx).telegramLinked();
    if (!alive)
        co_return;
    m_linked = linked;
    Q_EMIT changed();
    setLoading(false);
}

QCoro::Task<> TelegramLinkState::connectTask()
{
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    if (m_busy)
        co_return;
    setBusy(true);
    const std::optional<QString> link = co_await StaffEndpoints::of(ctx).telegramLink();
    if (!alive)
        co_return;
    setBusy(false);
    if (!link || link->trimmed().isEmpty()) {
        snack(QStringLiteral("Havola olinmadi (bot sozlanmaganmi?)"));
        co_return;
    }
    const QString text = link->trimmed();
    // StrictMode makes a malformed link invalid where the default mode would try to repair it, so
    // it ends in the dialog as text.
    const QUrl url(text, QUrl::StrictMode);
    // A link of another kind (a file, a script) is not handed to the system;
    // the user sees it instead, as for a link the system can't open.
    const bool opened = openable(url) && ctx.get<UrlOpener>().open(url);
    if (!opened) {
        const QUrl dialog = Routes::url(Routes::TelegramLinkDialog);
        const QVariantMap shown{{QStringLiteral("link"), text}};
        // Not awaited: the re-read below runs whatever the dialog does.
        ctx.get<Navigator>().push(dialog, shown, Navigator::Dialog);
    }
    // With this as the context, the timer does not fire once the object is gone.
    QTimer::singleShot(rereadDelay, this, [this] { loadTask(); });
}

QCoro::Task<> TelegramLinkState::disconnectTask()
{
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    if (m_busy)
        co_return;
    setBusy(true);
    co_await StaffEndpoints::of(ctx).telegramUnlink();
    if (!alive)
        co_return;
    // Busy lasts until the re-read is done, so a new tap is not taken while m_linked is still the
    // old value.
    co_await loadTask();
    if (!alive)
        co_return;
    setBusy(false);
}
