#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QUrl>
#include <chrono>

class AppContext;

// Whether the user's account is linked to the back office's Telegram bot,
// and linking or unlinking it. Read afresh each time the row is made.
class TelegramLinkState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool linked READ linked NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    // After the link is handed to the system, the state is read again.
    static constexpr std::chrono::milliseconds kRereadDelay{3000};

    explicit TelegramLinkState(QObject *parent = nullptr);
    explicit TelegramLinkState(AppContext &ctx, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override { load(); }

    bool loading() const { return m_loading; }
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

private:
    void setBusy(bool on);

    QPointer<AppContext> m_ctx;
    bool m_loading = true;
    bool m_linked = false;
    bool m_busy = false;
};
