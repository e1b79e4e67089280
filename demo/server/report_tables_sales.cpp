/*
 * Turns sales and returns into report tables, and defines the column, rounding and calendar
 * helpers that the stock reports use too. A sales report starts with salesIn, which picks the
 * sales of the period. Reports about goods then pass them through linesOf, which splits each sale
 * into lines carrying their part of the discount, while reports about receipts read the sale's
 * total directly. The figures are summed unrounded in a hash or map, put in a fixed order, rounded
 * as the rows are written and wrapped by reportOf. No state is kept between calls; the
 * organisation is only read.
 */
#include "report_tables.h"
#include "views.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>

namespace reports {
using views::str;

namespace {
// The keys of rows holding a revenue, the highest first; equal ones by name.
template <typename Rows> QStringList namesByRevenue(const Rows &rows)
{
    // A QHash hands out its keys in no fixed order. They are unique, so revenue and then name
    // settle the place of each one and the same data gives the same table.
    QStringList names = rows.keys();
    // With B at 500, A at 500 and C at 900 the result is C, A, B.
    std::sort(names.begin(), names.end(), [&rows](const QString &a, const QString &b) {
        const double ra = rows.value(a).revenue, rb = rows.value(b).revenue;
        return ra > rb || (ra == rb && a < b);
    });
    return names;
}
} // namespace

// Builds the column object that the other column helpers share. Labels are read as UTF-8 because
// they are shown to people; keys, formats and alignments are plain Latin-1 words. The key must
// match the one used in the rows.
QJsonObject textColumn(const char *key, const char *label, const char *format, const char *align)
{
    QJsonObject c{{QStringLiteral("key"), QLatin1String(key)},
                  {QStringLiteral("label"), QString::fromUtf8(label)},
                  {QStringLiteral("format"), QLatin1String(format)}};
    // An empty text leaves the "align" key out altogether. The pointer is read at once, so it must
    // not be null.
    if (*align)
        c.insert(QStringLiteral("align"), QLatin1String(align));
    return c;
}

QJsonObject moneyColumn(const char *key, const char *label)
{
    return textColumn(key, label, "money", "right");
}

QJsonObject numberColumn(const char *key, const char *label)
{
    return textColumn(key, label, "number", "right");
}

// Percent values are put in the rows on a scale of 0 to 100, so a quarter is 25.0 and not 0.25.
QJsonObject percentColumn(const char *key, const char *label)
{
    return textColumn(key, label, "percent", "right");
}

// Columns and rows are present even when there is nothing to list, so an empty period still yields
// a table with headings.
QJsonObject reportOf(const QJsonArray &columns, const QJsonArray &rows, const QJsonObject &totals)
{
    QJsonObject out{{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), rows}};
    // A report without totals carries no "totals" key, rather than an empty object.
    if (!totals.isEmpty())
        out.insert(QStringLiteral("totals"), totals);
    return out;
}

