#pragma once

#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <chrono>

class AppContext;

// The main screen's background work for the signed-in user, from the moment
// the shell is shown until it goes: the chat heartbeat, the chat poller, the
// attendance service, choosing a retail point when none is selected, the
// periodic catalogue sync and one update check. Failures are swallowed.
class DorvexaShellState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    // One bit per tab shown at least once: a tab is made (and loads its data)
    // when first opened, then kept.
    Q_PROPERTY(int openedTabs READ openedTabs NOTIFY currentIndexChanged)
public:
    static constexpr std::chrono::seconds kHeartbeatInterval{30};
    static constexpr std::chrono::seconds kCatalogSyncInterval{600};
    static constexpr int kTabCount = 5;

    // Made by a page: the container comes from the page's engine.
    explicit DorvexaShellState(QObject *parent = nullptr);
    explicit DorvexaShellState(AppContext &ctx, QObject *parent = nullptr);
    ~DorvexaShellState() override;

    // start() runs the start sequence once; stop() ends the timers, the
    // poller and the attendance service. Work already sent finishes unseen.
    Q_INVOKABLE void stop();

    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    int openedTabs() const { return m_openedTabs; }
    bool opened(int index) const { return (m_openedTabs >> index) & 1; }

    // What the timers run on each tick.
    void heartbeatTick();
    void catalogSyncTick();

    const QTimer &heartbeatTimer() const { return m_heartbeat; }
    const QTimer &catalogSyncTimer() const { return m_catalogSync; }

Q_SIGNALS:
    void currentIndexChanged();

private:
    void started() override;
    QCoro::Task<> bootstrap();
    QCoro::Task<> syncCatalog();
    QCoro::Task<> checkUpdate();

    // Held apart from the base's: stop() runs from the destructor, when
    // the container may already be gone.
    QPointer<AppContext> m_ctx;
    QTimer m_heartbeat;
    QTimer m_catalogSync;
    int m_currentIndex = 0;
    int m_openedTabs = 1;
    bool m_started = false;
    bool m_stopped = false;
};
