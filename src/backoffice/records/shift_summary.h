#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// One shift of a retail point's shift list.
struct ShiftSummary
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString status MEMBER status CONSTANT)
public:
    QString id; // empty when the server gave none: such a shift cannot be opened
    std::optional<double> number;
    QString status;                   // "OPEN" or "CLOSED"
    std::optional<QString> openedAt;  // ISO-8601, as the server wrote it
    std::optional<double> salesCount; // "_count"."sales"

    bool open() const { return status == QLatin1String("OPEN"); }

    // The list shows a shift without an id (it only cannot be opened), so
    // none is required; a field of another kind is left at its default.
    static std::optional<ShiftSummary> fromJson(const QJsonObject &json);
    bool operator==(const ShiftSummary &) const = default;
};
Q_DECLARE_METATYPE(ShiftSummary)
