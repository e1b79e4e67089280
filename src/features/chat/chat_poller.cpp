#include "features/chat/chat_poller.h"

#include "backoffice/chat_repository.h"
#include "core/app_context.h"
#include "core/snackbar.h"
#include "platform/system_sound.h"
#include "session/auth_controller.h"
#include "session/chat_unread.h"

#include <QPointer>
#include <algorithm>
#include <limits>

ChatPoller::ChatPoller(AppContext &ctx)
    : m_ctx(ctx)
{
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void ChatPoller::start()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void ChatPoller::stop()
{
    m_timer.stop();
    m_ringing = false;
}

QString ChatPoller::noticeText(qint64 count)
{
    return QStringLiteral("💬 %1 ta yangi xabar").arg(count);
}

QCoro::Task<> ChatPoller::tick()
{
    const QPointer<ChatPoller> alive(this);
    ++m_inFlight;
    const std::optional<ChatPoll> answer = co_await m_ctx.get<ChatRepository>().poll();
    if (!alive)
        co_return;
    --m_inFlight;
    if (!answer)
        co_return;
    if (answer->deviceRevoked) {
        // Nothing else of a revoked answer counts: not the count, not a call.
        if (++m_revokedStrikes >= kRevokedToSignOut) {
            stop();
            try {
                co_await m_ctx.get<AuthController>().logout();
            } catch (const std::exception &) {
                // The store did not answer; the sign-in gate shows what it can.
            }
        }
        co_return;
    }
    m_revokedStrikes = 0;
    const qint64 unread = answer->unread;
    m_ctx.get<ChatUnread>().setCount(int(std::clamp<qint64>(unread, 0, std::numeric_limits<int>::max())));
    if (m_lastUnread < unread && !m_ringing)
        notifyNewMessage(unread - m_lastUnread);
    m_lastUnread = unread;
}

void ChatPoller::notifyNewMessage(qint64 count)
{
    m_ctx.get<SystemSound>().playAlert();
    m_ctx.get<Snackbar>().show(noticeText(count), kNoticeMs);
}
