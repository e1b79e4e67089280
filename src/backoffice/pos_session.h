#pragma once

#include "backoffice/shift_info.h"
// moc cannot parse the C++20 library headers the rows pull in, and needs
// nothing from them.
#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

#include <QMetaType>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The retail point the client works for and that point's open shift. The
// empty session (no point, no shift) is the default value.
struct PosSession
{
    Q_GADGET
    QML_VALUE_TYPE(posSession)
    Q_PROPERTY(bool hasPoint READ hasPoint CONSTANT)
    Q_PROPERTY(QString pointId READ pointId CONSTANT)
    Q_PROPERTY(QString pointName READ pointName CONSTANT)
    Q_PROPERTY(QString warehouseId READ warehouseId CONSTANT)
    Q_PROPERTY(bool hasShift READ hasShift CONSTANT)
    Q_PROPERTY(QString shiftId READ shiftId CONSTANT)
    Q_PROPERTY(qint64 shiftNumber READ shiftNumber CONSTANT)
public:
    std::optional<RetailPoint> point;
    std::optional<ShiftInfo> shift;

    // A point cannot be cleared this way: with no point given the old one stays.
    PosSession copyWith(std::optional<RetailPoint> newPoint = std::nullopt,
                        std::optional<ShiftInfo> newShift = std::nullopt, bool clearShift = false) const;

    bool hasPoint() const { return point.has_value(); }
    QString pointId() const { return point ? point->id : QString(); }
    QString pointName() const { return point ? point->name : QString(); }
    QString warehouseId() const { return point ? point->warehouseId : QString(); }
    bool hasShift() const { return shift.has_value(); }
    QString shiftId() const { return shift ? shift->id : QString(); }
    qint64 shiftNumber() const { return shift ? shift->number : 0; }

    friend bool operator==(const PosSession &, const PosSession &) = default;
};
Q_DECLARE_METATYPE(PosSession)
