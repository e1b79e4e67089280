#include "routes.h"
#include "sales_math.h"
#include "views.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {
using views::str;

// Buckets of a period in Tashkent time: hours of today, or days of the last
// week or month; the comparison period is the one just before.
struct Period
{
    QDateTime start; // UTC
    qint64 bucketSecs;
    int buckets;
    QStringList labels;

    int bucketOf(const QDateTime &t) const
    {
        const qint64 s = start.secsTo(t);
        return s < 0 ? -1 : s / bucketSecs < buckets ? int(s / bucketSecs) : -1;
    }
    Period previous() const { return {start.addSecs(-bucketSecs * buckets), bucketSecs, buckets, labels}; }
};

Period periodOf(const QString &range, const QDateTime &now)
{
    const QDate today = now.addSecs(Organisation::kTashkentSecs).date();
    const auto midnight = [](const QDate &d) {
        return QDateTime(d, QTime(0, 0), Qt::UTC).addSecs(-Organisation::kTashkentSecs);
    };
    Period p;
    if (range == QLatin1String("today")) {
        p = {midnight(today), 3600, 24, {}};
        for (int h = 0; h < 24; ++h)
            p.labels.append(QStringLiteral("%1:00").arg(h, 2, 10, QChar(u'0')));
        return p;
    }
    const int days = range == QLatin1String("week") ? 7 : range == QLatin1String("month") ? 30 : 0;
    if (days == 0)
        refuse(400, QStringLiteral("\"range\" noto'g'ri"));
    p = {midnight(today.addDays(1 - days)), 86400, days, {}};
    for (int d = 0; d < days; ++d)
        p.labels.append(today.addDays(1 - days + d).toString(QStringLiteral("dd.MM")));
    return p;
}

struct Figures
{
    QList<double> sales, net;
    int count = 0;
    double sum = 0, profit = 0, in = 0, out = 0;
};

Figures figures(const Organisation &org, const Period &p)
{
    Figures f;
    f.sales = QList<double>(p.buckets, 0.0);
    f.net = QList<double>(p.buckets, 0.0);
    const auto money = [&](const Table &t, double sign, const char *key) {
        for (const QJsonObject &row : t.rows()) {
            const int b = p.bucketOf(views::time(row.value(QStringLiteral("date"))));
            if (b < 0 || row.value(QStringLiteral("voided")).toBool())
                continue;
            const double amount = row.value(QLatin1String(key)).toDouble();
            f.net[b] += sign * amount;
            (sign > 0 ? f.in : f.out) += amount;
        }
    };
    for (const QJsonObject &s : org.sales.rows()) {
        const int b = p.bucketOf(views::time(s.value(QStringLiteral("date"))));
        if (b < 0 || s.value(QStringLiteral("voided")).toBool())
            continue;
        ++f.count;
        f.sum += s.value(QStringLiteral("total")).toDouble();
        f.profit += sales::profit(s);
        f.sales[b] += s.value(QStringLiteral("total")).toDouble();
    }
    money(org.sales, +1, "paid");
    money(org.returns, -1, "total");
    money(org.expenses, -1, "amount");
    return f;
}

double changePct(double now, double before)
{
    return before == 0 ? 0 : (now - before) / std::abs(before) * 100;
}

QJsonArray toArray(const QList<double> &v)
{
    QJsonArray out;
    for (double x : v)
        out.append(x);
    return out;
}
// A report's bound: a calendar day in Tashkent; "to" takes its whole day.
QDateTime reportBound(const DemoRequest &req, const QString &key, bool end)
{
    const QString text = req.queryValue(key);
    if (text.isEmpty())
        return {};
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid())
        refuse(400, QStringLiteral("\"%1\" noto'g'ri").arg(key));
    return QDateTime(end ? day.addDays(1) : day, QTime(0, 0), Qt::UTC).addSecs(-Organisation::kTashkentSecs);
}

