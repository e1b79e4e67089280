#pragma once

#include "features/auth/auth_form_state.h"

// Sets a new password with a phone number and a code sent to it by SMS; the
// user signs in with it afterwards.
class PasswordResetScreenState : public SmsCodeFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY changed)
public:
    using SmsCodeFormState::SmsCodeFormState;
    ~PasswordResetScreenState() override { endAlive(); }

    QString newPassword() const { return m_newPassword; }
    void setNewPassword(const QString &password);

    Q_INVOKABLE void reset();

protected:
    QCoro::Task<SmsResult> requestCode(QString phone) override;

private:
    QCoro::Task<> runReset();

    QString m_newPassword;
};
