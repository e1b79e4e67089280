#include "backoffice/records/indicators.h"

#include "backoffice/records/record_reader.h"

#include <QJsonArray>

namespace {

QJsonArray listAt(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isArray() ? v.toArray() : QJsonArray();
}

// A series element that is no number counts as 0, so later points keep
// their places under the labels.
QList<double> numbers(const QJsonArray &list)
{
    QList<double> out;
    out.reserve(list.size());
    for (const QJsonValue &v : list)
        out << (v.isDouble() ? v.toDouble() : 0.0);
    return out;
}

std::optional<QString> shown(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble())
        return json::display(v);
    return std::nullopt;
}

} // namespace

Indicators Indicators::fromJson(const QJsonObject &data)
{
    Indicators out;
    const QJsonObject sales = records::member(data, QStringLiteral("sales"));
    out.salesCurrent = numbers(listAt(sales, QStringLiteral("current")));
    out.salesCompare = numbers(listAt(sales, QStringLiteral("compare")));
    out.moneyNet = numbers(listAt(records::member(data, QStringLiteral("money")), QStringLiteral("net")));
    for (const QJsonValue &label : listAt(data, QStringLiteral("labels")))
        out.labels << shown(label).value_or(QString());

    const QJsonObject totals = records::member(data, QStringLiteral("totals"));
    const auto total = [&totals](const char *key) { return json::number(totals, QString::fromLatin1(key)); };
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
                                     json::number(p, QStringLiteral("cashInRegister")),
                                     json::number(p, QStringLiteral("revenue"))};
    }
    return out;
}
