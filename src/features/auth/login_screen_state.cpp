/*
 * Sends the e-mail and password, and once an answer has asked for a second factor, sends them
 * again together with the code.
 */
#include "features/auth/login_screen_state.h"

#include "session/auth_controller.h"

#include <QPointer>

void LoginScreenState::setEmail(const QString &email)
{
    setInput(m_email, email);
}

void LoginScreenState::setPassword(const QString &password)
{
    setInput(m_password, password);
}

void LoginScreenState::setCode(const QString &code)
{
    setInput(m_code, code);
}

void LoginScreenState::submit()
{
    runSubmit();
}

QCoro::Task<> LoginScreenState::runSubmit()
{
    QPointer<LoginScreenState> self(this);
    begin();
    // The first attempt carries no code at all; in the second step even an empty one is sent.
    const std::optional<QString> code = m_twoFactorStep ? std::optional<QString>(m_code) : std::nullopt;
    const LoginResult r = co_await auth().login(QString(m_email), QString(m_password), code);
    if (!self)
        co_return;
    setBusy(false);
    if (r.twoFactor) {
        m_twoFactorStep = true;
        setMessage(QStringLiteral("Tasdiqlash kodini kiriting (2FA)."));
        Q_EMIT changed();
    } else if (!r.ok) {
        // Success shows nothing here: RootGateState follows the controller and switches the
        // screen.
        setMessage(r.errorText());
    }
}
