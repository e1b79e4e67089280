#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// What a register's cash operation and a counterparty's payment both are:
// an amount of money of some type, on a day, with a comment.
struct MoneyMove
{
    QString type;                // empty when absent or not a text
    double amount = 0;           // as sent; missing or not a number: 0
    std::optional<QString> date; // ISO-8601, as the server wrote it
    QString comment;

    // Invalid when absent or unparsable.
    QDateTime time() const;
    bool operator==(const MoneyMove &) const = default;

protected:
    // The four fields from `json`; false when the amount is refused.
    bool readMove(const QJsonObject &json);
};
