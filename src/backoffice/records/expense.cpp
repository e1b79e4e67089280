#include "backoffice/records/expense.h"

#include "backoffice/records/record_reader.h"

#include <cmath>

std::optional<Expense> Expense::fromJson(const QJsonObject &json)
{
    Expense e;
    const double amount = json::number(json, QStringLiteral("amount"));
    e.amount = std::isfinite(amount) ? amount : 0;
    e.article = json::text(json, QStringLiteral("article"));
    e.comment = json::text(json, QStringLiteral("comment"));
    e.date = json::text(json, QStringLiteral("date"));
    e.accountName = json::text(records::member(json, QStringLiteral("account")), QStringLiteral("name"));
    e.counterpartyName =
        json::text(records::member(json, QStringLiteral("counterparty")), QStringLiteral("name"));
    return e;
}
