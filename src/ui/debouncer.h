#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <functional>

// Runs an action once, `interval` ms after the last of a burst of calls:
// every call() restarts the wait. Search fields wait 300 or 350 ms.
// From QML: `Debouncer { interval: 300; onTriggered: ... }`.
class Debouncer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool pending READ isPending NOTIFY pendingChanged)
public:
    static constexpr int kSearchMs = 300;

    explicit Debouncer(QObject *parent = nullptr);
    // `action` runs on every trigger, before triggered() is emitted.
    Debouncer(int intervalMs, std::function<void()> action, QObject *parent = nullptr);

    int interval() const { return m_timer.interval(); }
    void setInterval(int ms);
    bool isPending() const { return m_timer.isActive(); }

    // (Re)starts the wait.
    Q_INVOKABLE void call();
    // Forgets a waiting call.
    Q_INVOKABLE void cancel();
    // Runs a waiting call now (Enter in a search field); nothing when none waits.
    Q_INVOKABLE void flush();

Q_SIGNALS:
    void triggered();
    void intervalChanged();
    void pendingChanged();

private:
    void fire();

    QTimer m_timer;
    std::function<void()> m_action;
};
