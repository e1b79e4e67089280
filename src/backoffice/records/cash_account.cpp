#include "backoffice/records/cash_account.h"

#include "backoffice/records/record_reader.h"

#include <cmath>

std::optional<CashAccount> CashAccount::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    CashAccount a;
    a.id = *id;
    a.name = json::textOpt(json, QStringLiteral("name"));
    a.isBank = json.value(QStringLiteral("type")) == QJsonValue(QStringLiteral("BANK"));
    const double balance = json::number(json, QStringLiteral("balance"));
    a.balance = std::isfinite(balance) ? balance : 0;
    return a;
}
