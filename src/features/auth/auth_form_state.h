#pragma once

#include "session/auth_records.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QString>
#include <QtQmlIntegration>

class AuthController;

// What every sign-in form shares: a busy flag while a request runs and one
// red message line under the fields. Nothing is read first: never loading.
class AuthFormState : public ScreenState
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
public:
    explicit AuthFormState(QObject *parent = nullptr);
    explicit AuthFormState(AppContext &ctx, QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    QString message() const { return m_message; }

Q_SIGNALS:
    void changed();

protected:
    AuthController &auth() const;
    // Busy, and the message cleared.
    void begin();
    void setBusy(bool busy);
    void setMessage(const QString &message);
    // Stores an input and tells the view.
    void setInput(QString &field, const QString &value);

private:
    bool m_busy = false;
    QString m_message;
};

// The two-step SMS forms: a phone number, then a code sent to it.
class SmsCodeFormState : public AuthFormState
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY changed)
public:
    using AuthFormState::AuthFormState;

    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool codeSent() const { return m_codeSent; }

    Q_INVOKABLE void sendCode();

protected:
    virtual QCoro::Task<SmsResult> requestCode(QString phone) = 0;

private:
    QCoro::Task<> runSendCode();

    QString m_phone = QStringLiteral("+998 ");
    QString m_code;
    bool m_codeSent = false;
};
