#include "features/auth/sms_login_screen_state.h"

#include "core/app_context.h"
#include "core/navigator.h"
#include "session/auth_controller.h"

#include <QPointer>

QCoro::Task<SmsResult> SmsLoginScreenState::requestCode(QString phone)
{
    return auth().requestSmsCode(phone);
}

void SmsLoginScreenState::verify()
{
    runVerify();
}

QCoro::Task<> SmsLoginScreenState::runVerify()
{
    QPointer<SmsLoginScreenState> self(this);
    begin();
    const LoginResult r = co_await auth().smsLogin(phone(), code());
    if (!self)
        co_return;
    if (r.ok) {
        // The root gate under the pushed pages now shows the shell; busy stays
        // set because this page is leaving.
        ctx().get<Navigator>().popToFirst();
        co_return;
    }
    setBusy(false);
    setMessage(r.errorText());
}
