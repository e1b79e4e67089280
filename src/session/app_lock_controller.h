#pragma once

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

class AppContext;

struct AppLockState
{
    bool enabled = false; // a PIN lock is set
    bool locked = false;  // the PIN screen is shown now
    bool loaded = false;  // the stored settings have been read

    AppLockState copyWith(bool locked) const { return {enabled, locked, loaded}; }
    bool operator==(const AppLockState &) const = default;
};

// The device's PIN lock, shared by every account. The PIN is kept in the
// secure store as typed; a lock counts as enabled only with a PIN stored.
class AppLockController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppLock)
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool covered READ covered NOTIFY changed)
public:
    static constexpr auto kFlagKey = "appLock";
    static constexpr auto kPinKey = "appLockPin";
    static constexpr int kMinPin = 4;

    explicit AppLockController(AppContext &ctx);
    static AppLockController *create(QQmlEngine *, QJSEngine *);

    AppLockState state() const { return m_state; }
    bool enabled() const { return m_state.enabled; }
    bool locked() const { return m_state.locked; }
    bool loaded() const { return m_state.loaded; }
    // The window's content stays hidden while locked and, so that a locked
    // app never shows it, until the stored settings have been read.
    bool covered() const { return m_reading || m_state.locked; }

    void lock();
    AppLockState unlock();
    // Switching on needs a PIN of at least 4 characters; store faults reach
    // the caller after the writes already made.
    QCoro::Task<bool> setEnabled(bool on, QString pin = {});
    QCoro::Task<bool> verifyPin(QString pin);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> load();
    void publish(AppLockState next);

    AppContext &m_ctx;
    AppLockState m_state;
    bool m_reading = true;
    int m_generation = 0; // a setEnabled during loading wins over what was read
};
