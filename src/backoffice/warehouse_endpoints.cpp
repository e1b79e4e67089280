#include "backoffice/warehouse_endpoints.h"

#include "backoffice/reply.h"

std::optional<WarehouseRef> WarehouseRef::fromJson(const QJsonObject &o)
{
    const auto id = json::textOpt(o, QStringLiteral("id"));
    const auto name = json::textOpt(o, QStringLiteral("name"));
    if (!id || !name)
        return std::nullopt;
    return WarehouseRef{*id, *name};
}

QList<WarehouseRef> replies::warehouses(const Reply &reply)
{
    QList<WarehouseRef> out;
    for (const auto &v : readList(reply)) {
        const auto ref = WarehouseRef::fromJson(v.toObject());
        if (!ref)
            return QList<WarehouseRef>();
        out.append(*ref);
    }
    return out;
}

QCoro::Task<QList<WarehouseRef>> WarehouseEndpoints::loadWarehouses()
{
    const Reply reply = co_await frame().get(QStringLiteral("/api/warehouses"));
    co_return replies::warehouses(reply);
}
