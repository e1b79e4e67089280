/*
 * Reads stock documents and legal entities. Neither needs an id: it is left empty when none can be
 * read. A document is refused only for a bad count or total, a legal entity never.
 */
#include "backoffice/records/stock_document.h"

#include "backoffice/records/record_reader.h"

std::optional<StockDocument> StockDocument::fromJson(const QJsonObject &json)
{
    records::Numbers numbers(json);
    StockDocument d;
    d.id = records::idOf(json.value(QStringLiteral("id"))).value_or(QString());
    if (const std::optional<QString> number = records::written(json, QStringLiteral("number")))
        d.number = *number;
    d.date = json::textOpt(json, QStringLiteral("date"));
    d.warehouseName = json::text(records::member(json, QStringLiteral("warehouse")), QStringLiteral("name"));
    d.itemCount = numbers.integer(records::member(json, QStringLiteral("_count")), QStringLiteral("items"));
    d.total = numbers.number(QStringLiteral("total"));
    // Covers both the item count and the total, since both went through the same reader; it must
    // follow the last numeric read.
    if (!numbers.ok())
        return std::nullopt;
    d.comment = json::text(json, QStringLiteral("comment"));
    return d;
}

std::optional<LegalEntity> LegalEntity::fromJson(const QJsonObject &json)
{
    LegalEntity e;
    e.id = records::idOf(json.value(QStringLiteral("id"))).value_or(QString());
    e.name = json::text(json, QStringLiteral("name"));
    e.isMain = json::flag(json, QStringLiteral("isMain"));
    return e;
}
