/*
 * Fetches the warehouses with one GET and parses them all or nothing; readWarehouses keeps a
 * failure apart from an empty list, while loadWarehouses folds both into an empty one.
 */
#include "backoffice/warehouse_endpoints.h"

#include "backoffice/reply.h"
#include "backoffice/strict_json.h"

std::optional<WarehouseRef> WarehouseRef::fromJson(const QJsonObject &o)
{
    const auto id = json::textOpt(o, QStringLiteral("id"));
    const auto name = json::textOpt(o, QStringLiteral("name"));
    if (!id || !name)
        return std::nullopt;
    return WarehouseRef{*id, *name};
}

std::optional<QList<WarehouseRef>> replies::warehouses(const Reply &reply)
{
    const std::optional<QJsonValue> data = readData(reply);
    // An empty array passes: having no warehouses is an answer, unlike a "data" that is missing or
    // of another kind.
    if (!data || !data->isArray())
        return std::nullopt;
    return readRecordsOpt<WarehouseRef>(data->toArray());
}

QCoro::Task<QList<WarehouseRef>> WarehouseEndpoints::loadWarehouses()
{
    co_return (co_await readWarehouses()).value_or(QList<WarehouseRef>());
}

QCoro::Task<std::optional<QList<WarehouseRef>>> WarehouseEndpoints::readWarehouses()
{
    const Reply reply = co_await frame().get(QStringLiteral("/api/warehouses"));
    co_return replies::warehouses(reply);
}
