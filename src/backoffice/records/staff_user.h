#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A user of the organisation as the seller filter lists them.
struct StaffUser
{
    QString id;
    std::optional<QString> name;

    // A user without an id cannot be chosen: it refuses the list.
    static std::optional<StaffUser> fromJson(const QJsonObject &json);
    bool operator==(const StaffUser &) const = default;
};
