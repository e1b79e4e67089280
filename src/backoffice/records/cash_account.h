#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A cash desk or bank account of the organisation with its balance.
struct CashAccount
{
    QString id;
    std::optional<QString> name;
    bool isBank = false; // "type" "BANK"; anything else is a cash desk
    double balance = 0;  // may be below 0

    // An account without an id cannot take money: it refuses the list.
    static std::optional<CashAccount> fromJson(const QJsonObject &json);
    bool operator==(const CashAccount &) const = default;
};

// The accounts in the server's order and the server's total of all funds.
struct CashAccountList
{
    QList<CashAccount> accounts;
    double total = 0;
};
