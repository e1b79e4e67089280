#pragma once

#include "session/auth_records.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>

class AppContext;

// Owns who is signed in on this device: restores the saved sign-in at start,
// signs in by password, second-factor code or SMS, resets a password by SMS
// and keeps every account that signed in here for switching without a
// password. Sign-in operations never throw: they return their result records.
class AuthController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Auth)
    QML_SINGLETON
    Q_PROPERTY(AuthState state READ state NOTIFY changed)
    // What the sign-in screen says about the secure store: it was started
    // afresh, or it does not answer. Empty once a sign-in went through.
    Q_PROPERTY(QString storeNotice READ storeNotice NOTIFY changed)
public:
    // What to do when the credential store is locked or does not answer,
    // after its text.
    static inline const QString kStoreHint =
        QStringLiteral("Kompyuterning parollar omborini (keyring) qulfdan chiqaring: tizim so'rasa, "
                       "uning parolini kiriting. So'ng qayta urinib ko'ring.");
    // What follows when the computer has no credential store: there is
    // nothing to unlock, and nothing is kept without one.
    static inline const QString kNoStoreHint =
        QStringLiteral("DORVEXA usiz hech narsani saqlamaydi, shuning uchun kirib bo'lmaydi.");
    static inline const QString kStoreReset =
        QStringLiteral("Saqlangan ma'lumotlarni ochish kaliti topilmadi, ular chetga olib qo'yildi. "
                       "Saqlangan hisoblarga qaytadan kiring.");

    explicit AuthController(AppContext &ctx);

    static AuthController *create(QQmlEngine *, QJSEngine *);

    const AuthState &state() const { return m_state; }
    QString storeNotice() const { return m_storeNotice; }

    QCoro::Task<LoginResult> login(QString email, QString password, std::optional<QString> code = {});
    QCoro::Task<SmsResult> requestSmsCode(QString phone);
    QCoro::Task<LoginResult> smsLogin(QString phone, QString code);
    QCoro::Task<SmsResult> requestResetCode(QString phone);
    QCoro::Task<SmsResult> smsReset(QString phone, QString code, QString newPassword);

    // Secure-store faults of these reach the caller; the steps before stay done.
    QCoro::Task<> switchTo(QString userId);
    QCoro::Task<> removeAccount(QString userId);
    QCoro::Task<> logout();
    QCoro::Task<> updateActiveName(QString name);

    Q_INVOKABLE void beginAddAccount();
    Q_INVOKABLE void cancelAddAccount();
    // For QML, which cannot await: signs out and drops a store fault.
    Q_INVOKABLE void signOut();

    // Runs an account action without awaiting it; a store fault is dropped
    // because nobody is left to show it.
    static void detach(QCoro::Task<> task);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> restore();
    QCoro::Task<LoginResult> signIn(QString path, QJsonObject body, QString fallback,
                                    bool secondFactorAllowed);
    QCoro::Task<SmsResult> requestOk(QString path, QJsonObject body, QString fallback);
    QCoro::Task<> completeLogin(QString token, AuthUser user);
    QCoro::Task<> persistAccounts();
    QList<AuthUser> accountUsers() const;
    void publish(AuthState next);

    AppContext &m_ctx;
    AuthState m_state;
    QList<SavedAccount> m_accounts;
    QString m_storeNotice;
};
