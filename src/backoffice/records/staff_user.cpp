/*
 * Reads one user for the seller filter; the id is required, while a missing name stays unset.
 */
#include "backoffice/records/staff_user.h"

#include "backoffice/records/record_reader.h"

std::optional<StaffUser> StaffUser::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    return StaffUser{*id, json::textOpt(json, QStringLiteral("name"))};
}
