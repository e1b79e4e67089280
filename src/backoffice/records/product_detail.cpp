/*
 * Reads one full product from JSON for the product form. Only a missing id refuses the record.
 * Prices, stock figures, unit and currencies stay optional, so the form can tell a value that was
 * not sent from a 0 or an empty text.
 */
#include "backoffice/records/product_detail.h"

#include "backoffice/records/record_reader.h"

std::optional<ProductDetail> ProductDetail::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    ProductDetail p;
    p.id = *id;
    p.name = json::text(json, QStringLiteral("name"));
    p.article = json::text(json, QStringLiteral("article"));
    p.productNumber = json::numberOpt(json, QStringLiteral("productNumber"));
    p.barcode = json::text(json, QStringLiteral("barcode"));
    p.salePrice = json::numberOpt(json, QStringLiteral("salePrice"));
    p.buyPrice = json::numberOpt(json, QStringLiteral("buyPrice"));
    p.unit = json::textOpt(json, QStringLiteral("unit"));
    p.available = json::numberOpt(json, QStringLiteral("available"));
    p.minStock = json::numberOpt(json, QStringLiteral("minStock"));
    p.weight = json::numberOpt(json, QStringLiteral("weight"));
    p.description = json::text(json, QStringLiteral("description"));
    p.saleCurrencyCode = json::textOpt(json, QStringLiteral("saleCurrencyCode"));
    p.buyCurrencyCode = json::textOpt(json, QStringLiteral("buyCurrencyCode"));
    p.imageUrl = json::text(json, QStringLiteral("imageUrl"));
    // Goes through idOf() because the server may send this id as a text or as a number; it is held
    // as text either way.
    p.groupId = records::idOf(json.value(QStringLiteral("groupId")));
    p.countryCode = json::text(json, QStringLiteral("countryCode"));
    p.supplierId = records::idOf(json.value(QStringLiteral("supplierId")));
    // The name comes from the nested "supplier" object, but only when "supplierId" is there:
    // without the id, supplierName stays none even if the object has a name.
    if (p.supplierId)
        p.supplierName =
            json::textOpt(records::member(json, QStringLiteral("supplier")), QStringLiteral("name"));
    return p;
}
