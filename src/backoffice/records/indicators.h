#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One retail point of the indicators.
struct IndicatorPoint
{
    std::optional<QString> name; // any value but null, as text
    double cashInRegister = 0;
    double revenue = 0;
    bool operator==(const IndicatorPoint &) const = default;
};

// The organisation's key figures of one period, as the server sums them.
// Every key may be missing: a missing figure is 0, a missing series or list
// is empty, a member of the wrong shape counts as missing. A figure, or a
// point of a series, that is not a number refuses the whole record.
struct Indicators
{
    QList<double> salesCurrent; // "sales"."current"
    QList<double> salesCompare; // "sales"."compare"
    QList<double> moneyNet;     // "money"."net"
    QStringList labels;         // the text of each point of both series
    double salesCount = 0;
    double salesSum = 0;
    double salesChangePct = 0;
    double profit = 0;
    double profitChangePct = 0;
    double cashBalance = 0;
    double moneyIn = 0;
    double moneyOut = 0;
    double moneyDiff = 0;
    double moneyChangePct = 0;
    QList<IndicatorPoint> points;

    static std::optional<Indicators> fromJson(const QJsonObject &data);
    bool operator==(const Indicators &) const = default;
};
