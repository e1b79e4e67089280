#include "features/chat/chat_poller.h"

ChatPoller::ChatPoller(AppContext &ctx)
    : m_ctx(ctx)
{
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, &ChatPoller::poll);
}

void ChatPoller::start()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void ChatPoller::stop()
{
    m_timer.stop();
}

void ChatPoller::poll()
{
    // Unread counts, revoked devices and incoming calls arrive with the chat.
}
