/*
 * Reads one account from JSON, with its id checked before anything else.
 */
#include "backoffice/records/cash_account.h"

#include "backoffice/records/record_reader.h"

std::optional<CashAccount> CashAccount::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    records::Numbers numbers(json);
    CashAccount a;
    a.id = *id;
    a.name = json::textOpt(json, QStringLiteral("name"));
    // The match is exact: "bank" in small letters reads as a cash desk.
    a.isBank = json.value(QStringLiteral("type")) == QJsonValue(QStringLiteral("BANK"));
    a.balance = numbers.number(QStringLiteral("balance"));
    // Asked after the last number is read, so a bad balance is noticed.
    if (!numbers.ok())
        return std::nullopt;
    return a;
}
