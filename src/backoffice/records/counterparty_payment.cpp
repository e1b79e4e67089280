#include "backoffice/records/counterparty_payment.h"

#include "backoffice/records/record_reader.h"

QDateTime CounterpartyPayment::time() const
{
    return date ? QDateTime::fromString(*date, Qt::ISODateWithMs) : QDateTime();
}

std::optional<CounterpartyPayment> CounterpartyPayment::fromJson(const QJsonObject &json)
{
    records::Numbers numbers(json);
    CounterpartyPayment p;
    p.type = json::text(json, QStringLiteral("type"));
    p.amount = numbers.number(QStringLiteral("amount"));
    if (!numbers.ok())
        return std::nullopt;
    p.date = json::textOpt(json, QStringLiteral("date"));
    p.comment = json::text(json, QStringLiteral("comment"));
    return p;
}
