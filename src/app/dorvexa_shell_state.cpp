/*
 * Runs the shell's background work and keeps track of its tabs. Both constructors only set up the
 * timers; started() stores the container and sets everything going, and stop() ends it for good,
 * as nothing clears m_stopped. The coroutines are started without being awaited and may resume
 * after stop() or after the object is gone, so bootstrap() and checkUpdate() test alive, m_stopped
 * and the container after their waits before going on.
 */
#include "app/dorvexa_shell_state.h"

#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "core/app_context.h"
#include "core/update_dialog.h"
#include "core/update_service.h"
#include "device/device_repository.h"
#include "features/attendance/geo_attendance_service.h"
#include "features/chat/chat_poller.h"

DorvexaShellState::DorvexaShellState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
{
    m_heartbeat.setInterval(kHeartbeatInterval);
    m_catalogSync.setInterval(kCatalogSyncInterval);
    connect(&m_heartbeat, &QTimer::timeout, this, &DorvexaShellState::heartbeatTick);
    connect(&m_catalogSync, &QTimer::timeout, this, &DorvexaShellState::catalogSyncTick);
}

DorvexaShellState::DorvexaShellState(QObject *parent)
    : ScreenState(parent)
{
    m_heartbeat.setInterval(kHeartbeatInterval);
    m_catalogSync.setInterval(kCatalogSyncInterval);
    connect(&m_heartbeat, &QTimer::timeout, this, &DorvexaShellState::heartbeatTick);
    connect(&m_catalogSync, &QTimer::timeout, this, &DorvexaShellState::catalogSyncTick);
}

// Lets go of the alive token first, so that a coroutine resumed later sees the shell is gone, then
// stops whatever still runs.
DorvexaShellState::~DorvexaShellState()
{
    endAlive();
    stop();
}

void DorvexaShellState::started()
{
    // Null until now, which keeps heartbeatTick() and syncCatalog() idle before the start.
    m_ctx = &ctx();
    m_started = true;
    // In this order; none of them is awaited.
    heartbeatTick();
    // A QTimer first fires after a full interval, hence the direct tick above; the catalogue's
    // first sync likewise comes from bootstrap(), not its timer.
    m_heartbeat.start();
    m_ctx->get<ChatPoller>().start();
    m_ctx->get<GeoAttendanceService>().start();
    bootstrap();
    m_catalogSync.start();
    checkUpdate();
}

void DorvexaShellState::stop()
{
    // Makes a second call do nothing, such as the destructor's after the page has already called
    // stop().
    if (!m_started || m_stopped)
        return;
    m_stopped = true;
    m_heartbeat.stop();
    m_catalogSync.stop();
    if (m_ctx) {
        m_ctx->get<ChatPoller>().stop();
        m_ctx->get<GeoAttendanceService>().stop();
    }
}

void DorvexaShellState::setCurrentIndex(int index)
{
    if (index < 0 || index >= kTabCount || index == m_currentIndex)
        return;
    m_currentIndex = index;
    // Bits are only added. From the initial 1 (tab 0), opening tab 2 gives 1 | 4 = 5, and going
    // back to tab 0 leaves 5.
    m_openedTabs |= 1 << index;
    Q_EMIT currentIndexChanged();
}

void DorvexaShellState::heartbeatTick()
{
    if (m_ctx && !m_stopped)
        m_ctx->get<DeviceRepository>().heartbeat();
}

void DorvexaShellState::catalogSyncTick()
{
    if (!m_stopped)
        syncCatalog();
}

QCoro::Task<> DorvexaShellState::bootstrap()
{
    // Held in the coroutine's frame, which can outlive this object; it is tested first because
    // m_stopped and m_ctx are members.
    const auto alive = this->alive();
    try {
        // The saved point is restored in the background; deciding before it
        // is known would replace the user's choice with the first point.
        const PosSession restored = co_await m_ctx->get<PosSessionController>().settled();
        if (!alive || m_stopped || !m_ctx)
            co_return;
        // A restored point is checked too: one the server no longer lists
        // is cleared, and the first listed point takes its place.
        const QList<RetailPoint> points = co_await CatalogSync::of(*m_ctx).syncPoints();
        if (!alive || m_stopped || !m_ctx)
            co_return;
        const bool stillListed = std::any_of(
            points.cbegin(), points.cend(), [&](const RetailPoint &p) { return p.id == restored.pointId(); });
        // An empty list clears a restored point too, and the shell then ends up with none
        // selected.
        if (restored.hasPoint() && !stillListed) {
            co_await m_ctx->get<PosSessionController>().changePoint();
            if (!alive || m_stopped || !m_ctx)
                co_return;
        }
        // Asked again rather than taken from restored, since the session may have changed during
        // the waits.
        if (!m_ctx->get<PosSessionController>().session().hasPoint()) {
            if (points.isEmpty())
                co_return;
            co_await m_ctx->get<PosSessionController>().selectPoint(points.first());
            if (!alive || m_stopped || !m_ctx)
                co_return;
        }
        co_await syncCatalog();
    } catch (const std::exception &) {
        // A store, database or network fault: the next shell tries again.
    }
}

QCoro::Task<> DorvexaShellState::syncCatalog()
{
    if (!m_ctx)
        co_return;
    try {
        const PosSession session = m_ctx->get<PosSessionController>().session();
        if (session.hasPoint())
            co_await CatalogSync::of(*m_ctx).syncCatalog(session.pointId());
    } catch (const std::exception &) {
        // Tried again at the next tick.
    }
}

QCoro::Task<> DorvexaShellState::checkUpdate()
{
    const auto alive = this->alive();
    // A local guarded pointer, as the container may go while the check is under way.
    QPointer<AppContext> ctx = m_ctx;
    const std::optional<UpdateInfo> update = co_await ctx->get<UpdateService>().check();
    if (!alive || m_stopped || !ctx || !update)
        co_return;
    showUpdateDialog(*ctx, *update);
}
