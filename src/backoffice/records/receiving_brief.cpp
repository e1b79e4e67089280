#include "backoffice/records/receiving_brief.h"

#include "backoffice/records/record_reader.h"

std::optional<ReceivingBrief> ReceivingBrief::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    ReceivingBrief r;
    r.id = *id;
    r.number = records::written(json, QStringLiteral("number")).value_or(QString());
    r.numberValue = json::number(json, QStringLiteral("number"));
    r.date = json::textOpt(json, QStringLiteral("date"));
    const QJsonObject counterparty = records::member(json, QStringLiteral("counterparty"));
    r.counterpartyId =
        records::idOf(json.value(QStringLiteral("counterpartyId")))
            .value_or(records::idOf(counterparty.value(QStringLiteral("id"))).value_or(QString()));
    r.counterpartyName = json::text(counterparty, QStringLiteral("name"));
    r.warehouseName = json::text(records::member(json, QStringLiteral("warehouse")), QStringLiteral("name"));
    r.legalEntityName =
        json::text(records::member(json, QStringLiteral("legalEntity")), QStringLiteral("name"));
    r.itemCount = json::integer(records::member(json, QStringLiteral("_count")), QStringLiteral("items"));
    r.currency = json::text(json, QStringLiteral("currency"));
    r.rate = json::numberOpt(json, QStringLiteral("rate")).value_or(1.0);
    r.total = json::number(json, QStringLiteral("total"));
    r.paid = json::number(json, QStringLiteral("paid"));
    return r;
}
