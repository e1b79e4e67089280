#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One product of the "product-profit" report.
struct ProfitRow
{
    QString name;      // a text, or a number's digits; empty otherwise
    double profit = 0; // missing or not a number: 0
    double margin = 0; // a percentage

    static std::optional<ProfitRow> fromJson(const QJsonObject &json);
    bool operator==(const ProfitRow &) const = default;
};

// The "product-profit" report of one period: its totals and its rows in the
// server's order (by profit, highest first).
struct ProfitReport
{
    // Of "totals"; none when the reply has no totals or the field is no number.
    std::optional<double> revenue;
    std::optional<double> profit;
    QList<ProfitRow> rows;

    // The reply's top level: "totals" (an object, may be absent) and "rows".
    static ProfitReport of(const std::optional<QJsonObject> &totals, const QJsonArray &rows);
    bool operator==(const ProfitReport &) const = default;
};
