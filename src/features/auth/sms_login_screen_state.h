#pragma once

#include "features/auth/auth_form_state.h"

// Sign-in with a phone number and a code sent to it by SMS.
class SmsLoginScreenState : public SmsCodeFormState
{
    Q_OBJECT
    QML_ELEMENT
public:
    using SmsCodeFormState::SmsCodeFormState;
    ~SmsLoginScreenState() override { endAlive(); }

    Q_INVOKABLE void verify();

protected:
    QCoro::Task<SmsResult> requestCode(QString phone) override;

private:
    QCoro::Task<> runVerify();
};
