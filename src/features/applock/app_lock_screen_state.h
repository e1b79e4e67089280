#pragma once

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// The PIN keypad's state: the digits typed (never shown), the wrong-PIN
// flag and whether the biometric attempt has been made. A new one is made
// each time the lock screen appears.
class AppLockScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int typed READ typed NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)
public:
    static constexpr int kMaxDigits = 6;
    static constexpr auto kBiometricReason = "Ilovani ochish";

    explicit AppLockScreenState(QObject *parent = nullptr);

    int typed() const { return int(m_digits.size()); }
    bool error() const { return m_error; }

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
    bool m_error = false;
    bool m_biometricTried = false;
};
