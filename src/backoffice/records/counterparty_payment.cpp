#include "backoffice/records/counterparty_payment.h"

#include "backoffice/reply.h"

#include <cmath>

QDateTime CounterpartyPayment::time() const
{
    return date ? QDateTime::fromString(*date, Qt::ISODateWithMs) : QDateTime();
}

std::optional<CounterpartyPayment> CounterpartyPayment::fromJson(const QJsonObject &json)
{
    CounterpartyPayment p;
    p.type = json::text(json, QStringLiteral("type"));
    const QJsonValue amount = json.value(QStringLiteral("amount"));
    if (amount.isDouble() && std::isfinite(amount.toDouble()))
        p.amount = amount.toDouble();
    p.date = json::textOpt(json, QStringLiteral("date"));
    p.comment = json::text(json, QStringLiteral("comment"));
    return p;
}
