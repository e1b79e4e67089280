#include "features/settings/telegram_link_state.h"

#include "backoffice/staff_endpoints.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "platform/url_opener.h"

#include <QTimer>

TelegramLinkState::TelegramLinkState(QObject *parent)
    : QObject(parent)
{
}

TelegramLinkState::TelegramLinkState(AppContext &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(&ctx)
{
}

void TelegramLinkState::classBegin()
{
    if (!m_ctx)
        m_ctx = AppContext::of(this);
}

bool TelegramLinkState::openable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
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
    QPointer<TelegramLinkState> self(this);
    QPointer<AppContext> ctx = m_ctx;
    if (!ctx)
        co_return;
    const bool linked = co_await StaffEndpoints::of(*ctx).telegramLinked();
    if (!self)
        co_return;
    m_linked = linked;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> TelegramLinkState::connectTask()
{
    QPointer<TelegramLinkState> self(this);
    QPointer<AppContext> ctx = m_ctx;
    if (!ctx || m_busy)
        co_return;
    setBusy(true);
    const std::optional<QString> link = co_await StaffEndpoints::of(*ctx).telegramLink();
    if (!self)
        co_return;
    setBusy(false);
    if (!ctx)
        co_return;
    if (!link || link->trimmed().isEmpty()) {
        ctx->get<Snackbar>().show(QStringLiteral("Havola olinmadi (bot sozlanmaganmi?)"));
        co_return;
    }
    const QString text = link->trimmed();
    const QUrl url(text, QUrl::StrictMode);
    // A link of another kind (a file, a script) is not handed to the system;
    // the user sees it instead, as for a link the system can't open.
    const bool opened = openable(url) && ctx->get<UrlOpener>().open(url);
    if (!opened) {
        const QUrl dialog = Routes::url(Routes::TelegramLinkDialog);
        const QVariantMap shown{{QStringLiteral("link"), text}};
        // Not awaited: the re-read below runs whatever the dialog does.
        ctx->get<Navigator>().push(dialog, shown, Navigator::Dialog);
    }
    QTimer::singleShot(rereadDelay, this, [this] { loadTask(); });
}

QCoro::Task<> TelegramLinkState::disconnectTask()
{
    QPointer<TelegramLinkState> self(this);
    QPointer<AppContext> ctx = m_ctx;
    if (!ctx || m_busy)
        co_return;
    setBusy(true);
    co_await StaffEndpoints::of(*ctx).telegramUnlink();
    if (!self)
        co_return;
    co_await loadTask();
    if (!self)
        co_return;
    setBusy(false);
}
