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

QCoro::Task<QList<WarehouseRef>> WarehouseEndpoints::loadWarehouses()
{
    co_return (co_await readWarehouses()).value_or(QList<WarehouseRef>());
}

QCoro::Task<std::optional<QList<WarehouseRef>>> WarehouseEndpoints::readWarehouses()
{
    const Reply reply = co_await frame().get(QStringLiteral("/api/warehouses"));
    const std::optional<QJsonValue> data = readData(reply);
    if (!data || !data->isArray())
        co_return std::nullopt;
    co_return readRecordsOpt<WarehouseRef>(data->toArray());
}
