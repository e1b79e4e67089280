#pragma once

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <chrono>

class AppContext;

// The background poll of the chat: the unread count, a revoked device and
// incoming calls. Made once and kept for the process; the main shell starts
// it and stops it. The count lives in ChatUnread; a growing count plays the
// alert sound and says so in the snack bar; two "revoked" answers in a row
// sign the user out. A poll that failed changes nothing: a blip neither
// drops the badge nor announces the whole count again afterwards.
class ChatPoller : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kInterval{3};
    static constexpr int kNoticeMs = 2000;
    static constexpr int kRevokedToSignOut = 2;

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

private:
    void notifyNewMessage(qint64 count);

    AppContext &m_ctx;
    QTimer m_timer;
    // Set while an incoming call rings; the ringing itself comes with calls.
    bool m_ringing = false;
    qint64 m_lastUnread = 0;
    int m_revokedStrikes = 0;
    int m_inFlight = 0;
};
