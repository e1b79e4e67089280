/*
 * Collects PIN digits and unlocks the controller once a PIN check or the biometric prompt
 * succeeds. Each accepted digit from the minimum length on starts its own verify() with a copy of
 * the entry, so typing can go on during a check. Both coroutines take an alive token first and
 * test it after a wait, before touching members.
 */
#include "features/applock/app_lock_screen_state.h"

#include "core/app_context.h"
#include "platform/biometrics.h"
#include "session/app_lock_controller.h"

#include <QPointer>

AppLockScreenState::AppLockScreenState(QObject *parent)
    : ScreenState(parent)
{
    setLoading(false);
}

AppLockScreenState::AppLockScreenState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
{
    setLoading(false);
}

void AppLockScreenState::digit(int value)
{
    // A full entry takes no more digits until a failed check empties it or backspace shortens it.
    if (value < 0 || value > 9 || m_digits.size() >= kMaxDigits)
        return;
    m_digits += QChar(u'0' + value);
    m_wrongPin = false;
    Q_EMIT changed();
    // A PIN may be 4 to 6 digits: from the fourth on, every digit is a try,
    // and only a full six-digit entry counts as wrong.
    if (m_digits.size() >= AppLockController::kMinPin)
        verify(m_digits);
}

void AppLockScreenState::backspace()
{
    if (m_digits.isEmpty())
        return;
    m_digits.chop(1);
    Q_EMIT changed();
}

QCoro::Task<> AppLockScreenState::verify(QString digits)
{
    const auto alive = this->alive();
    const bool ok = co_await ctx().get<AppLockController>().verifyPin(digits);
    if (!alive)
        co_return;
    if (ok) {
        ctx().get<AppLockController>().unlock();
    } else if (digits.size() == kMaxDigits) {
        // Stays set until the next digit is typed; backspace does nothing on the emptied entry.
        m_wrongPin = true;
        m_digits.clear();
        Q_EMIT changed();
    }
}

void AppLockScreenState::tryBiometric()
{
    if (m_biometricTried)
        return;
    // Set before the prompt opens, so a second call during it or after a refusal does nothing;
    // only retryBiometric() clears it.
    m_biometricTried = true;
    biometric();
}

void AppLockScreenState::retryBiometric()
{
    m_biometricTried = false;
    tryBiometric();
}

QCoro::Task<> AppLockScreenState::biometric()
{
    const auto alive = this->alive();
    bool ok = false;
    try {
        QPointer<Biometrics> bio(&ctx().get<Biometrics>());
        const bool supported = co_await bio->isSupported();
        // The service may be destroyed during the wait as well as this object, so both are tested
        // before the next call.
        if (!alive || !bio || !supported)
            co_return;
        ok = co_await bio->authenticate(QString::fromLatin1(kBiometricReason));
    } catch (...) {
        // A refusal, a cancellation or a platform error leaves the keypad.
        co_return;
    }
    if (!alive || !ok)
        co_return;
    ctx().get<AppLockController>().unlock();
}
