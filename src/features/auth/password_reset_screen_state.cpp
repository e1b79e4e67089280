/*
 * Asks for a reset code through the inherited SMS step, then sends phone, code and new password
 * together. Success closes the page, while a refusal keeps it open with the message.
 */
#include "features/auth/password_reset_screen_state.h"

#include "core/app_context.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "session/auth_controller.h"

#include <QPointer>

namespace {
// Compared with QString::size(), which counts UTF-16 units: "abc12" is refused, "abc123" is sent.
constexpr int kMinPasswordLength = 6;
}

QCoro::Task<SmsResult> PasswordResetScreenState::requestCode(QString phone)
{
    return auth().requestResetCode(phone);
}

void PasswordResetScreenState::setNewPassword(const QString &password)
{
    setInput(m_newPassword, password);
}

void PasswordResetScreenState::reset()
{
    // Counted as typed, blanks included; nothing is sent when too short.
    if (m_newPassword.size() < kMinPasswordLength) {
        setMessage(QStringLiteral("Yangi parol kamida 6 ta belgi"));
        return;
    }
    runReset();
}

QCoro::Task<> PasswordResetScreenState::runReset()
{
    QPointer<PasswordResetScreenState> self(this);
    begin();
    const SmsResult r = co_await auth().smsReset(phone(), code(), QString(m_newPassword));
    if (!self)
        co_return;
    setBusy(false);
    if (r.ok) {
        ctx().get<Snackbar>().show(QStringLiteral("Parol yangilandi — yangi parol bilan kiring"));
        // The notice is shown first, and nothing of this page is used after the pop, which may
        // remove it.
        ctx().get<Navigator>().pop();
        co_return;
    }
    setMessage(r.error.value_or(QString()));
}
