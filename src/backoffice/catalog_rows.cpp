/*
 * Turns JSON from the server into rows ready to be stored, refusing what has the wrong shape. The
 * row functions read fields through a FieldReader and ask ok() at the end, so one bad field makes
 * the whole row none. catalogRows applies productRow to the elements of "data" in order and passes
 * such a refusal on for the entire reply.
 */
#include "backoffice/catalog_rows.h"

#include "backoffice/strict_json.h"

#include <QJsonArray>
#include <QJsonDocument>

std::optional<ProductsCompanion> productRow(const QJsonObject &json, const QString &pointId)
{
    FieldReader r(json);
    ProductsCompanion p = ProductsCompanion::insert(r.requiredText(QStringLiteral("id")), pointId,
                                                    r.requiredText(QStringLiteral("name")));
    p.productNumber = r.integer(QStringLiteral("productNumber"));
    p.article = r.text(QStringLiteral("article"));
    p.barcode = r.text(QStringLiteral("barcode"));
    // Defaults stand in for missing values: a product with just an id and a name gets "dona", zero
    // for both prices and for available, and "UZS".
    p.unit = r.text(QStringLiteral("unit")).value_or(QStringLiteral("dona"));
    p.imageUrl = r.text(QStringLiteral("imageUrl"));
    p.salePrice = r.number(QStringLiteral("salePrice")).value_or(0);
    p.retailPrice = r.number(QStringLiteral("retailPrice")).value_or(0);
    p.available = r.number(QStringLiteral("available")).value_or(0);
    p.currency = r.text(QStringLiteral("saleCurrencyCode")).value_or(QStringLiteral("UZS"));
    p.groupId = r.text(QStringLiteral("groupId"));
    p.groupName = r.text(QStringLiteral("groupName"));
    if (!r.ok())
        return std::nullopt;
    return p;
}

std::optional<RetailPointsCompanion> pointRow(const QJsonObject &json, const QDateTime &syncedAt)
{
    FieldReader r(json);
    RetailPointsCompanion p = RetailPointsCompanion::insert(r.requiredText(QStringLiteral("id")),
                                                            r.requiredText(QStringLiteral("name")),
                                                            r.requiredText(QStringLiteral("warehouseId")));
    p.cashAccountId = r.text(QStringLiteral("cashAccountId"));
    p.address = r.text(QStringLiteral("address"));
    // The open shift is the first of "shifts", whatever follows it.
    std::optional<QString> shiftId;
    std::optional<qint64> shiftNumber;
    const auto shifts = r.list(QStringLiteral("shifts"));
    if (shifts && !shifts->isEmpty()) {
        const QJsonValue first = shifts->first();
        if (!first.isObject())
            return std::nullopt;
        // The shift has a reader of its own, so its errors do not reach r and its ok() must be
        // asked here as well.
        FieldReader shift(first.toObject());
        shiftId = shift.text(QStringLiteral("id"));
        shiftNumber = shift.integer(QStringLiteral("number"));
        if (!shift.ok())
            return std::nullopt;
    }
    p.openShiftId = shiftId;
    p.openShiftNumber = shiftNumber;
    p.syncedAt = std::optional<QDateTime>(syncedAt);
    if (!r.ok())
        return std::nullopt;
    return p;
}

std::optional<QList<ProductsCompanion>> catalogRows(const QByteArray &body, const QString &pointId)
{
    // A body that is not JSON parses to a null document, whose object is empty and whose "data" is
    // undefined, so it ends at the array test below.
    const QJsonValue data = QJsonDocument::fromJson(body).object().value(QStringLiteral("data"));
    if (!data.isArray())
        return std::nullopt;
    const QJsonArray list = data.toArray();
    QList<ProductsCompanion> rows;
    rows.reserve(list.size());
    for (const QJsonValue &v : list) {
        if (!v.isObject())
            return std::nullopt;
        auto row = productRow(v.toObject(), pointId);
        if (!row)
            return std::nullopt;
        rows.append(std::move(*row));
    }
    // An empty "data" gives an empty list, which callers can tell from none.
    return rows;
}
