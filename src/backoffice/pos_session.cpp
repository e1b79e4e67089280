/*
 * Derives a new session value and leaves the original untouched; clearShift wins even over a given
 * newShift.
 */
#include "backoffice/pos_session.h"

PosSession PosSession::copyWith(std::optional<RetailPoint> newPoint, std::optional<ShiftInfo> newShift,
                                bool clearShift) const
{
    PosSession next;
    next.point = newPoint ? std::move(newPoint) : point;
    next.shift = clearShift ? std::nullopt : (newShift ? std::move(newShift) : shift);
    return next;
}
