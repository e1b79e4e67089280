#pragma once

#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <chrono>

// Whether the user's account is linked to the back office's Telegram bot,
// and linking or unlinking it. Read afresh each time the row is made.
class TelegramLinkState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool linked READ linked NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    // After the link is handed to the system, the state is read again.
    static constexpr std::chrono::milliseconds kRereadDelay{3000};

    using ScreenState::ScreenState;
    ~TelegramLinkState() override { endAlive(); }

    bool linked() const { return m_linked; }
    bool busy() const { return m_busy; }

    // Only web links over https and Telegram's own links are handed on.
    static bool openable(const QUrl &url);

    Q_INVOKABLE void load() { loadTask(); }
    Q_INVOKABLE void connectAccount() { connectTask(); }
    Q_INVOKABLE void disconnectAccount() { disconnectTask(); }

    QCoro::Task<> loadTask();
    QCoro::Task<> connectTask();
    QCoro::Task<> disconnectTask();

    // For tests: a shorter wait before the re-read.
    std::chrono::milliseconds rereadDelay = kRereadDelay;

Q_SIGNALS:
    void changed();

protected:
    void started() override { load(); }

private:
    void setBusy(bool on);

    bool m_linked = false;
    bool m_busy = false;
};
