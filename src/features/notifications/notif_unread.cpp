/*
 * Keeps one unread count current by asking the server for the notification list and signalling a
 * change only when the number differs.
 */
#include "features/notifications/notif_unread.h"

#include "backoffice/task_endpoints.h"
#include "core/app_context.h"

NotifUnread::NotifUnread(AppContext &ctx)
    : m_ctx(ctx)
{
    load();
}

NotifUnread::~NotifUnread()
{
    m_alive.end();
}

QCoro::Task<> NotifUnread::load()
{
    const auto alive = m_alive.watch();
    const auto ticket = m_reads.begin();
    ++m_reading;
    const std::optional<NotificationList> list = co_await TaskEndpoints::of(m_ctx).notifications();
    if (!alive)
        co_return;
    // Comes before the ticket check, so a superseded read still lowers the counter it raised.
    --m_reading;
    // A failed read keeps the count shown: it is not zero.
    if (!m_reads.accept(ticket) || !list)
        co_return;
    if (list->unread != m_count) {
        m_count = list->unread;
        Q_EMIT changed();
    }
}
