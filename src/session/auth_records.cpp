/*
 * Converts the sign-in records to and from JSON, and sorts server replies into outcomes. The
 * fromJson() readers return nothing on a fault and can say why; encode() with decode(), and
 * encodeList() with listOf(), are pairs that share member names, so a renamed member must change
 * on both sides or stored sign-ins stop being readable. SignInReply::of() and SmsResult::of() work
 * on the reply alone, without network or store. AuthState::screenKey() reduces the state to one
 * screen name.
 */
#include "session/auth_records.h"

#include "core/api_client.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

void setError(QString *error, const QString &text)
{
    // Callers that do not need the reason pass no pointer.
    if (error)
        *error = text;
}

// A text member: absent or null gives `def`; any other kind is a fault.
bool readText(const QJsonObject &o, const char *key, QString &out, QString *error)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // The default is whatever `out` held on entry, which is left untouched: a user without a
    // "role" keeps "CASHIER".
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString()) {
        setError(error, QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
        return false;
    }
    out = v.toString();
    return true;
}

// The reply's "error" text; absent or null gives the fallback. Anything else
// is a reply that cannot be read: the server failed.
QString errorOf(const QJsonObject &reply, const QString &fallback)
{
    const QJsonValue e = reply.value(QLatin1String("error"));
    if (e.isUndefined() || e.isNull())
        return fallback;
    return e.isString() ? e.toString() : ApiError::kServerText;
}

// The parser drops a byte-order mark that opens a text it reads unescaped (a
// name the server sent as "\ufeff..."): written escaped, it comes back.
QString storedText(const QJsonDocument &doc)
{
    QByteArray text = doc.toJson(QJsonDocument::Compact);
    // These three bytes are U+FEFF in UTF-8. Compact JSON has such characters only inside strings,
    // where the escape is valid, so replacing them throughout the text keeps it well formed.
    text.replace("\xEF\xBB\xBF", "\\ufeff");
    return QString::fromUtf8(text);
}

} // namespace

QJsonObject AuthUser::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("email"), email},
            {QStringLiteral("role"), role},
            {QStringLiteral("organizationId"), organizationId}};
}

std::optional<AuthUser> AuthUser::fromJson(const QJsonValue &json, QString *error)
{
    if (!json.isObject()) {
        setError(error, QStringLiteral("user is not an object"));
        return std::nullopt;
    }
    const QJsonObject o = json.toObject();
    if (!o.value(QLatin1String("id")).isString()) {
        setError(error, QStringLiteral("user \"id\" is missing or not text"));
        return std::nullopt;
    }
    AuthUser u;
    u.id = o.value(QLatin1String("id")).toString();
    // The chain stops at the first bad member, so `error` names that one.
    if (!readText(o, "name", u.name, error) || !readText(o, "email", u.email, error) ||
        !readText(o, "role", u.role, error) || !readText(o, "organizationId", u.organizationId, error))
        return std::nullopt;
    return u;
}

QString AuthUser::encode() const
{
    return storedText(QJsonDocument(toJson()));
}

std::optional<AuthUser> AuthUser::decode(const QString &text, QString *error)
{
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        setError(error, parse.errorString());
        return std::nullopt;
    }
    // Valid JSON that is not an object, such as an array, is passed on as null, so fromJson()
    // reports it like any other wrong kind.
    return fromJson(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(), error);
}

AuthUser AuthUser::copyWith(const QString &newName) const
{
    AuthUser u = *this;
    u.name = newName;
    return u;
}

QJsonObject SavedAccount::toJson() const
{
    return {{QStringLiteral("token"), token}, {QStringLiteral("user"), user.toJson()}};
}

std::optional<SavedAccount> SavedAccount::fromJson(const QJsonValue &json, QString *error)
{
    // toObject() gives an empty object for any other kind, so it may run before the check, and
    // both faults share one message.
    const QJsonObject o = json.toObject();
    if (!json.isObject() || !o.value(QLatin1String("token")).isString()) {
        setError(error, QStringLiteral("account \"token\" is missing or not text"));
        return std::nullopt;
    }
    auto user = AuthUser::fromJson(o.value(QLatin1String("user")), error);
    if (!user)
        return std::nullopt;
    return SavedAccount{o.value(QLatin1String("token")).toString(), *user};
}

SmsResult SmsResult::of(int status, const QByteArray &raw, const QJsonValue &body, const QString &fallback)
{
    // An empty body is an empty object; any other non-object is the server's fault.
    if (!body.isObject() && !raw.trimmed().isEmpty())
        return failure(ApiError::kServerText);
    const QJsonObject data = body.toObject();
    // Only the JSON value true counts: status 200 with "ok" as the text "true" still fails, with
    // the reply's "error" or the fallback.
    if (status == 200 && data.value(QLatin1String("ok")) == QJsonValue(true))
        return success();
    return failure(errorOf(data, fallback));
}

SignInReply SignInReply::of(int status, const QJsonValue &body, const QString &fallback, bool allowed)
{
    // Starts as Refused, so the early exits only have to fill in the text.
    SignInReply out;
    // An empty body, a page of a proxy, a cut reply: the server failed.
    if (!body.isObject()) {
        out.error = ApiError::kServerText;
        return out;
    }
    const QJsonObject data = body.toObject();
    const QJsonValue token = data.value(QLatin1String("token"));
    const bool hasToken = !token.isUndefined() && !token.isNull();
    // Checked before the status, so a 401 with "twoFactorRequired" true and no token asks for the
    // code. Where that is not allowed, the same reply falls through to the refusal at the end.
    if (allowed && data.value(QLatin1String("twoFactorRequired")) == QJsonValue(true) && !hasToken) {
        out.kind = Kind::SecondFactor;
        return out;
    }
    if (status == 200 && hasToken) {
        const auto user = AuthUser::fromJson(data.value(QLatin1String("user")));
        // A token with an unreadable user is no sign-in: completeLogin() needs both, and the
        // user's id identifies the account.
        if (!token.isString() || !user) {
            out.error = ApiError::kServerText;
            return out;
        }
        out.kind = Kind::SignedIn;
        out.token = token.toString();
        out.user = *user;
        return out;
    }
    out.error = errorOf(data, fallback);
    return out;
}

QString SavedAccount::encodeList(const QList<SavedAccount> &accounts)
{
    QJsonArray list;
    for (const SavedAccount &a : accounts)
        list.append(a.toJson());
    return storedText(QJsonDocument(list));
}

QList<SavedAccount> SavedAccount::listOf(const QString &stored)
{
    QList<SavedAccount> out;
    // No check of the parse result is needed: after a failed parse, or for an object, array() is
    // empty and the loop does not run.
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    for (const QJsonValue &v : doc.array()) {
        // Of three entries with a damaged second one, the first and third are returned in their
        // order.
        if (auto account = fromJson(v))
            out.append(*account);
    }
    return out;
}

std::optional<QString> AuthState::userId() const
{
    // No user is kept apart from a user with an empty id, which matters when ids are compared.
    if (!user)
        return std::nullopt;
    return user->id;
}

// The order of the checks decides: loading hides everything else, and adding an account shows
// "login" even over a signed-in or locked state. Without a user, "lock" also needs a saved
// account, so `locked` with an empty list gives "login".
QString AuthState::screenKey() const
{
    if (loading)
        return QStringLiteral("loading");
    if (addingAccount)
        return QStringLiteral("login");
    if (!user)
        return !accounts.isEmpty() && locked ? QStringLiteral("lock") : QStringLiteral("login");
    return locked ? QStringLiteral("lock") : QStringLiteral("home");
}
