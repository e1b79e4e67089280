#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// The open shift of a retail point.
struct ShiftInfo
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(qint64 number MEMBER number CONSTANT)
public:
    QString id;
    qint64 number = 0;

    // None unless "id" is a text and "number" a number (its fraction
    // dropped); a "retailPointId" present must be a text.
    static std::optional<ShiftInfo> fromJson(const QJsonObject &json);

    friend bool operator==(const ShiftInfo &, const ShiftInfo &) = default;
};
Q_DECLARE_METATYPE(ShiftInfo)
