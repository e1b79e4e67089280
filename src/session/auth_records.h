#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQmlIntegration>
#include <optional>

// A user of the back office as the sign-in endpoints and the secure store
// carry it.
struct AuthUser
{
    Q_GADGET
    QML_VALUE_TYPE(authUser)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString role MEMBER role CONSTANT)
    Q_PROPERTY(QString organizationId MEMBER organizationId CONSTANT)
public:
    QString id;
    QString name;
    QString email;
    QString role = QStringLiteral("CASHIER");
    QString organizationId;

    QJsonObject toJson() const;
    // Fails when "id" is missing or a member is not text; `error` says why.
    static std::optional<AuthUser> fromJson(const QJsonValue &json, QString *error = nullptr);
    QString encode() const;
    static std::optional<AuthUser> decode(const QString &text, QString *error = nullptr);
    AuthUser copyWith(const QString &newName) const;

    bool operator==(const AuthUser &) const = default;
};

// An account that signed in on this device. The token never reaches QML.
struct SavedAccount
{
    Q_GADGET
    Q_PROPERTY(AuthUser user MEMBER user CONSTANT)
public:
    QString token;
    AuthUser user;

    QJsonObject toJson() const;
    static std::optional<SavedAccount> fromJson(const QJsonValue &json, QString *error = nullptr);
    // The saved accounts as stored: a JSON array of them. Text that is not
    // such an array holds none; an element that cannot be read is skipped,
    // so that one damaged entry does not cost the accounts saved after it.
    static QList<SavedAccount> listOf(const QString &stored);
    // The text the store keeps for `accounts`, which listOf() reads back as
    // they are (a byte-order mark opening a text included, as encode()).
    static QString encodeList(const QList<SavedAccount> &accounts);

    bool operator==(const SavedAccount &) const = default;
};

// Who is signed in, as the root gate and the sign-in screens see it.
struct AuthState
{
    Q_GADGET
    QML_VALUE_TYPE(authState)
    Q_PROPERTY(bool loading MEMBER loading CONSTANT)
    Q_PROPERTY(bool hasUser READ hasUser CONSTANT)
    Q_PROPERTY(AuthUser user READ userOrEmpty CONSTANT)
    Q_PROPERTY(bool locked MEMBER locked CONSTANT)
    Q_PROPERTY(bool addingAccount MEMBER addingAccount CONSTANT)
public:
    bool loading = true;
    std::optional<AuthUser> user;
    bool locked = false;
    bool addingAccount = false;
    QList<AuthUser> accounts;

    bool hasUser() const { return user.has_value(); }
    AuthUser userOrEmpty() const { return user.value_or(AuthUser{}); }
    std::optional<QString> userId() const;

    // What the root gate shows: "loading", "login", "lock" or "home".
    Q_INVOKABLE QString screenKey() const;

    bool operator==(const AuthState &) const = default;
};

// The outcome of a password or SMS sign-in: success, second factor wanted,
// or failure with a text for the user.
struct LoginResult
{
    Q_GADGET
    QML_VALUE_TYPE(loginResult)
    Q_PROPERTY(bool ok MEMBER ok CONSTANT)
    Q_PROPERTY(bool twoFactor MEMBER twoFactor CONSTANT)
    Q_PROPERTY(QString error READ errorText CONSTANT)
public:
    bool ok = false;
    bool twoFactor = false;
    std::optional<QString> error;

    static LoginResult success() { return {true, false, std::nullopt}; }
    static LoginResult secondFactor() { return {false, true, std::nullopt}; }
    static LoginResult failure(const QString &text) { return {false, false, text}; }
    QString errorText() const { return error.value_or(QString()); }
};

// The outcome of an SMS code request or a password reset.
struct SmsResult
{
    std::optional<QString> error;
    bool ok = false;

    static SmsResult success() { return {std::nullopt, true}; }
    static SmsResult failure(const QString &text) { return {text, false}; }
    // The reply to such a request (a status below 500): status 200 and "ok"
    // true succeed; else the reply's "error" text or `fallback`. An empty
    // body counts as an empty object; any other body that is not an object,
    // or an "error" that is not a text, is the server's fault.
    static SmsResult of(int status, const QByteArray &raw, const QJsonValue &body, const QString &fallback);
};

// The reply to a password or SMS sign-in (a status below 500), as the sign-in
// acts on it: signed in with a token and a user, a second factor wanted, or
// refused with a text for the user.
struct SignInReply
{
    enum class Kind { SignedIn, SecondFactor, Refused };
    Kind kind = Kind::Refused;
    QString token;
    AuthUser user;
    QString error;

    // A body that is not an object, a token that is not a text, a user that
    // cannot be read or an "error" that is not a text: the server's fault.
    // "twoFactorRequired" true without a token asks for the second factor
    // where it is `allowed`, whatever the status; status 200 with a token
    // signs in; anything else is refused with the reply's "error" or
    // `fallback`.
    static SignInReply of(int status, const QJsonValue &body, const QString &fallback, bool allowed);
};

Q_DECLARE_METATYPE(AuthUser)
Q_DECLARE_METATYPE(AuthState)
Q_DECLARE_METATYPE(LoginResult)
