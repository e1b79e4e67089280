#pragma once

#include "organisation.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// The reports of the demo back office: each a table of "columns", "rows"
// and optional "totals", computed from the organisation's data.
namespace reports {

// A report's period: calendar days in Tashkent, both included; an absent
// bound leaves that side open.
struct Window
{
    QDateTime from; // UTC, inclusive
    QDateTime to;   // UTC, exclusive (the day after the last)

    bool holds(const QDateTime &t) const
    {
        return (!from.isValid() || t >= from) && (!to.isValid() || t < to);
    }
};

// One sold line with its share of the sale's discount.
struct SoldLine
{
    QJsonObject sale;
    QString productId;
    QString name;
    double quantity = 0;
    double revenue = 0;
    double cost = 0;
};

// Columns and tables as the client reads them; numbers right-aligned.
QJsonObject textColumn(const char *key, const char *label, const char *format = "text",
                       const char *align = "");
QJsonObject moneyColumn(const char *key, const char *label);
QJsonObject numberColumn(const char *key, const char *label);
QJsonObject percentColumn(const char *key, const char *label);
QJsonObject reportOf(const QJsonArray &columns, const QJsonArray &rows, const QJsonObject &totals = {});
double roundedTo(double v, int decimals = 0);
// A Tashkent calendar day as noon there, so any zone reads the same day.
QString dayAt(const QDate &day);
QDate tashkentDay(const QDateTime &t);
// Sales of the period that were not voided, and their lines.
QList<QJsonObject> salesIn(const Organisation &org, const Window &w);
QList<SoldLine> linesOf(const Organisation &org, const QList<QJsonObject> &sales);

// Sales reports of a period.
QJsonObject productProfit(const Organisation &org, const Window &w);
QJsonObject topProducts(const Organisation &org, const Window &w);
QJsonObject bySeller(const Organisation &org, const Window &w);
QJsonObject byCustomer(const Organisation &org, const Window &w);
QJsonObject byCategory(const Organisation &org, const Window &w);
QJsonObject averageCheck(const Organisation &org, const Window &w);
QJsonObject abcProducts(const Organisation &org, const Window &w);
QJsonObject abcCustomers(const Organisation &org, const Window &w);
QJsonObject returnsAnalysis(const Organisation &org, const Window &w);

// Stock and money: snapshots, except the dead stock of a period.
QJsonObject deadStock(const Organisation &org, const Window &w);
QJsonObject reorder(const Organisation &org);
QJsonObject valuation(const Organisation &org);
QJsonObject reservations();
QJsonObject expiry(const Organisation &org);
QJsonObject receivables(const Organisation &org);
QJsonObject cash(const Organisation &org);
QJsonObject loyalty(const Organisation &org);

} // namespace reports
