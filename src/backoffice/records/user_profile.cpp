/*
 * Reads the user's profile and the organisation's settings. Both readers accept any object: each
 * field is read on its own, and a missing or wrong-typed one takes its default or stays unset.
 */
#include "backoffice/records/user_profile.h"

#include "backoffice/reply.h"

#include <cmath>

std::optional<UserProfile> UserProfile::fromJson(const QJsonObject &json)
{
    UserProfile p;
    p.name = json::text(json, QStringLiteral("name"));
    p.phone = json::text(json, QStringLiteral("phone"));
    p.position = json::text(json, QStringLiteral("position"));
    p.avatarUrl = json::text(json, QStringLiteral("avatarUrl"));
    p.email = json::text(json, QStringLiteral("email"));
    p.role = json::text(json, QStringLiteral("role"));
    return p;
}

std::optional<OrgSettings> OrgSettings::fromJson(const QJsonObject &json)
{
    OrgSettings s;
    // A value that is not a boolean also gives true, so only an explicit false turns this off.
    s.lowStockNotify = json::flag(json, QStringLiteral("lowStockNotify"), true);
    s.lowStockEmail = json::flag(json, QStringLiteral("lowStockEmail"), false);
    s.geoAttendance = json.value(QStringLiteral("geoAttendance")) == QJsonValue(true);
    // A coordinate of 0 is a real value and stays distinct from an unset one.
    s.workLat = json::numberOpt(json, QStringLiteral("workLat"));
    s.workLng = json::numberOpt(json, QStringLiteral("workLng"));
    s.workRadiusM = json::numberOpt(json, QStringLiteral("workRadiusM"));
    return s;
}