// Rounds by shifting the decimal point, rounding to a whole number and shifting back: 33.333 with
// two decimals becomes 3333.3, then 3333, then 33.33. Halves go away from zero, so 2.5 gives 3 and
// -2.5 gives -3.
double roundedTo(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// A Tashkent calendar day as noon there, so any zone reads the same day.
QString dayAt(const QDate &day)
{
    // Noon is first written as if it were UTC and then moved back five hours, giving 07:00 UTC,
    // which is 12:00 in Tashkent. tashkentDay turns the result back into the same day.
    return Organisation::iso(QDateTime(day, QTime(12, 0), Qt::UTC).addSecs(-Organisation::kTashkentSecs));
}

// Shifts the time by five hours and reads the date, so 20:30 UTC on the 4th falls on the 5th. The
// argument has to be in UTC, since date() answers in the value's own zone.
QDate tashkentDay(const QDateTime &t)
{
    return t.addSecs(Organisation::kTashkentSecs).date();
}

// Keeps the order of the sales table. A default Window has no valid bound and holds accepts any
// time, which is how the stock reports ask for the whole history.
QList<QJsonObject> salesIn(const Organisation &org, const Window &w)
{
    QList<QJsonObject> out;
    // A sale without a "voided" field reads as false and is counted.
    for (const QJsonObject &s : org.sales.rows())
        if (!s.value(QStringLiteral("voided")).toBool() &&
            w.holds(views::time(s.value(QStringLiteral("date")))))
            out << s;
    return out;
}

// Spreads a sale's total over its lines in proportion to quantity times price. Lines of 2 x 100
// and 1 x 300 make a gross of 500; with a total of 450 the share is 0.9, so they bring 180 and
// 270, which add up to the total again.
QList<SoldLine> linesOf(const Organisation &org, const QList<QJsonObject> &sales)
{
    QList<SoldLine> out;
    for (const QJsonObject &s : sales) {
        const QJsonArray lines = s.value(QStringLiteral("items")).toArray();
        double gross = 0;
        // The gross needs the whole sale, so it is summed before the first line can be given its
        // revenue.
        for (const QJsonValue &v : lines)
            gross += v.toObject().value(QStringLiteral("quantity")).toDouble() *
                     v.toObject().value(QStringLiteral("price")).toDouble();
        // A sale with no gross would divide by zero. Its lines get no revenue, yet their quantity
        // and cost still count.
        const double share = gross > 0 ? s.value(QStringLiteral("total")).toDouble() / gross : 0;
        for (const QJsonValue &v : lines) {
            const QJsonObject l = v.toObject();
            SoldLine line;
            // The line carries its sale along, because topProducts needs the sale's id and
            // deadStock its date.
            line.sale = s;
            line.productId = str(l, "productId");
            line.name = str(l, "name");
            line.quantity = l.value(QStringLiteral("quantity")).toDouble();
            line.revenue = line.quantity * l.value(QStringLiteral("price")).toDouble() * share;
            // A buying price stored on the line wins, even when it is zero, so later changes to
            // the product leave that cost alone. Without one the product's present price is used.
            const double buy =
                l.contains(QStringLiteral("buyPrice"))
                    ? l.value(QStringLiteral("buyPrice")).toDouble()
                    : org.products.get(line.productId).value(QStringLiteral("buyPrice")).toDouble();
            line.cost = line.quantity * buy;
            out << line;
        }
    }
    return out;
}

// The name doubles as the grouping key in byCustomer and abcCustomers. Sales without a
// counterparty share one name there and so form a single group.
QString customerName(const Organisation &org, const QJsonObject &sale)
{
    const QString id = str(sale, "counterpartyId");
    return id.isEmpty() ? QStringLiteral("Chakana xaridor") : str(org.counterparties.get(id), "name");
}

// Revenue of each product sold in the period, the sale's discount spread
// over its lines; most profitable first.

QJsonObject productProfit(const Organisation &org, const Window &w)
{
    struct Row
    {
        QString name;
        double quantity = 0, revenue = 0, cost = 0;
    };
    // Keyed by product id, so two products with the same name stay apart. The first access creates
    // a row of zeros.
    QHash<QString, Row> rows;
    double revenue = 0, cost = 0;
    for (const SoldLine &l : linesOf(org, salesIn(org, w))) {
        Row &r = rows[l.productId];
        // The last line read decides the name, so a product sold under several names is shown
        // under one of them.
        r.name = l.name;
        r.quantity += l.quantity;
        r.revenue += l.revenue;
        r.cost += l.cost;
    }
    QList<Row> list = rows.values();
    // The order is by profit, not revenue: a product with 900 of revenue and 100 of profit comes
    // after one with 400 and 200. The name settles ties, as the hash gives no order of its own.
    std::sort(list.begin(), list.end(), [](const Row &a, const Row &b) {
        return a.revenue - a.cost > b.revenue - b.cost ||
               (a.revenue - a.cost == b.revenue - b.cost && a.name < b.name);
    });
    QJsonArray out;
    // The totals add the unrounded amounts. Three rows of 0.4 each show 0, while the total of 1.2
    // shows 1; adding the shown values would lose it.
    for (const Row &r : list) {
        revenue += r.revenue;
        cost += r.cost;
        // Margin is profit as a part of revenue: 400 of revenue at a cost of 300 gives 25.0.
        // Without revenue it is set to 0 to avoid the division.
        out.append(QJsonObject{{QStringLiteral("name"), r.name},
                               {QStringLiteral("quantity"), r.quantity},
                               {QStringLiteral("revenue"), roundedTo(r.revenue)},
                               {QStringLiteral("profit"), roundedTo(r.revenue - r.cost)},
                               {QStringLiteral("margin"),
                                r.revenue > 0 ? roundedTo((r.revenue - r.cost) / r.revenue * 100, 1) : 0.0}});
    }
    return reportOf({textColumn("name", "Mahsulot"), numberColumn("quantity", "Soni"),
                     moneyColumn("revenue", "Tushum"), moneyColumn("profit", "Foyda"),
                     percentColumn("margin", "Marja")},
                    out,
                    {{QStringLiteral("revenue"), roundedTo(revenue)},
                     {QStringLiteral("profit"), roundedTo(revenue - cost)}});
}

// Ranks products by units sold rather than by money, and also shows how many sales each one
// appeared in.
QJsonObject topProducts(const Organisation &org, const Window &w)
{
    struct Row
    {
        QString name;
        double quantity = 0, revenue = 0;
        // A set of sale ids, so a sale that lists the same product on two lines counts once for
        // it.
        QSet<QString> sales;
    };
    QHash<QString, Row> rows;
    for (const SoldLine &l : linesOf(org, salesIn(org, w))) {
        Row &r = rows[l.productId];
        r.name = l.name;
        r.quantity += l.quantity;
        r.revenue += l.revenue;
        r.sales.insert(str(l.sale, "id"));
    }
    QList<Row> list = rows.values();
    std::sort(list.begin(), list.end(), [](const Row &a, const Row &b) {
        return a.quantity > b.quantity || (a.quantity == b.quantity && a.name < b.name);
    });
    QJsonArray out;
    double quantity = 0, revenue = 0;
    for (const Row &r : list) {
        quantity += r.quantity;
        revenue += r.revenue;
        out.append(QJsonObject{{QStringLiteral("name"), r.name},
                               {QStringLiteral("quantity"), r.quantity},
                               {QStringLiteral("sales"), r.sales.size()},
                               {QStringLiteral("revenue"), roundedTo(r.revenue)}});
    }
    // The number of receipts has no total: a sale of two products is counted in both rows, so the
    // sum could exceed the number of sales.
    return reportOf(
        {textColumn("name", "Mahsulot"), numberColumn("quantity", "Soni"), numberColumn("sales", "Cheklar"),
         moneyColumn("revenue", "Tushum")},
        out, {{QStringLiteral("quantity"), quantity}, {QStringLiteral("revenue"), roundedTo(revenue)}});
}

// Sales of the period grouped by `keyOf`, with each group's share of revenue.
QJsonObject salesBy(const Organisation &org, const Window &w, const char *label,
                    const std::function<QString(const QJsonObject &)> &keyOf)
{
    // Each group is known by the text keyOf returns, which also becomes the name in its row. Sales
    // with equal keys are added together.
    struct Row
    {
        int count = 0;
        double revenue = 0;
    };
    QHash<QString, Row> rows;
    double revenue = 0;
    int count = 0;
    // Works on whole sales and their totals, without linesOf, so the discount is already taken off
    // and the count is one of receipts.
    for (const QJsonObject &s : salesIn(org, w)) {
        Row &r = rows[keyOf(s)];
        ++r.count;
        r.revenue += s.value(QStringLiteral("total")).toDouble();
        ++count;
        revenue += s.value(QStringLiteral("total")).toDouble();
    }
    const QStringList names = namesByRevenue(rows);
    QJsonArray out;
    for (const QString &name : names) {
        const Row &r = rows[name];
        // A row comes into being with its first sale, so its count is at least 1 and the average
        // needs no check. The share does, because sales may add up to nothing.
        out.append(QJsonObject{
            {QStringLiteral("name"), name},
            {QStringLiteral("count"), r.count},
            {QStringLiteral("revenue"), roundedTo(r.revenue)},
            {QStringLiteral("average"), roundedTo(r.revenue / r.count)},
            {QStringLiteral("share"), revenue > 0 ? roundedTo(r.revenue / revenue * 100, 2) : 0.0}});
    }
    // The count may be zero here, when the period has no sales. The share is written as 100 rather
    // than summed, since three equal groups show 33.33 each and would add up to 99.99.
    return reportOf({textColumn("name", label), numberColumn("count", "Cheklar"),
                     moneyColumn("revenue", "Tushum"), moneyColumn("average", "O'rtacha chek"),
                     percentColumn("share", "Ulush")},
                    out,
                    {{QStringLiteral("count"), count},
                     {QStringLiteral("revenue"), roundedTo(revenue)},
                     {QStringLiteral("average"), count > 0 ? roundedTo(revenue / count) : 0.0},
                     {QStringLiteral("share"), count > 0 ? 100.0 : 0.0}});
}

// Groups sold lines by the category their product has now, so moving a product to another group
// moves its past sales as well.
QJsonObject byCategory(const Organisation &org, const Window &w)
{
    QHash<QString, QString> groupNames;
    for (const QJsonObject &g : org.groups.rows())
        groupNames.insert(str(g, "id"), str(g, "name"));
    struct Row
    {
        double quantity = 0, revenue = 0, cost = 0;
    };
    QHash<QString, Row> rows;
    double revenue = 0;
    for (const SoldLine &l : linesOf(org, salesIn(org, w))) {
        // A group id that matches no known group falls under one common heading, so the revenue of
        // such lines stays in the table and in the total.
        const QString group =
            groupNames.value(str(org.products.get(l.productId), "groupId"), QStringLiteral("Guruhsiz"));
        Row &r = rows[group];
        r.quantity += l.quantity;
        r.revenue += l.revenue;
        r.cost += l.cost;
        // The total is summed in this first pass because the shares below need it before the first
        // row is written.
        revenue += l.revenue;
    }
    const QStringList names = namesByRevenue(rows);
    QJsonArray out;
    for (const QString &name : names) {
        const Row &r = rows[name];
        out.append(QJsonObject{
            {QStringLiteral("category"), name},
            {QStringLiteral("quantity"), r.quantity},
            {QStringLiteral("revenue"), roundedTo(r.revenue)},
            {QStringLiteral("profit"), roundedTo(r.revenue - r.cost)},
            {QStringLiteral("share"), revenue > 0 ? roundedTo(r.revenue / revenue * 100, 2) : 0.0}});
    }
    return reportOf({textColumn("category", "Kategoriya"), numberColumn("quantity", "Soni"),
                     moneyColumn("revenue", "Tushum"), moneyColumn("profit", "Foyda"),
                     percentColumn("share", "Ulush")},
                    out, {{QStringLiteral("revenue"), roundedTo(revenue)}});
}

QJsonObject averageCheck(const Organisation &org, const Window &w)
{
    // A QMap keeps its keys sorted, so the days come out oldest first without a sort. Days without
    // sales have no row.
    QMap<QDate, std::pair<int, double>> days;
    int count = 0;
    double revenue = 0;
    for (const QJsonObject &s : salesIn(org, w)) {
        // The day is the one in Tashkent, so a sale at 20:30 UTC belongs to the next date. A new
        // entry starts at zero for both count and revenue.
        auto &d = days[tashkentDay(views::time(s.value(QStringLiteral("date"))))];
        ++d.first;
        d.second += s.value(QStringLiteral("total")).toDouble();
        ++count;
        revenue += s.value(QStringLiteral("total")).toDouble();
    }
    QJsonArray out;
    for (auto it = days.begin(); it != days.end(); ++it)
        out.append(QJsonObject{{QStringLiteral("day"), dayAt(it.key())},
                               {QStringLiteral("count"), it->first},
                               {QStringLiteral("revenue"), roundedTo(it->second)},
                               {QStringLiteral("average"), roundedTo(it->second / it->first)}});
    // The overall average divides all revenue by all receipts and is not the mean of the daily
    // ones. One receipt of 100 and, on another day, three worth 600 give 700 / 4 = 175, not 150.
    return reportOf({textColumn("day", "Kun", "date"), numberColumn("count", "Cheklar"),
                     moneyColumn("revenue", "Tushum"), moneyColumn("average", "O'rtacha chek")},
                    out,
                    {{QStringLiteral("count"), count},
                     {QStringLiteral("revenue"), roundedTo(revenue)},
                     {QStringLiteral("average"), count > 0 ? roundedTo(revenue / count) : 0.0}});
}

// A class by the running share of revenue: the first 80 % "A", up to 95 % "B".
QJsonObject abcOf(QList<std::pair<QString, double>> rows, const char *label)
{
    // The running share makes sense only from the largest amount down, so the sort comes first.
    // The list was passed by value, so the caller's own keeps its order.
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        return a.second > b.second || (a.second == b.second && a.first < b.first);
    });
    double revenue = 0;
    for (const auto &r : rows)
        revenue += r.second;
    QJsonArray out;
    double running = 0;
    for (const auto &[name, amount] : rows) {
        // The class depends on the share reached before this row, so the row that crosses a limit
        // still belongs to the better class. Amounts of 700, 200, 60 and 40 start at 0, 70, 90 and
        // 96 percent and get A, A, B and C. A single product with 85 percent is therefore A.
        const double before = revenue > 0 ? running / revenue * 100 : 0;
        running += amount;
        const QString cls = before < 80   ? QStringLiteral("A")
                            : before < 95 ? QStringLiteral("B")
                                          : QStringLiteral("C");
        out.append(QJsonObject{
            {QStringLiteral("name"), name},
            {QStringLiteral("revenue"), roundedTo(amount)},
            {QStringLiteral("share"), revenue > 0 ? roundedTo(amount / revenue * 100, 2) : 0.0},
            {QStringLiteral("cumulative"), revenue > 0 ? roundedTo(running / revenue * 100, 2) : 0.0},
            {QStringLiteral("class"), cls}});
    }
    return reportOf({textColumn("name", label), moneyColumn("revenue", "Tushum"),
                     percentColumn("share", "Ulush"), percentColumn("cumulative", "Jamlangan"),
                     textColumn("class", "Sinf", "text", "center")},
                    out, {{QStringLiteral("revenue"), roundedTo(revenue)}});
}

