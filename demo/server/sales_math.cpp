/*
 * Adds up money figures from the JSON rows of sales, returns and cash operations, recomputing them
 * on each call without changing the organisation. summary takes its sales from the caller but
 * picks the returns itself, by the request's from, to and retailPointId. shiftSummary picks all
 * its rows by shift id. Both group sales by payment type and count a sale without one as CASH.
 */
#include "sales_math.h"

#include "views.h"

#include <QJsonArray>
#include <QMap>

namespace sales {

namespace {
using views::str;

// A missing key or a value that is not a JSON number counts as 0, so a number stored as text, such
// as "12", adds nothing.
double num(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toDouble();
}
} // namespace

const QStringList &paymentTypes()
{
    static const QStringList all{"CASH", "CARD", "MIXED", "TERMINAL", "CARD_TRANSFER", "QR", "DEBT"};
    return all;
}

// The discount is taken off once per sale, not per line: 3 pieces bought at 7 and sold at 10 give
// 9, and a discount of 2 leaves 7.
double profit(const QJsonObject &sale)
{
    double sum = 0;
    for (const QJsonValue &v : sale.value(QStringLiteral("items")).toArray()) {
        const QJsonObject l = v.toObject();
        sum += num(l, "quantity") * (num(l, "price") - num(l, "buyPrice"));
    }
    return sum - num(sale, "discountAmount");
}

// The sales are summed as given, while the request's filters apply here only to returns, so the
// caller must pass rows already narrowed to the same period and point.
QJsonObject summary(const Organisation &org, const QList<QJsonObject> &rows, const DemoRequest &r)
{
    double total = 0, paid = 0, gain = 0;
    QMap<QString, std::pair<int, double>> byPayment;
    for (const QJsonObject &s : rows) {
        total += num(s, "total");
        paid += num(s, "paid");
        gain += profit(s);
        // The first access to a type creates its slot with both values at zero.
        auto &slot =
            byPayment[str(s, "paymentType").isEmpty() ? QStringLiteral("CASH") : str(s, "paymentType")];
        ++slot.first;
        slot.second += num(s, "total");
    }
    const QDateTime from = views::queryTime(r, QStringLiteral("from"));
    const QDateTime to = views::queryTime(r, QStringLiteral("to"));
    const QString point = r.queryValue(QStringLiteral("retailPointId"));
    double returned = 0;
    int returnsCount = 0;
    for (const QJsonObject &ret : org.returns.rows()) {
        const QDateTime at = views::time(ret.value(QStringLiteral("date")));
        // The period is half-open: a return exactly at from counts, one exactly at to does not, so
        // adjacent periods never share one. A bound that is not a valid time leaves its side open.
        if ((from.isValid() && at < from) || (to.isValid() && at >= to))
            continue;
        if (!point.isEmpty() && str(ret, "retailPointId") != point)
            continue;
        returned += num(ret, "total");
        ++returnsCount;
    }
    QJsonArray payments;
    // QMap iterates in key order, so the list comes out sorted by payment type.
    for (auto it = byPayment.begin(); it != byPayment.end(); ++it)
        payments.append(QJsonObject{{QStringLiteral("type"), it.key()},
                                    {QStringLiteral("count"), it->first},
                                    {QStringLiteral("total"), it->second}});
    return {{QStringLiteral("count"), rows.size()}, {QStringLiteral("total"), total},
            {QStringLiteral("paid"), paid},         {QStringLiteral("profit"), gain - returned},
            {QStringLiteral("returns"), returned},  {QStringLiteral("returnsCount"), returnsCount},
            {QStringLiteral("byPayment"), payments}};
}

QJsonObject shiftSummary(const Organisation &org, const QString &shiftId)
{
    int count = 0, returnsCount = 0;
    double total = 0, cash = 0, cashIn = 0, cashOut = 0, returned = 0;
    QJsonObject byType;
    for (const QJsonObject &s : org.sales.rows()) {
        if (str(s, "shiftId") != shiftId || s.value(QStringLiteral("voided")).toBool())
            continue;
        ++count;
        total += num(s, "total");
        const QString type = str(s, "paymentType").isEmpty() ? QStringLiteral("CASH") : str(s, "paymentType");
        if (type == QLatin1String("CASH"))
            cash += num(s, "paid");
        // Nested JSON objects are read out as copies, so the updated slot has to be inserted again
        // below.
        QJsonObject slot = byType.value(type).toObject();
        slot.insert(QStringLiteral("count"), slot.value(QStringLiteral("count")).toInt() + 1);
        slot.insert(QStringLiteral("amount"),
                    slot.value(QStringLiteral("amount")).toDouble() + num(s, "total"));
        byType.insert(type, slot);
    }
    // Whatever is not marked IN counts as money taken out.
    for (const QJsonObject &op : org.cashOps.rows())
        if (str(op, "shiftId") == shiftId)
            (str(op, "type") == QLatin1String("IN") ? cashIn : cashOut) += num(op, "amount");
    for (const QJsonObject &ret : org.returns.rows())
        if (str(ret, "shiftId") == shiftId) {
            ++returnsCount;
            returned += num(ret, "total");
        }
    // With cash sales of 500, 100 put in, 50 taken out and returns of 30, expectedCash is 520.
    return {{QStringLiteral("salesCount"), count},
            {QStringLiteral("salesTotal"), total},
            {QStringLiteral("cashSales"), cash},
            {QStringLiteral("cashIn"), cashIn},
            {QStringLiteral("cashOut"), cashOut},
            {QStringLiteral("returnsCount"), returnsCount},
            {QStringLiteral("returnsTotal"), returned},
            {QStringLiteral("expectedCash"), cash + cashIn - cashOut - returned},
            {QStringLiteral("byPaymentType"), byType}};
}

} // namespace sales
