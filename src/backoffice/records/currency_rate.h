#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// A currency of the organisation with its rate in so'm.
struct CurrencyRate
{
    QString id; // the key of a rate change, not the code
    QString code;
    QString name;
    QString symbol;
    double rate = 0;     // so'm per unit; 0 when absent
    bool isBase = false; // only "isDefault": true exactly

    // A currency without an id cannot be changed: it refuses the list.
    static std::optional<CurrencyRate> fromJson(const QJsonObject &json);
    bool operator==(const CurrencyRate &) const = default;
};
