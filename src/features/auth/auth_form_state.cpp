/*
 * Runs the shared cycle of the sign-in forms: begin() marks the form busy and clears the old
 * message, a request is awaited, then busy ends and an error may be shown. The fields share one
 * changed signal, so any edit makes the view read them all again.
 */
#include "features/auth/auth_form_state.h"

#include "core/app_context.h"
#include "session/auth_controller.h"

#include <QPointer>

AuthFormState::AuthFormState(QObject *parent)
    : ScreenState(parent)
{
    setLoading(false);
}

AuthFormState::AuthFormState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
{
    setLoading(false);
}

AuthController &AuthFormState::auth() const
{
    return ctx().get<AuthController>();
}

void AuthFormState::begin()
{
    m_busy = true;
    m_message.clear();
    Q_EMIT changed();
}

void AuthFormState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

void AuthFormState::setMessage(const QString &message)
{
    setInput(m_message, message);
}

void AuthFormState::setInput(QString &field, const QString &value)
{
    // An equal value is not signalled, which stops a two-way binding from looping.
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void SmsCodeFormState::setPhone(const QString &phone)
{
    setInput(m_phone, phone);
}

void SmsCodeFormState::setCode(const QString &code)
{
    setInput(m_code, code);
}

void SmsCodeFormState::sendCode()
{
    runSendCode();
}

QCoro::Task<> SmsCodeFormState::runSendCode()
{
    // The form can be destroyed while the request runs; self is then null and no member may be
    // touched.
    QPointer<SmsCodeFormState> self(this);
    begin();
    const SmsResult r = co_await requestCode(QString(m_phone));
    if (!self)
        co_return;
    setBusy(false);
    // A failed resend keeps the code field: codeSent only ever turns on.
    if (r.ok) {
        m_codeSent = true;
        Q_EMIT changed();
    } else {
        setMessage(r.error.value_or(QString()));
    }
}
