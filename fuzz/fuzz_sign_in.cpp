// Sign-in replies: the user and the saved account read from a reply, and
// each back unchanged from the text the secure store keeps.
#include "session/auth_records.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QJsonValue json = fuzzJson(bytes);
    QString error;
    if (const auto user = AuthUser::fromJson(json, &error))
        FUZZ_REQUIRE(AuthUser::decode(user->encode()) == user);
    if (json.isObject()) {
        if (const auto user = AuthUser::fromJson(json.toObject().value(QStringLiteral("user")), &error))
            FUZZ_REQUIRE(AuthUser::decode(user->encode()) == user);
        if (const auto account = SavedAccount::fromJson(json, &error))
            FUZZ_REQUIRE(SavedAccount::fromJson(account->toJson()) == account);
    }
    // What the store hands back may be anything: read, it keeps.
    if (const auto user = AuthUser::decode(QString::fromUtf8(bytes), &error))
        FUZZ_REQUIRE(AuthUser::decode(user->encode()) == user);
    return 0;
}