// Revenue, cost and profit of each product sold in [from, to], the sale's
// discount spread over its lines; most profitable first.
QJsonObject productProfit(const Organisation &org, const QDateTime &from, const QDateTime &to)
{
    struct Row
    {
        QString name;
        double quantity = 0, revenue = 0, cost = 0;
    };
    QHash<QString, Row> rows;
    double revenue = 0, cost = 0;
    for (const QJsonObject &s : org.sales.rows()) {
        if (s.value(QStringLiteral("voided")).toBool())
            continue;
        const QDateTime at = views::time(s.value(QStringLiteral("date")));
        if ((from.isValid() && at < from) || (to.isValid() && at >= to))
            continue;
        const QJsonArray lines = s.value(QStringLiteral("items")).toArray();
        double gross = 0;
        for (const QJsonValue &v : lines)
            gross += v.toObject().value(QStringLiteral("quantity")).toDouble() *
                     v.toObject().value(QStringLiteral("price")).toDouble();
        const double share = gross > 0 ? s.value(QStringLiteral("total")).toDouble() / gross : 0;
        for (const QJsonValue &v : lines) {
            const QJsonObject l = v.toObject();
            const double q = l.value(QStringLiteral("quantity")).toDouble();
            const double buy =
                l.contains(QStringLiteral("buyPrice"))
                    ? l.value(QStringLiteral("buyPrice")).toDouble()
                    : org.products.get(str(l, "productId")).value(QStringLiteral("buyPrice")).toDouble();
            Row &r = rows[str(l, "productId")];
            r.name = str(l, "name");
            r.quantity += q;
            r.revenue += q * l.value(QStringLiteral("price")).toDouble() * share;
            r.cost += q * buy;
        }
    }
    QList<Row> list = rows.values();
    std::sort(list.begin(), list.end(), [](const Row &a, const Row &b) {
        return a.revenue - a.cost > b.revenue - b.cost ||
               (a.revenue - a.cost == b.revenue - b.cost && a.name < b.name);
    });
    QJsonArray out;
    for (const Row &r : list) {
        revenue += r.revenue;
        cost += r.cost;
        const double profit = std::round(r.revenue - r.cost);
        out.append(
            QJsonObject{{QStringLiteral("name"), r.name},
                        {QStringLiteral("quantity"), r.quantity},
                        {QStringLiteral("revenue"), std::round(r.revenue)},
                        {QStringLiteral("profit"), profit},
                        {QStringLiteral("margin"),
                         r.revenue > 0 ? std::round((r.revenue - r.cost) / r.revenue * 1000) / 10 : 0.0}});
    }
    const auto column = [](const char *key, const char *label, const char *format) {
        return QJsonObject{{QStringLiteral("key"), QLatin1String(key)},
                           {QStringLiteral("label"), QString::fromUtf8(label)},
                           {QStringLiteral("format"), QLatin1String(format)}};
    };
    return {{QStringLiteral("columns"),
             QJsonArray{column("name", "Mahsulot", "text"), column("quantity", "Soni", "number"),
                        column("revenue", "Tushum", "money"), column("profit", "Foyda", "money"),
                        column("margin", "Marja, %", "number")}},
            {QStringLiteral("rows"), out},
            {QStringLiteral("totals"), QJsonObject{{QStringLiteral("revenue"), std::round(revenue)},
                                                   {QStringLiteral("profit"), std::round(revenue - cost)}}}};
}
} // namespace

void addIndicatorRoutes(RouteContext c)
{
    Organisation &org = c.org;

    // Reports keep their tables at the top level; only the profit report is kept here.
    c.router.add("GET", "/api/reports/:key", [&org](DemoRequest &req) {
        if (req.param(QStringLiteral("key")) != QLatin1String("product-profit"))
            refuse(404, QStringLiteral("Hisobot topilmadi"));
        const QDateTime from = reportBound(req, QStringLiteral("from"), false);
        const QDateTime to = reportBound(req, QStringLiteral("to"), true);
        return DemoReply::json(200, productProfit(org, from, to));
    });
    c.router.add("GET", "/api/indicators", [&org](DemoRequest &req) {
        const QString range = req.hasQuery(QStringLiteral("range")) ? req.queryValue(QStringLiteral("range"))
                                                                    : QStringLiteral("today");
        const Period period = periodOf(range, org.now());
        const Figures cur = figures(org, period);
        const Figures prev = figures(org, period.previous());
        double cashBalance = 0;
        for (const QJsonObject &a : org.cashAccounts.rows())
            cashBalance += a.value(QStringLiteral("balance")).toDouble();
        QJsonArray points;
        for (const QJsonObject &rp : org.retailPoints.rows()) {
            double revenue = 0;
            for (const QJsonObject &s : org.sales.rows())
                if (str(s, "retailPointId") == str(rp, "id") && !s.value(QStringLiteral("voided")).toBool() &&
                    period.bucketOf(views::time(s.value(QStringLiteral("date")))) >= 0)
                    revenue += s.value(QStringLiteral("total")).toDouble();
            const auto open = views::openShift(org, str(rp, "id"));
            const double inRegister = open ? sales::shiftSummary(org, str(*open, "id"))
                                                 .value(QStringLiteral("expectedCash"))
                                                 .toDouble()
                                           : 0;
            points.append(QJsonObject{{QStringLiteral("id"), str(rp, "id")},
                                      {QStringLiteral("name"), str(rp, "name")},
                                      {QStringLiteral("cashInRegister"), inRegister},
                                      {QStringLiteral("revenue"), revenue}});
        }
        const QJsonObject totals{
            {QStringLiteral("salesCount"), cur.count},
            {QStringLiteral("salesSum"), cur.sum},
            {QStringLiteral("salesChangePct"), changePct(cur.sum, prev.sum)},
            {QStringLiteral("profit"), cur.profit},
            {QStringLiteral("profitChangePct"), changePct(cur.profit, prev.profit)},
            {QStringLiteral("cashBalance"), cashBalance},
            {QStringLiteral("moneyIn"), cur.in},
            {QStringLiteral("moneyOut"), cur.out},
            {QStringLiteral("moneyDiff"), cur.in - cur.out},
            {QStringLiteral("moneyChangePct"), changePct(cur.in - cur.out, prev.in - prev.out)}};
        return DemoReply::data(QJsonObject{
            {QStringLiteral("sales"), QJsonObject{{QStringLiteral("current"), toArray(cur.sales)},
                                                  {QStringLiteral("compare"), toArray(prev.sales)}}},
            {QStringLiteral("money"), QJsonObject{{QStringLiteral("net"), toArray(cur.net)}}},
            {QStringLiteral("labels"), QJsonArray::fromStringList(period.labels)},
            {QStringLiteral("totals"), totals},
            {QStringLiteral("points"), points}});
    });
}
