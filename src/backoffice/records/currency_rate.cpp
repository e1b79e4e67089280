/*
 * Builds one currency record, refusing it when the id cannot be used or the rate fails the number
 * check; the texts never refuse it.
 */
#include "backoffice/records/currency_rate.h"

#include "backoffice/records/record_reader.h"

std::optional<CurrencyRate> CurrencyRate::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    records::Numbers numbers(json);
    CurrencyRate c;
    c.id = *id;
    c.code = json::text(json, QStringLiteral("code"));
    c.name = json::text(json, QStringLiteral("name"));
    c.symbol = json::text(json, QStringLiteral("symbol"));
    c.rate = numbers.number(QStringLiteral("rate"));
    if (!numbers.ok())
        return std::nullopt;
    // A text "true" or a number 1 is not a bool, so either leaves isBase false.
    const QJsonValue base = json.value(QStringLiteral("isDefault"));
    c.isBase = base.isBool() && base.toBool();
    return c;
}
