/*
 * Reads one signed-in device. The id is the one required field: without it the record is refused,
 * while the others take a default or stay unset.
 */
#include "backoffice/records/signed_in_device.h"

#include "backoffice/records/record_reader.h"

std::optional<SignedInDevice> SignedInDevice::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    SignedInDevice d;
    d.id = *id;
    d.name = json::textOpt(json, QStringLiteral("name"));
    d.platform = json::text(json, QStringLiteral("platform"));
    d.current = json::flag(json, QStringLiteral("current"));
    d.lastSeenAt = json::textOpt(json, QStringLiteral("lastSeenAt"));
    return d;
}
