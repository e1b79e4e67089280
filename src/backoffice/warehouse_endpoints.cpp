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

QCoro::Task<QList<WarehouseRef>> WarehouseEndpoints::loadWarehouses()
{
    const Reply reply = co_await frame().get(QStringLiteral("/api/warehouses"));
    QList<WarehouseRef> out;
    for (const auto &v : readList(reply)) {
        const auto ref = WarehouseRef::fromJson(v.toObject());
        if (!ref)
            co_return QList<WarehouseRef>();
        out.append(*ref);
    }
    co_return out;
}
