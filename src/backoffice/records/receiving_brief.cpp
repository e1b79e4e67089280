/*
 * Reads one receiving for lists and pickers. A usable id is required first; the money fields then
 * go through one shared number reader, whose verdict is asked once at the end. Texts and the item
 * count fall back to defaults instead of refusing the record.
 */
#include "backoffice/records/receiving_brief.h"

#include "backoffice/records/record_reader.h"

std::optional<ReceivingBrief> ReceivingBrief::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    records::Numbers numbers(json);
    ReceivingBrief r;
    r.id = *id;
    r.number = records::written(json, QStringLiteral("number")).value_or(QString());
    // The number is shown as written; it sorts as a number only when it is one.
    if (const records::NumberRead n = records::numberOf(json.value(QStringLiteral("number")));
        n.state == records::NumberRead::Read)
        r.numberValue = n.value;
    r.date = json::textOpt(json, QStringLiteral("date"));
    const QJsonObject counterparty = records::member(json, QStringLiteral("counterparty"));
    // The record's own field wins, then the nested counterparty's id; with neither usable the id
    // is empty.
    r.counterpartyId =
        records::idOf(json.value(QStringLiteral("counterpartyId")))
            .value_or(records::idOf(counterparty.value(QStringLiteral("id"))).value_or(QString()));
    r.counterpartyName = json::text(counterparty, QStringLiteral("name"));
    r.warehouseName = json::text(records::member(json, QStringLiteral("warehouse")), QStringLiteral("name"));
    r.legalEntityName =
        json::text(records::member(json, QStringLiteral("legalEntity")), QStringLiteral("name"));
    r.itemCount = json::integer(records::member(json, QStringLiteral("_count")), QStringLiteral("items"));
    r.currency = json::text(json, QStringLiteral("currency"));
    // An absent or null rate becomes 1, but one of the wrong kind, such as "abc", refuses the
    // record.
    r.rate = numbers.number(QStringLiteral("rate"), 1.0);
    r.total = numbers.number(QStringLiteral("total"));
    r.paid = numbers.number(QStringLiteral("paid"));
    // Must follow the last read through `numbers`, or a later bad amount would pass as its
    // default.
    if (!numbers.ok())
        return std::nullopt;
    return r;
}
