/*
 * Reads supplier orders, their lines and reorder proposals. The list entry and the detail sheet
 * share readOrder for the order's fields but treat the id differently: the list refuses an order
 * without one, the detail leaves it empty. Figures go through a records::Numbers reader whose ok()
 * is checked after the last of them, and one unreadable line refuses the whole detail or draft.
 */
#include "backoffice/records/supplier_order.h"

#include "backoffice/records/record_reader.h"

#include <QJsonArray>

bool SupplierOrder::isOpen() const
{
    // An unset status compares unequal to both texts, so an order without a status counts as open.
    return status != QLatin1String("SHIPPED") && status != QLatin1String("CANCELLED");
}

namespace {
// False when a figure is of another kind: the order is then refused.
bool readOrder(const QJsonObject &json, SupplierOrder &o)
{
    records::Numbers numbers(json);
    if (const std::optional<QString> number = records::written(json, QStringLiteral("number")))
        o.number = *number;
    o.status = json::textOpt(json, QStringLiteral("status"));
    o.supplierName =
        json::text(records::member(json, QStringLiteral("counterparty")), QStringLiteral("name"));
    o.date = json::textOpt(json, QStringLiteral("date"));
    o.itemCount = numbers.integer(records::member(json, QStringLiteral("_count")), QStringLiteral("items"));
    o.total = numbers.number(QStringLiteral("total"));
    return numbers.ok();
}
} // namespace

std::optional<SupplierOrder> SupplierOrder::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    SupplierOrder o;
    o.id = *id;
    if (!readOrder(json, o))
        return std::nullopt;
    return o;
}

std::optional<SupplierOrderLine> SupplierOrderLine::fromJson(const QJsonObject &json)
{
    records::Numbers numbers(json);
    SupplierOrderLine l;
    l.name = json::text(json, QStringLiteral("name"));
    l.quantity = numbers.number(QStringLiteral("quantity"));
    l.price = numbers.number(QStringLiteral("price"));
    // Quantity and price must already be read here: 3 at 2.5 without a total gives 7.5. A total of
    // 0 that the server did send is kept, not recomputed.
    l.total = numbers.numberOpt(QStringLiteral("total")).value_or(l.quantity * l.price);
    if (!numbers.ok())
        return std::nullopt;
    return l;
}

std::optional<SupplierOrderDetail> SupplierOrderDetail::fromJson(const QJsonObject &json)
{
    SupplierOrderDetail d;
    d.order.id = records::idOf(json.value(QStringLiteral("id"))).value_or(QString());
    if (!readOrder(json, d.order))
        return std::nullopt;
    // A missing or non-array "items" turns into an empty array, so the order is accepted with no
    // lines.
    const std::optional<QList<SupplierOrderLine>> lines =
        readRecordsOpt<SupplierOrderLine>(json.value(QStringLiteral("items")).toArray());
    if (!lines)
        return std::nullopt;
    d.lines = *lines;
    return d;
}

std::optional<ReorderLine> ReorderLine::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("productId")));
    if (!id)
        return std::nullopt;
    records::Numbers numbers(json);
    ReorderLine l;
    l.productId = *id;
    l.name = json::text(json, QStringLiteral("name"));
    l.available = numbers.number(QStringLiteral("available"));
    l.minStock = numbers.number(QStringLiteral("minStock"));
    // The fallback is 1 here, matching the field's default, while the other figures fall back to
    // 0.
    l.quantity = numbers.number(QStringLiteral("quantity"), 1);
    l.price = numbers.number(QStringLiteral("price"));
    if (!numbers.ok())
        return std::nullopt;
    return l;
}

std::optional<ReorderDraft> ReorderDraft::fromJson(const QJsonObject &json)
{
    ReorderDraft d;
    // Unset when the nested object or its id is missing; that alone does not refuse the draft.
    d.warehouseId =
        records::idOf(records::member(json, QStringLiteral("warehouse")).value(QStringLiteral("id")));
    // Anything but a JSON true, a missing supplier included, leaves this false.
    d.hasTelegram = records::member(json, QStringLiteral("supplier")).value(QStringLiteral("hasTelegram")) ==
                    QJsonValue(true);
    const std::optional<QList<ReorderLine>> lines =
        readRecordsOpt<ReorderLine>(json.value(QStringLiteral("items")).toArray());
    if (!lines)
        return std::nullopt;
    d.lines = *lines;
    return d;
}
