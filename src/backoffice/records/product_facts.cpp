/*
 * Reads the small records around a product from JSON: stock by warehouse, movements, groups and
 * currencies. Stocks and movements accept any object and fill gaps with defaults, while groups and
 * currencies are refused without the id or code that identifies them.
 */
#include "backoffice/records/product_facts.h"

#include "backoffice/records/record_reader.h"

std::optional<WarehouseStock> WarehouseStock::fromJson(const QJsonObject &json)
{
    WarehouseStock s;
    // The name sits in a nested object; without one the dash is used, the same as the field's own
    // default.
    s.warehouse = json::text(records::member(json, QStringLiteral("warehouse")), QStringLiteral("name"),
                             QStringLiteral("—"));
    s.quantity = json::number(json, QStringLiteral("quantity"));
    s.reserved = json::number(json, QStringLiteral("reserved"));
    return s;
}

std::optional<ProductMovement> ProductMovement::fromJson(const QJsonObject &json)
{
    ProductMovement m;
    m.kind = json::text(json, QStringLiteral("kind"));
    m.doc = json::text(json, QStringLiteral("doc"));
    m.docType = json::text(json, QStringLiteral("docType"));
    m.warehouse = json::text(json, QStringLiteral("warehouse"));
    m.date = json::textOpt(json, QStringLiteral("date"));
    m.qty = json::number(json, QStringLiteral("qty"));
    m.price = json::number(json, QStringLiteral("price"));
    return m;
}

std::optional<ProductGroup> ProductGroup::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    // A group without a name is kept, and nameText() then gives an empty text.
    return ProductGroup{*id, json::textOpt(json, QStringLiteral("name"))};
}

std::optional<Currency> Currency::fromJson(const QJsonObject &json)
{
    const std::optional<QString> code = json::textOpt(json, QStringLiteral("code"));
    if (!code)
        return std::nullopt;
    Currency c;
    c.code = *code;
    c.isBase = json::flag(json, QStringLiteral("isBase"));
    c.symbol = json::text(json, QStringLiteral("symbol"));
    // Stays none when absent, so a missing rate cannot be taken for a rate of 0.
    c.rate = json::numberOpt(json, QStringLiteral("rate"));
    c.isDefault = json::flag(json, QStringLiteral("isDefault"));
    return c;
}
