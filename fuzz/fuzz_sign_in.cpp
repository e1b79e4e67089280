// Sign-in replies: the user and the saved account read from a reply or from
// what the store keeps.
#include "session/auth_records.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QJsonValue json = fuzzJson(bytes);
    QString error;
    if (const auto user = AuthUser::fromJson(json, &error))
        (void)AuthUser::decode(user->encode());
    if (json.isObject()) {
        (void)AuthUser::fromJson(json.toObject().value(QStringLiteral("user")), &error);
        if (const auto account = SavedAccount::fromJson(json, &error))
            (void)SavedAccount::fromJson(account->toJson());
    }
    (void)AuthUser::decode(QString::fromUtf8(bytes), &error);
    return 0;
}
