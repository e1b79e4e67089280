#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// The signed-in user's own profile.
struct UserProfile
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString phone MEMBER phone CONSTANT)
    Q_PROPERTY(QString position MEMBER position CONSTANT)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString role MEMBER role CONSTANT)
public:
    QString name;
    QString phone;
    QString position;
    QString avatarUrl;
    QString email;
    QString role;

    // Every field is optional: a value of another kind is left empty.
    static std::optional<UserProfile> fromJson(const QJsonObject &json);
    bool operator==(const UserProfile &) const = default;
};
Q_DECLARE_METATYPE(UserProfile)

// The organisation's settings as the app reads them.
struct OrgSettings
{
    Q_GADGET
    Q_PROPERTY(bool lowStockNotify MEMBER lowStockNotify CONSTANT)
    Q_PROPERTY(bool lowStockEmail MEMBER lowStockEmail CONSTANT)
public:
    bool lowStockNotify = true; // on unless the server says otherwise
    bool lowStockEmail = false;
    // Attendance by geolocation: on, the workplace point and the radius of
    // its circle in metres; each unset when absent.
    bool geoAttendance = false;
    std::optional<double> workLat;
    std::optional<double> workLng;
    std::optional<double> workRadiusM;

    static std::optional<OrgSettings> fromJson(const QJsonObject &json);
    bool operator==(const OrgSettings &) const = default;
};
Q_DECLARE_METATYPE(OrgSettings)

class OrderedJson;

// The organisation settings a screen changes: only those set are sent, in
// this order (the low-stock page sends the first two, the attendance page
// the other four).
struct OrgSettingsChange
{
    std::optional<bool> lowStockNotify;
    std::optional<bool> lowStockEmail;
    std::optional<bool> geoAttendance;
    std::optional<double> workLat;
    std::optional<double> workLng;
    std::optional<qint64> workRadiusM;

    OrderedJson body() const;
};
