#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class AppContext;

// The background poll of the chat: unread counts, revoked devices and
// incoming calls. Made once and kept for the process; the main shell starts
// it and stops it.
class ChatPoller : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kInterval{3};

    explicit ChatPoller(AppContext &ctx);

    // Starts polling every kInterval unless it runs already.
    void start();
    // Cancels the poll timer and stops any ringing of an incoming call.
    void stop();
    bool running() const { return m_timer.isActive(); }

    // One poll.
    void poll();

private:
    AppContext &m_ctx;
    QTimer m_timer;
};
