/*
 * Reads the documents of several collections into one common record and picks the text naming the
 * party. The id, date, names and lines are optional and cannot refuse a document; only its total
 * and item count can. partyText then works from whichever names were present, so one record serves
 * sales, transfers and plain warehouse documents.
 */
#include "backoffice/records/listed_doc.h"

#include "backoffice/records/record_reader.h"

namespace {
const QString kDash = QStringLiteral("—");

// The "name" text of a nested map; none when the map or its name is missing.
std::optional<QString> nestedName(const QJsonObject &json, const QString &key)
{
    return json::textOpt(records::member(json, key), QStringLiteral("name"));
}

bool filled(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}
} // namespace

std::optional<ListedDocLine> ListedDocLine::fromJson(const QJsonObject &json)
{
    ListedDocLine l;
    l.name = json::text(json, QStringLiteral("name"));
    l.quantity = json::number(json, QStringLiteral("quantity"));
    const QJsonValue price = json.value(QStringLiteral("price"));
    // Null or absent leaves no price, while any other kind gives a price: 12 stays 12, but a text
    // "12" becomes 0 and the line still counts as priced.
    if (!price.isUndefined() && !price.isNull())
        l.price = price.isDouble() ? price.toDouble() : 0.0;
    if (const QJsonValue id = json.value(QStringLiteral("productId")); !id.isUndefined())
        l.productId = records::idOf(id);
    return l;
}

std::optional<ListedDoc> ListedDoc::fromJson(const QJsonObject &json)
{
    records::Numbers numbers(json);
    ListedDoc d;
    d.id = records::idOf(json.value(QStringLiteral("id")));
    d.number = records::written(json, QStringLiteral("number")).value_or(QString());
    d.total = numbers.number(QStringLiteral("total"));
    // A date that does not parse is left out, and the document is still listed.
    if (const auto text = json::textOpt(json, QStringLiteral("date"))) {
        const QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
        if (t.isValid())
            d.date = t;
    }
    d.itemCount =
        numbers.integerOpt(records::member(json, QStringLiteral("_count")), QStringLiteral("items"));
    if (!numbers.ok())
        return std::nullopt;
    d.counterpartyName = nestedName(json, QStringLiteral("counterparty"));
    d.retailPointName = nestedName(json, QStringLiteral("retailPoint"));
    d.sourceWarehouseName = nestedName(json, QStringLiteral("sourceWarehouse"));
    d.targetWarehouseName = nestedName(json, QStringLiteral("targetWarehouse"));
    d.warehouseName = nestedName(json, QStringLiteral("warehouse"));
    if (const QJsonValue items = json.value(QStringLiteral("items")); items.isArray()) {
        // ListedDocLine::fromJson has no path that returns none, so its result is dereferenced
        // unchecked. If it ever refuses a line, this loop must test for that first.
        QList<ListedDocLine> lines;
        // A line that is not a map is skipped, not the whole document.
        for (const QJsonValue &v : items.toArray())
            if (v.isObject())
                lines << *ListedDocLine::fromJson(v.toObject());
        // An empty "items" array gives an empty list, which differs from none, the sign that no
        // list was sent.
        d.items = lines;
    }
    d.comment = json::textOpt(json, QStringLiteral("comment"));
    return d;
}

QString ListedDoc::partyText() const
{
    // An empty name counts as missing here, so the next candidate gets its turn.
    if (filled(counterpartyName))
        return *counterpartyName;
    if (filled(retailPointName))
        return *retailPointName;
    // One warehouse of the pair is enough to show a transfer: source "A" without a target gives "A
    // → —". The single warehouse is used only when both are missing.
    if (!sourceWarehouseName && !targetWarehouseName)
        return filled(warehouseName) ? *warehouseName : kDash;
    return sourceWarehouseName.value_or(kDash) + QStringLiteral(" → ") + targetWarehouseName.value_or(kDash);
}
