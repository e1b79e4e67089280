// Sign-in replies and what the secure store keeps. The user, the saved
// account and the reply to a sign-in or an SMS request are checked field by
// field against the same members read afresh from the parsed body: a user
// needs a text "id", its other members are texts or absent ("role" then
// CASHIER), anything else refuses it; a sign-in asks for the second factor,
// signs in with the reply's token and user, or is refused with the reply's
// "error" or the fallback. Then each user and account reads back unchanged
// from the text the secure store keeps.
#include "core/api_client.h"
#include "fuzz_support.h"
#include "session/auth_records.h"

namespace {

const QString kFallback = QStringLiteral("Kirishda xato");

// A member that must be a text when it is there: none refuses the record.
std::optional<QString> textOr(const QJsonObject &o, const char *key, const QString &absent)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return absent;
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// The user the reference reads from `v`; none when it must refuse it.
std::optional<AuthUser> referenceUser(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    const QJsonValue id = o.value(QStringLiteral("id"));
    const auto name = textOr(o, "name", {});
    const auto email = textOr(o, "email", {});
    const auto role = textOr(o, "role", QStringLiteral("CASHIER"));
    const auto organization = textOr(o, "organizationId", {});
    if (!v.isObject() || !id.isString() || !name || !email || !role || !organization)
        return std::nullopt;
    AuthUser u;
    u.id = id.toString();
    u.name = *name;
    u.email = *email;
    u.role = *role;
    u.organizationId = *organization;
    return u;
}

void checkUser(const QJsonValue &v)
{
    QString error;
    const std::optional<AuthUser> user = AuthUser::fromJson(v, &error);
    const std::optional<AuthUser> reference = referenceUser(v);
    FUZZ_REQUIRE(user.has_value() == reference.has_value());
    if (!user) {
        FUZZ_REQUIRE(!error.isEmpty());
        return;
    }
    FUZZ_REQUIRE(user->id == reference->id && user->name == reference->name);
    FUZZ_REQUIRE(user->email == reference->email && user->role == reference->role);
    FUZZ_REQUIRE(user->organizationId == reference->organizationId);
    FUZZ_REQUIRE(AuthUser::decode(user->encode()) == user);
}

// The account the reference reads: a text "token" and a user.
std::optional<SavedAccount> referenceAccount(const QJsonValue &v)
{
    const QJsonValue token = v.toObject().value(QStringLiteral("token"));
    const std::optional<AuthUser> user = referenceUser(v.toObject().value(QStringLiteral("user")));
    if (!v.isObject() || !token.isString() || !user)
        return std::nullopt;
    return SavedAccount{token.toString(), *user};
}

void checkAccount(const QJsonValue &v)
{
    const std::optional<SavedAccount> account = SavedAccount::fromJson(v);
    const std::optional<SavedAccount> reference = referenceAccount(v);
    FUZZ_REQUIRE(account.has_value() == reference.has_value());
    if (!account)
        return;
    FUZZ_REQUIRE(account->token == reference->token && account->user.id == reference->user.id);
    FUZZ_REQUIRE(account->user.name == reference->user.name && account->user.email == reference->user.email);
    FUZZ_REQUIRE(account->user.role == reference->user.role);
    FUZZ_REQUIRE(account->user.organizationId == reference->user.organizationId);
    FUZZ_REQUIRE(SavedAccount::fromJson(account->toJson()) == account);
}

// The stored accounts: each element of the stored array that reads, in order.
void checkStoredAccounts(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const QList<SavedAccount> accounts = SavedAccount::listOf(text);
    qsizetype at = 0;
    for (const QJsonValue &v : QJsonDocument::fromJson(text.toUtf8()).array()) {
        if (const auto account = referenceAccount(v)) {
            FUZZ_REQUIRE(at < accounts.size() && accounts.at(at) == *account);
            ++at;
        }
    }
    FUZZ_REQUIRE(at == accounts.size());
    // Written back as the store keeps them, they read the same.
    FUZZ_REQUIRE(SavedAccount::listOf(SavedAccount::encodeList(accounts)) == accounts);
}

// The error member of a refusal: its text, else the fallback when absent
// or null, else the server's fault.
QString refusalText(const QJsonObject &o, const QString &fallback)
{
    const QJsonValue e = o.value(QStringLiteral("error"));
    if (e.isUndefined() || e.isNull())
        return fallback;
    return e.isString() ? e.toString() : ApiError::kServerText;
}

void checkSignIn(int status, const QJsonValue &body, bool allowed)
{
    const SignInReply read = SignInReply::of(status, body, kFallback, allowed);
    const QJsonObject o = body.toObject();
    const QJsonValue token = o.value(QStringLiteral("token"));
    const bool hasToken = !token.isUndefined() && !token.isNull();
    if (!body.isObject()) {
        FUZZ_REQUIRE(read.kind == SignInReply::Kind::Refused && read.error == ApiError::kServerText);
        return;
    }
    if (allowed && o.value(QStringLiteral("twoFactorRequired")) == QJsonValue(true) && !hasToken) {
        FUZZ_REQUIRE(read.kind == SignInReply::Kind::SecondFactor && read.error.isEmpty());
        return;
    }
    if (status == 200 && hasToken) {
        const std::optional<AuthUser> user = referenceUser(o.value(QStringLiteral("user")));
        if (!token.isString() || !user) {
            FUZZ_REQUIRE(read.kind == SignInReply::Kind::Refused && read.error == ApiError::kServerText);
            return;
        }
        FUZZ_REQUIRE(read.kind == SignInReply::Kind::SignedIn && read.error.isEmpty());
        FUZZ_REQUIRE(read.token == token.toString() && read.user == *user);
        return;
    }
    FUZZ_REQUIRE(read.kind == SignInReply::Kind::Refused && read.error == refusalText(o, kFallback));
}

void checkSms(int status, const QByteArray &raw, const QJsonValue &body)
{
    const SmsResult read = SmsResult::of(status, raw, body, kFallback);
    // An empty body counts as an empty object.
    if (!body.isObject() && !raw.trimmed().isEmpty()) {
        FUZZ_REQUIRE(!read.ok && read.error == ApiError::kServerText);
        return;
    }
    const QJsonObject o = body.toObject();
    if (status == 200 && o.value(QStringLiteral("ok")) == QJsonValue(true)) {
        FUZZ_REQUIRE(read.ok && !read.error);
        return;
    }
    FUZZ_REQUIRE(!read.ok && read.error == refusalText(o, kFallback));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QJsonValue json = fuzzJson(bytes);
    checkUser(json);
    checkUser(json.toObject().value(QStringLiteral("user")));
    checkAccount(json);
    for (const int status : {200, 401})
        for (const bool allowed : {true, false})
            checkSignIn(status, json, allowed);
    for (const int status : {200, 400})
        checkSms(status, bytes, json);
    checkStoredAccounts(bytes);
    // What the store hands back may be anything: read, it keeps.
    QString error;
    if (const auto user = AuthUser::decode(QString::fromUtf8(bytes), &error))
        FUZZ_REQUIRE(AuthUser::decode(user->encode()) == user);
    return 0;
}
