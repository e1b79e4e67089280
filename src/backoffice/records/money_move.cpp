/*
 * Reads a money move's type, amount, date and comment from JSON; the date stays as text until
 * time() parses it.
 */
#include "backoffice/records/money_move.h"

#include "backoffice/records/record_reader.h"

QDateTime MoneyMove::time() const
{
    return date ? QDateTime::fromString(*date, Qt::ISODateWithMs) : QDateTime();
}

bool MoneyMove::readMove(const QJsonObject &json)
{
    records::Numbers numbers(json);
    type = json::text(json, QStringLiteral("type"));
    amount = numbers.number(QStringLiteral("amount"));
    // On refusal the type and amount are already overwritten, the date and comment not.
    if (!numbers.ok())
        return false;
    date = json::textOpt(json, QStringLiteral("date"));
    comment = json::text(json, QStringLiteral("comment"));
    return true;
}
