#include "backoffice/session_endpoints.h"

#include "backoffice/strict_json.h"

QCoro::Task<std::optional<ShiftInfo>> SessionEndpoints::activeShift(QString pointId)
{
    const QString path = QStringLiteral("/api/retail-shifts");
    const QueryItems query = Query().add(QStringLiteral("pointId"), pointId).add(QStringLiteral("active"), 1);
    const Reply r = co_await frame().get(path, query);
    if (r.failed)
        throw ApiError(r.failure, r.status, QStringLiteral("open shift not read"));
    const auto data = readData(r);
    if (!data)
        co_return std::nullopt;
    std::optional<ShiftInfo> shift;
    if (data->isObject())
        shift = ShiftInfo::fromJson(data->toObject());
    if (!shift)
        throw UnreadableRecord("open shift unreadable");
    co_return shift;
}
