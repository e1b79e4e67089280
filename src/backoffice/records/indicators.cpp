/*
 * Reads a period's key figures into one record: the chart series with their labels, the totals and
 * the figures of each retail point. One number reader is shared by all these steps and remembers
 * any refused value, so reading runs to the end and a single check there decides whether the
 * record is returned. Missing or misshapen parts become empty lists or zeros instead.
 */
#include "backoffice/records/indicators.h"

#include "backoffice/records/record_reader.h"

#include <QJsonArray>

namespace {

QJsonArray listAt(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isArray() ? v.toArray() : QJsonArray();
}

// A null point counts as 0, so later points keep their places under the labels.
QList<double> series(const QJsonArray &list, records::Numbers &numbers)
{
    QList<double> out;
    out.reserve(list.size());
    // Each element yields exactly one point: 5, null, 7 becomes 5, 0, 7. A value that is not a
    // number also adds a 0, but the reader's failure then refuses the record.
    for (const QJsonValue &v : list)
        out << numbers.value(v).value_or(0.0);
    return out;
}

std::optional<QString> shown(const QJsonValue &v)
{
    // Null, arrays and objects fall through to none; a bool is spelled out as a word.
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble())
        return json::display(v);
    return std::nullopt;
}

} // namespace

std::optional<Indicators> Indicators::fromJson(const QJsonObject &data)
{
    records::Numbers numbers(data);
    Indicators out;
    const QJsonObject sales = records::member(data, QStringLiteral("sales"));
    out.salesCurrent = series(listAt(sales, QStringLiteral("current")), numbers);
    out.salesCompare = series(listAt(sales, QStringLiteral("compare")), numbers);
    out.moneyNet =
        series(listAt(records::member(data, QStringLiteral("money")), QStringLiteral("net")), numbers);
    // A label that cannot be shown becomes an empty text instead of being skipped, which keeps the
    // later labels beside their points.
    for (const QJsonValue &label : listAt(data, QStringLiteral("labels")))
        out.labels << shown(label).value_or(QString());

    const QJsonObject totals = records::member(data, QStringLiteral("totals"));
    const auto total = [&](const char *key) { return numbers.number(totals, QString::fromLatin1(key)); };
    out.salesCount = total("salesCount");
    out.salesSum = total("salesSum");
    out.salesChangePct = total("salesChangePct");
    out.profit = total("profit");
    out.profitChangePct = total("profitChangePct");
    out.cashBalance = total("cashBalance");
    out.moneyIn = total("moneyIn");
    out.moneyOut = total("moneyOut");
    out.moneyDiff = total("moneyDiff");
    out.moneyChangePct = total("moneyChangePct");

    for (const QJsonValue &v : listAt(data, QStringLiteral("points"))) {
        const QJsonObject p = v.toObject(); // anything else reads as a point without figures
        out.points << IndicatorPoint{shown(p.value(QStringLiteral("name"))),
                                     numbers.number(p, QStringLiteral("cashInRegister")),
                                     numbers.number(p, QStringLiteral("revenue"))};
    }
    // This check must stay after the points, since their figures go through the same reader.
    if (!numbers.ok())
        return std::nullopt;
    return out;
}
