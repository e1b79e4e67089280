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
    s.lowStockNotify = json::flag(json, QStringLiteral("lowStockNotify"), true);
    s.lowStockEmail = json::flag(json, QStringLiteral("lowStockEmail"), false);
    s.geoAttendance = json.value(QStringLiteral("geoAttendance")) == QJsonValue(true);
    const auto finite = [&json](const QString &key) -> std::optional<double> {
        const std::optional<double> v = json::numberOpt(json, key);
        return v && std::isfinite(*v) ? v : std::nullopt;
    };
    s.workLat = finite(QStringLiteral("workLat"));
    s.workLng = finite(QStringLiteral("workLng"));
    s.workRadiusM = finite(QStringLiteral("workRadiusM"));
    return s;
}
