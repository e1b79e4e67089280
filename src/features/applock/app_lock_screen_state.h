#pragma once

#include "ui/screen_state.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QString>

// The PIN keypad's state: the digits typed (never shown), the wrong-PIN
// flag and whether the biometric attempt has been made. A new one is made
// each time the lock screen appears. Nothing is read first: never loading.
class AppLockScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int typed READ typed NOTIFY changed)
    Q_PROPERTY(bool wrongPin READ wrongPin NOTIFY changed)
public:
    static constexpr int kMaxDigits = 6;
    static constexpr auto kBiometricReason = "Ilovani ochish";

    explicit AppLockScreenState(QObject *parent = nullptr);
    explicit AppLockScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~AppLockScreenState() override { endAlive(); }

    int typed() const { return int(m_digits.size()); }
    bool wrongPin() const { return m_wrongPin; }

    Q_INVOKABLE void digit(int value);
    Q_INVOKABLE void backspace();
    // Made once by the screen itself; the fingerprint key asks again.
    Q_INVOKABLE void tryBiometric();
    Q_INVOKABLE void retryBiometric();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> verify(QString digits);
    QCoro::Task<> biometric();

    QString m_digits;
    bool m_wrongPin = false;
    bool m_biometricTried = false;
};
