#pragma once

#include "features/auth/auth_form_state.h"

// The e-mail and password form, with a second step for a second-factor code
// when the server asks for one.
class LoginScreenState : public AuthFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(bool twoFactorStep READ twoFactorStep NOTIFY changed)
public:
    using AuthFormState::AuthFormState;
    ~LoginScreenState() override { endAlive(); }

    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool twoFactorStep() const { return m_twoFactorStep; }

    // Sends the inputs as typed; the server's answer decides.
    Q_INVOKABLE void submit();

private:
    QCoro::Task<> runSubmit();

    QString m_email;
    QString m_password;
    QString m_code;
    bool m_twoFactorStep = false;
};
