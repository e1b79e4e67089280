/*
 * Opens the update dialog and runs the two jobs around it, the download and the check for a newer
 * version. Both are coroutines that QML starts through plain methods and nobody awaits, so their
 * owner may be destroyed while they wait. Each therefore holds a QPointer to itself and tests it
 * before touching members again.
 */
#include "core/update_dialog.h"

#include "core/app_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"

#include <QPointer>

QCoro::Task<> showUpdateDialog(AppContext &ctx, UpdateInfo info)
{
    const QUrl dialog = Routes::url(Routes::UpdateDialog);
    const QVariantMap properties{{QStringLiteral("info"), QVariant::fromValue(info)}};
    co_await ctx.get<Navigator>().push(dialog, properties, Navigator::Dialog);
}

UpdateDialogState::UpdateDialogState(QObject *parent)
    : QObject(parent)
{
}

void UpdateDialogState::setInfo(const UpdateInfo &info)
{
    if (info == m_info)
        return;
    m_info = info;
    Q_EMIT changed();
}

void UpdateDialogState::start()
{
    // run() sets m_downloading before it first suspends, so a second start() is ignored while one
    // is under way.
    if (!m_downloading)
        run();
}

void UpdateDialogState::cancel()
{
    if (m_cancel)
        m_cancel->cancel();
}

QCoro::Task<> UpdateDialogState::run()
{
    AppContext *ctx = AppContext::of(this);
    if (!ctx)
        co_return;
    QPointer<UpdateDialogState> self(this);
    m_downloading = true;
    m_error.clear();
    m_progress = 0;
    Q_EMIT changed();

    // A local, not a temporary inside co_await: GCC 12 destroys those twice.
    std::function<void(double)> onProgress = [self](double fraction) {
        // A report that arrives after a failure or a cancel must not move the progress again.
        if (self && self->m_downloading) {
            self->m_progress = fraction;
            Q_EMIT self->changed();
        }
    };
    const UpdateInfo info = m_info;
    // Shared: the download may outlive this dialog.
    const auto cancelToken = std::make_shared<DownloadCancel>();
    m_cancel = cancelToken;
    const std::optional<QString> failed =
        co_await ctx->get<UpdateService>().downloadAndInstall(info, std::move(onProgress), cancelToken.get());
    if (!self)
        co_return;
    m_cancel.reset();
    // On success m_downloading stays true, so start() cannot begin a second download while the
    // dialog closes.
    if (!failed) {
        Q_EMIT finished();
        co_return;
    }
    m_downloading = false;
    // A cancel is the user's own choice and leaves the error empty. The local cancelToken is still
    // valid here, as m_cancel gave up only its own share.
    m_error = cancelToken->cancelled() ? QString() : *failed;
    Q_EMIT changed();
}

UpdateCheckAction::UpdateCheckAction(QObject *parent)
    : QObject(parent)
{
}

void UpdateCheckAction::run()
{
    check();
}

QCoro::Task<> UpdateCheckAction::check()
{
    QPointer<AppContext> ctx = AppContext::of(this);
    if (!ctx)
        co_return;
    QPointer<UpdateCheckAction> self(this);
    m_running = true;
    Q_EMIT runningChanged();
    ctx->get<Snackbar>().show(QStringLiteral("Tekshirilmoqda..."));
    const std::optional<UpdateInfo> update = co_await ctx->get<UpdateService>().check();
    if (!self || !ctx)
        co_return;
    m_running = false;
    Q_EMIT runningChanged();
    if (!update) {
        ctx->get<Snackbar>().show(QStringLiteral("Siz eng so'nggi versiyadasiz"));
        co_return;
    }
    // Not awaited: the check ends here while the dialog stays open.
    showUpdateDialog(*ctx, *update);
}
