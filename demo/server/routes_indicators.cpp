/*
 * Builds the dashboard reply for a day, week or month next to the period just before it. The range
 * is turned into two bucketed periods, each is reduced to figures by the same function, and the
 * handler derives the percentage changes from the pair. Cash balances and register contents are
 * read as they stand now, whatever the range. Buckets are counted in seconds from a UTC start that
 * matches midnight in Tashkent, so that start and the bucket length must agree.
 */
#include "report_tables.h"
#include "routes.h"
#include "sales_math.h"
#include "views.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {
using views::str;

// Buckets of a period in Tashkent time: the hours of a day, or the days of a
// calendar week (from Monday) or month (from the 1st), as the app's "today",
// "this week" and "this month" mean them.
struct Period
{
    // The period is half-open: it starts here and ends just before start + bucketSecs * buckets.
    QDateTime start; // UTC
    qint64 bucketSecs;
    int buckets;
    QStringList labels;

    // Gives the index of the bucket holding t, or -1 outside the period. With hourly buckets, 5400
    // seconds after the start is 5400 / 3600 = 1, the second hour; 86400 seconds gives 24, which
    // is past the last bucket. The negative test comes first because integer division would round
    // a small negative offset to bucket 0.
    int bucketOf(const QDateTime &t) const
    {
        const qint64 s = start.secsTo(t);
        return s < 0 ? -1 : s / bucketSecs < buckets ? int(s / bucketSecs) : -1;
    }
    reports::Window window() const { return {start, start.addSecs(bucketSecs * buckets)}; }
};

// The date is first read as midnight UTC, then moved back by the Tashkent offset. At UTC+5, 2
// March starts at 19:00 UTC on 1 March.
QDateTime midnight(const QDate &d)
{
    return QDateTime(d, QTime(0, 0), Qt::UTC).addSecs(-Organisation::kTashkentSecs);
}

Period hoursOf(const QDate &day)
{
    Period p{midnight(day), 3600, 24, {}};
    for (int h = 0; h < 24; ++h)
        p.labels.append(QStringLiteral("%1:00").arg(h, 2, 10, QChar(u'0')));
    return p;
}

Period daysOf(const QDate &first, int days)
{
    // Days can have a fixed 86400 seconds because the offset from UTC is a constant here.
    Period p{midnight(first), 86400, days, {}};
    for (int d = 0; d < days; ++d)
        p.labels.append(first.addDays(d).toString(QStringLiteral("dd.MM")));
    return p;
}

// The period of the range and the one just before it.
std::pair<Period, Period> periodsOf(const QString &range, const QDateTime &now)
{
    const QDate today = reports::tashkentDay(now);
    if (range == QLatin1String("today"))
        return {hoursOf(today), hoursOf(today.addDays(-1))};
    if (range == QLatin1String("week")) {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so Wednesday moves back 2 days and
        // Sunday 6.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return {daysOf(monday, 7), daysOf(monday.addDays(-7), 7)};
    }
    if (range == QLatin1String("month")) {
        const QDate first(today.year(), today.month(), 1);
        const QDate before = first.addMonths(-1);
        // The two months may differ in length: March gives 31 buckets and February 28, so the
        // compare series can be shorter or longer than the current one and its labels.
        return {daysOf(first, first.daysInMonth()), daysOf(before, before.daysInMonth())};
    }
    refuse(400, QStringLiteral("\"range\" noto'g'ri"));
}

// Totals and per-bucket series of one period; sales and net hold one entry per bucket, zero where
// nothing happened.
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
    // Adds one table to the cash flow. The sign decides both the direction in net and whether the
    // amount counts as in or out, while in and out themselves are summed without a sign. Voided
    // rows and rows outside the period are skipped.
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
    const QList<QJsonObject> sold = reports::salesIn(org, p.window());
    for (const QJsonObject &s : sold) {
        ++f.count;
        f.sum += s.value(QStringLiteral("total")).toDouble();
        // The index is used without a check, so salesIn must return only sales that fall inside
        // p.window().
        f.sales[p.bucketOf(views::time(s.value(QStringLiteral("date"))))] +=
            s.value(QStringLiteral("total")).toDouble();
    }
    // Profit as the profit analysis counts it, so the two agree on the same days.
    for (const reports::SoldLine &l : reports::linesOf(org, sold))
        f.profit += l.revenue - l.cost;
    // Cash flow takes what was paid, while the sales figures take the total: a sale of 100 with 60
    // paid adds 100 to sum and 60 to in.
    money(org.sales, +1, "paid");
    money(org.returns, -1, "total");
    money(org.expenses, -1, "amount");
    return f;
}

// Dividing by the absolute value keeps the sign equal to the direction of change even from a loss:
// from -50 to 25 is 75 / 50 * 100 = +150. A zero base gives 0 instead of a division by zero.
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
} // namespace

void addIndicatorRoutes(RouteContext c)
{
    Organisation &org = c.org;

    c.router.add("GET", "/api/indicators", [&org](DemoRequest &req) {
        const QString range = req.hasQuery(QStringLiteral("range")) ? req.queryValue(QStringLiteral("range"))
                                                                    : QStringLiteral("today");
        const auto [period, before] = periodsOf(range, org.now());
        const Figures cur = figures(org, period);
        const Figures prev = figures(org, before);
        double cashBalance = 0;
        for (const QJsonObject &a : org.cashAccounts.rows())
            cashBalance += a.value(QStringLiteral("balance")).toDouble();
        QJsonArray points;
        for (const QJsonObject &rp : org.retailPoints.rows()) {
            // Revenue per point is summed from the sales table with the period's own bucketOf as
            // the date test, so it follows the chosen range.
            double revenue = 0;
            for (const QJsonObject &s : org.sales.rows())
                if (str(s, "retailPointId") == str(rp, "id") && !s.value(QStringLiteral("voided")).toBool() &&
                    period.bucketOf(views::time(s.value(QStringLiteral("date")))) >= 0)
                    revenue += s.value(QStringLiteral("total")).toDouble();
            // Without an open shift the register is reported as 0.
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
