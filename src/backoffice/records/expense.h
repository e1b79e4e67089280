#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// Money taken out of a cash account for a purpose.
struct Expense
{
    double amount = 0;
    QString article;          // the category; "" when absent
    QString comment;          // "" when absent
    QString date;             // ISO-8601 as sent
    QString accountName;      // "" when absent
    QString counterpartyName; // "" when absent

    static std::optional<Expense> fromJson(const QJsonObject &json);
    bool operator==(const Expense &) const = default;
};

// A period's expenses in the server's order and the server's total of them.
struct ExpensePeriod
{
    QList<Expense> rows;
    double total = 0;
};
