/*
 * Reads a shift all or nothing: "retailPointId" is read only so that a wrong type there makes ok()
 * fail too.
 */
#include "backoffice/shift_info.h"

#include "backoffice/strict_json.h"

std::optional<ShiftInfo> ShiftInfo::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    ShiftInfo s;
    s.id = r.requiredText(QStringLiteral("id"));
    const auto number = r.integer(QStringLiteral("number"));
    (void)r.text(QStringLiteral("retailPointId"));
    if (!number || !r.ok())
        return std::nullopt;
    s.number = *number;
    return s;
}
