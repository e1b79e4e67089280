#include "session/auth_records.h"

#include <QJsonDocument>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A text member: absent or null gives `def`; any other kind is a fault.
bool readText(const QJsonObject &o, const char *key, QString &out, QString *error)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString()) {
        setError(error, QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
        return false;
    }
    out = v.toString();
    return true;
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
    if (!readText(o, "name", u.name, error) || !readText(o, "email", u.email, error) ||
        !readText(o, "role", u.role, error) || !readText(o, "organizationId", u.organizationId, error))
        return std::nullopt;
    return u;
}

QString AuthUser::encode() const
{
    // The parser drops a byte-order mark that opens a text it reads unescaped
    // (a name the server sent as "\ufeff..."): written escaped, it comes back.
    QByteArray text = QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
    text.replace("\xEF\xBB\xBF", "\\ufeff");
    return QString::fromUtf8(text);
}

std::optional<AuthUser> AuthUser::decode(const QString &text, QString *error)
{
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        setError(error, parse.errorString());
        return std::nullopt;
    }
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

std::optional<QString> AuthState::userId() const
{
    if (!user)
        return std::nullopt;
    return user->id;
}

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
