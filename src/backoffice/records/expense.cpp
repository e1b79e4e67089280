/*
 * Reads one expense, which only a bad amount can refuse. The account and counterparty arrive as
 * nested objects, and just their names are kept; a missing object leaves the name empty like the
 * other texts.
 */
#include "backoffice/records/expense.h"

#include "backoffice/records/record_reader.h"

std::optional<Expense> Expense::fromJson(const QJsonObject &json)
{
    records::Numbers numbers(json);
    Expense e;
    e.amount = numbers.number(QStringLiteral("amount"));
    if (!numbers.ok())
        return std::nullopt;
    e.article = json::text(json, QStringLiteral("article"));
    e.comment = json::text(json, QStringLiteral("comment"));
    e.date = json::text(json, QStringLiteral("date"));
    e.accountName = json::text(records::member(json, QStringLiteral("account")), QStringLiteral("name"));
    e.counterpartyName =
        json::text(records::member(json, QStringLiteral("counterparty")), QStringLiteral("name"));
    return e;
}
