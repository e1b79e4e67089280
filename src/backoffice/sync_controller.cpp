/*
 * Sends the queued sales on each timer tick and then recounts them, signalling only a changed
 * count.
 */
#include "backoffice/sync_controller.h"

#include "backoffice/pending_sales.h"
#include "core/app_context.h"

#include <QPointer>

SyncController::SyncController(AppContext &ctx)
    : m_ctx(ctx)
{
    m_timer.setInterval(kPeriod);
    connect(&m_timer, &QTimer::timeout, this, [this] { syncNow(); });
    m_timer.start();
    refresh();
}

QCoro::Task<int> SyncController::syncNow()
{
    if (m_sending)
        co_return 0;
    QPointer<SyncController> self(this);
    m_sending = true;
    int sent = 0;
    try {
        sent = co_await PendingSales::of(m_ctx).pushPending(m_accepted);
    } catch (const std::exception &) {
        // Refused, unreadable or unwritable: the rows stay for the next tick.
    }
    // The controller may be destroyed during the wait, so no member is touched before this check.
    if (!self)
        co_return sent;
    // A caught failure gets here too; a flag left true would make each later tick return 0.
    m_sending = false;
    co_await refresh();
    co_return sent;
}

QCoro::Task<> SyncController::refresh()
{
    QPointer<SyncController> self(this);
    int n = 0;
    try {
        n = co_await PendingSales::of(m_ctx).pendingCount();
    } catch (const std::exception &) {
        co_return; // the count keeps its last value
    }
    if (!self || n == m_count)
        co_return;
    m_count = n;
    Q_EMIT countChanged();
}
