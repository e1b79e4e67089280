/*
 * Reads a product hit from JSON or from a QVariant. fromJson() refuses no object, so an id may
 * come back empty and callers must allow for that.
 */
#include "backoffice/records/product_hit.h"

#include "backoffice/records/record_reader.h"

std::optional<ProductHit> ProductHit::fromJson(const QJsonObject &json)
{
    ProductHit p;
    p.id = json::text(json, QStringLiteral("id"));
    p.name = json::textOpt(json, QStringLiteral("name"));
    p.imageUrl = json::text(json, QStringLiteral("imageUrl"));
    p.productNumber = records::written(json, QStringLiteral("productNumber"));
    p.article = json::text(json, QStringLiteral("article"));
    p.barcode = json::text(json, QStringLiteral("barcode"));
    // Both prices and the total stock stay none when missing, whereas "available" is read as a
    // plain number.
    p.salePriceBase = json::numberOpt(json, QStringLiteral("salePriceBase"));
    p.salePrice = json::numberOpt(json, QStringLiteral("salePrice"));
    p.available = json::number(json, QStringLiteral("available"));
    p.totalStock = json::numberOpt(json, QStringLiteral("totalStock"));
    return p;
}

std::optional<ProductHit> ProductHit::fromVariant(const QVariant &value)
{
    return records::fromVariant<ProductHit>(value);
}
