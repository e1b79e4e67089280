#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// One payment on a counterparty's account: received from it ("INCOMING")
// or paid to it (any other type).
struct CounterpartyPayment
{
    QString type;                // empty when absent or not a text
    double amount = 0;           // missing or not a number: 0
    std::optional<QString> date; // ISO-8601, as the server wrote it
    QString comment;

    bool incoming() const { return type == u"INCOMING"; }
    // Invalid when absent or unparsable.
    QDateTime time() const;

    static std::optional<CounterpartyPayment> fromJson(const QJsonObject &json);
    bool operator==(const CounterpartyPayment &) const = default;
};
