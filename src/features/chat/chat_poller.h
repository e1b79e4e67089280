#pragma once

#include "backoffice/records/chat_records.h"
#include "features/chat/ring_loop.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <chrono>

class AppContext;

// The background poll of the chat: the unread count, a revoked device and
// incoming calls. Made once and kept for the process; the main shell starts
// it and stops it. The count lives in ChatUnread; a growing count plays the
// alert sound and says so in the snack bar; two "revoked" answers in a row
// sign the user out. A poll that failed changes nothing: a blip neither
// drops the badge nor announces the whole count again afterwards.
// A new incoming call rings once: its dialog (a route of the calls area)
// opens over the window, with the ring loop and the alert, for at most
// kRingFor; a call that comes while another rings waits for a later poll.
class ChatPoller : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kInterval{3};
    static constexpr int kNoticeMs = 2000;
    static constexpr int kRevokedToSignOut = 2;
    static constexpr std::chrono::seconds kRingFor{30};

    explicit ChatPoller(AppContext &ctx);

    // Starts polling every kInterval unless it runs already; the first poll
    // comes one interval after the start.
    void start();
    // Cancels the poll timer and stops any ringing of an incoming call.
    void stop();
    bool running() const { return m_timer.isActive(); }

    // One poll cycle; cycles are not serialised, each applies its answer
    // when it arrives.
    QCoro::Task<> tick();

    // Polls still waiting for their answer: what takes the container down
    // waits for none, so no poll is left suspended.
    int pollsInFlight() const { return m_inFlight; }

    int lastUnread() const { return m_lastUnread; }
    int revokedStrikes() const { return m_revokedStrikes; }

    // "💬 " + n + " ta yangi xabar".
    static QString noticeText(qint64 count);

    bool ringing() const { return m_ringing; }
    // Calls that have rung (or could not, without a window); never emptied.
    const QSet<QString> &seenCalls() const { return m_seenCalls; }
    const RingLoop &ringLoop() const { return m_ringLoop; }
    bool ringTimerActive() const { return m_ringTimeout.isActive(); }
    // The ringing dialog's time is up: closes the top route while it rings.
    void ringTimedOut();

    // What the ringing dialog is opened with.
    static QVariantMap ringingArguments(const IncomingCall &call);

private:
    void notifyNewMessage(qint64 count);
    QCoro::Task<> showRinging(IncomingCall call);
    void stopRing();

    AppContext &m_ctx;
    QTimer m_timer;
    QTimer m_ringTimeout;
    RingLoop m_ringLoop;
    QSet<QString> m_seenCalls;
    // The only guard of the dialog: one call rings at a time.
    bool m_ringing = false;
    qint64 m_lastUnread = 0;
    int m_revokedStrikes = 0;
    int m_inFlight = 0;
};
