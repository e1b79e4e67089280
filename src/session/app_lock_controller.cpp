/*
 * Keeps the state of a PIN lock in memory and mirrors it in the secure store. The constructor
 * starts an asynchronous load; lock(), unlock(), setEnabled() and a successful load replace the
 * state through publish(). The load and setEnabled() share m_generation, so a slow read cannot
 * overwrite a newer switch. verifyPin() only compares and changes no state, so unlocking is a
 * separate call.
 */
#include "session/app_lock_controller.h"

#include "core/app_context.h"
#include "core/secure_store.h"

#include <QPointer>

AppLockController::AppLockController(AppContext &ctx)
    : m_ctx(ctx)
{
    load();
}

AppLockController *AppLockController::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *ctx = AppContext::fromEngine(engine);
    if (!ctx)
        return nullptr;
    AppLockController *self = &ctx->get<AppLockController>();
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}

QCoro::Task<> AppLockController::load()
{
    QPointer<AppLockController> self(this);
    // Taken before the first wait: 0 here against 1 after the reads means setEnabled() ran
    // meanwhile and the values read are out of date.
    const int generation = m_generation;
    bool flag = false;
    QString pin;
    bool failed = false;
    try {
        flag = co_await m_ctx.secureStore().readFlag(QString::fromLatin1(kFlagKey));
        if (self)
            pin = co_await m_ctx.secureStore().readString(QString::fromLatin1(kPinKey));
    } catch (const SecureStoreError &e) {
        qWarning("App lock settings unreadable: %s", e.what());
        failed = true;
    }
    if (!self)
        co_return;
    // Cleared ahead of both exits, since covered() would otherwise stay true after a failed read.
    m_reading = false;
    if (failed || generation != m_generation) {
        // Unreadable: the lock stays off. Switched meanwhile: that state stands.
        Q_EMIT changed();
        co_return;
    }
    const bool enabled = flag && !pin.isEmpty();
    // A stored lock starts out locked, so `enabled` fills both members.
    publish({enabled, enabled, true});
}

void AppLockController::publish(AppLockState next)
{
    m_state = next;
    Q_EMIT changed();
}

void AppLockController::lock()
{
    if (m_state.enabled && !m_state.locked)
        publish(m_state.copyWith(true));
}

AppLockState AppLockController::unlock()
{
    publish(m_state.copyWith(false));
    return m_state;
}

QCoro::Task<bool> AppLockController::setEnabled(bool on, QString pin)
{
    if (on && pin.size() < kMinPin)
        co_return false;
    ++m_generation;
    QPointer<AppLockController> self(this);
    SecureStore &store = m_ctx.secureStore();
    if (on) {
        // The PIN goes in before the flag, and the flag goes out before the PIN: load() needs
        // both, so stopping halfway through either switch from a settled state reads as off.
        co_await store.writeString(QString::fromLatin1(kPinKey), pin);
        if (!self)
            co_return false;
        co_await store.writeFlag(QString::fromLatin1(kFlagKey), true);
    } else {
        co_await store.writeFlag(QString::fromLatin1(kFlagKey), false);
        if (!self)
            co_return false;
        co_await store.writeString(QString::fromLatin1(kPinKey), QString());
    }
    if (!self)
        co_return false;
    publish({on, false, true});
    co_return true;
}

QCoro::Task<bool> AppLockController::verifyPin(QString pin)
{
    try {
        const QString stored = co_await m_ctx.secureStore().readString(QString::fromLatin1(kPinKey));
        // With no PIN stored nothing matches, not even an empty entry.
        co_return !stored.isEmpty() && stored == pin;
    } catch (const SecureStoreError &) {
        co_return false;
    }
}
