/*
 * A timer drives tick(), which waits for one poll and applies its answer in order: revoked
 * strikes, unread count, then an incoming call. A call goes on to showRinging(), which keeps
 * m_ringing up while its dialog's route is open; the flag mutes new-message notices and holds back
 * other calls. Both coroutines can outlast the poller, so they check a QPointer to it after
 * waiting and before touching a member.
 */
#include "features/chat/chat_poller.h"

#include "backoffice/chat_repository.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/open_route.h"
#include "core/snackbar.h"
#include "platform/system_sound.h"
#include "session/auth_controller.h"
#include "session/chat_unread.h"

#include <QPointer>
#include <algorithm>
#include <limits>

ChatPoller::ChatPoller(AppContext &ctx)
    : m_ctx(ctx)
    , m_ringLoop(ctx)
{
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    m_ringTimeout.setSingleShot(true);
    m_ringTimeout.setInterval(kRingFor);
    connect(&m_ringTimeout, &QTimer::timeout, this, &ChatPoller::ringTimedOut);
}

void ChatPoller::start()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void ChatPoller::stop()
{
    m_timer.stop();
    stopRing();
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
    // Lowered before the answer is looked at, so a failed poll is counted off too.
    --m_inFlight;
    if (!answer)
        co_return;
    // The first revoked answer makes the strikes 1 and changes nothing else; the second makes them
    // 2, stops the polling and logs out. A failed poll in between returned above, so it does not
    // reset the strikes.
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
    // Going from 3 to 5 announces 2; an equal or smaller count announces nothing. Growth during a
    // ring is still recorded below, so it is not announced afterwards.
    if (m_lastUnread < unread && !m_ringing)
        notifyNewMessage(unread - m_lastUnread);
    m_lastUnread = unread;
    if (answer->call && !m_ringing && !m_seenCalls.contains(answer->call->messageId)) {
        // Marked before the dialog opens, so the polls that follow do not ring the same call
        // again. A call skipped because another one rings is not marked.
        m_seenCalls.insert(answer->call->messageId);
        showRinging(*answer->call);
    }
}

QVariantMap ChatPoller::ringingArguments(const IncomingCall &call)
{
    return {{QStringLiteral("messageId"), call.messageId},   {QStringLiteral("channelId"), call.channelId},
            {QStringLiteral("callerName"), call.callerName}, {QStringLiteral("title"), call.title},
            {QStringLiteral("callId"), call.callId},         {QStringLiteral("isGroup"), call.isGroup}};
}

QCoro::Task<> ChatPoller::showRinging(IncomingCall call)
{
    Navigator &navigator = m_ctx.get<Navigator>();
    // Without a window the call stays seen and never rings.
    if (!navigator.hosted())
        co_return;
    const QPointer<ChatPoller> alive(this);
    m_ringing = true;
    m_ringLoop.start();
    m_ctx.get<SystemSound>().playAlert();
    m_ringTimeout.start();
    QVariantMap args = ringingArguments(call);
    co_await openRoute<bool>(navigator, Routes::RingingDialog, std::move(args), Navigator::Dialog);
    if (!alive)
        co_return;
    m_ringTimeout.stop();
    stopRing();
}

void ChatPoller::ringTimedOut()
{
    // Nothing goes to the caller: its page gives up by itself.
    Navigator &navigator = m_ctx.get<Navigator>();
    if (m_ringing && navigator.canPop())
        navigator.pop();
}

void ChatPoller::stopRing()
{
    m_ringLoop.stop();
    m_ringing = false;
}

void ChatPoller::notifyNewMessage(qint64 count)
{
    m_ctx.get<SystemSound>().playAlert();
    m_ctx.get<Snackbar>().show(noticeText(count), kNoticeMs);
}