QJsonObject abcProducts(const Organisation &org, const Window &w)
{
    // Summed by product id with the name beside it, so products of the same name are ranked
    // separately although abcOf sees just names and amounts.
    QHash<QString, std::pair<QString, double>> by;
    for (const SoldLine &l : linesOf(org, salesIn(org, w))) {
        by[l.productId].first = l.name;
        by[l.productId].second += l.revenue;
    }
    return abcOf(by.values(), "Mahsulot");
}

QJsonObject abcCustomers(const Organisation &org, const Window &w)
{
    // Uses the totals of whole sales. Buyers without a counterparty are ranked together as one
    // customer.
    QHash<QString, double> by;
    for (const QJsonObject &s : salesIn(org, w))
        by[customerName(org, s)] += s.value(QStringLiteral("total")).toDouble();
    QList<std::pair<QString, double>> rows;
    for (auto it = by.begin(); it != by.end(); ++it)
        rows << std::pair{it.key(), it.value()};
    return abcOf(rows, "Mijoz");
}

// Groups the returned lines by product, the largest amount first. The period applies to the date
// of the return, so the goods may have been sold before it began.
QJsonObject returnsAnalysis(const Organisation &org, const Window &w)
{
    struct Row
    {
        QString name;
        int returns = 0;
        double quantity = 0, amount = 0;
        QStringList reasons;
    };
    QHash<QString, Row> rows;
    double amount = 0;
    for (const QJsonObject &r : org.returns.rows()) {
        if (!w.holds(views::time(r.value(QStringLiteral("date")))))
            continue;
        for (const QJsonValue &v : r.value(QStringLiteral("items")).toArray()) {
            const QJsonObject l = v.toObject();
            Row &row = rows[str(l, "productId")];
            row.name = str(l, "name");
            // Counts returned lines, so a return that names the product on two lines adds 2.
            ++row.returns;
            row.quantity += l.value(QStringLiteral("quantity")).toDouble();
            // The amount is quantity times the price on the return's own line; no share of a
            // discount is worked out here as linesOf does for sales.
            const double sum =
                l.value(QStringLiteral("quantity")).toDouble() * l.value(QStringLiteral("price")).toDouble();
            row.amount += sum;
            amount += sum;
            // The comment belongs to the whole return, so each product in it receives the same
            // reason. A repeated text is kept once, in the order first met.
            const QString reason = str(r, "comment");
            if (!reason.isEmpty() && !row.reasons.contains(reason))
                row.reasons << reason;
        }
    }
    QList<Row> list = rows.values();
    std::sort(list.begin(), list.end(), [](const Row &a, const Row &b) {
        return a.amount > b.amount || (a.amount == b.amount && a.name < b.name);
    });
    QJsonArray out;
    for (const Row &r : list) {
        QJsonObject row{{QStringLiteral("name"), r.name},
                        {QStringLiteral("returns"), r.returns},
                        {QStringLiteral("quantity"), r.quantity},
                        {QStringLiteral("amount"), roundedTo(r.amount)}};
        // A product returned without a comment has no "reason" key in its row.
        if (!r.reasons.isEmpty())
            row.insert(QStringLiteral("reason"), r.reasons.join(QStringLiteral("; ")));
        out.append(row);
    }
    return reportOf({textColumn("name", "Mahsulot"), numberColumn("returns", "Qaytarmalar"),
                     numberColumn("quantity", "Soni"), moneyColumn("amount", "Summa"),
                     textColumn("reason", "Sabab")},
                    out, {{QStringLiteral("amount"), roundedTo(amount)}});
}

QJsonObject bySeller(const Organisation &org, const Window &w)
{
    // The seller's name is the key. salesBy calls the function before it returns, so holding the
    // organisation by reference is enough.
    return salesBy(org, w, "Sotuvchi",
                   [&org](const QJsonObject &s) { return str(org.users.get(str(s, "sellerId")), "name"); });
}

QJsonObject byCustomer(const Organisation &org, const Window &w)
{
    return salesBy(org, w, "Mijoz", [&org](const QJsonObject &s) { return customerName(org, s); });
}

} // namespace reports
