/*
 * Asks for the open shift of a retail point and keeps "no shift is open" apart from "could not
 * find out", which is thrown.
 */
#include "backoffice/session_endpoints.h"

#include "backoffice/strict_json.h"

std::optional<ShiftInfo> replies::activeShift(const Reply &reply)
{
    if (reply.failed)
        throw ApiError(reply.failure, reply.status, QStringLiteral("open shift not read"));
    const auto data = readData(reply);
    if (!data)
        return std::nullopt;
    std::optional<ShiftInfo> shift;
    if (data->isObject())
        shift = ShiftInfo::fromJson(data->toObject());
    // Both a "data" that is no object and an object ShiftInfo refuses end here, so neither passes
    // for a point without a shift.
    if (!shift)
        throw UnreadableRecord("open shift unreadable");
    return shift;
}

QCoro::Task<std::optional<ShiftInfo>> SessionEndpoints::activeShift(QString pointId)
{
    const QString path = QStringLiteral("/api/retail-shifts");
    const QueryItems query = Query().add(QStringLiteral("pointId"), pointId).add(QStringLiteral("active"), 1);
    const Reply r = co_await frame().get(path, query);
    co_return replies::activeShift(r);
}
