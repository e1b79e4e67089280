#include "backoffice/records/profit_report.h"

#include "backoffice/records/record_reader.h"

#include <cmath>

namespace {
std::optional<double> finite(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return std::nullopt;
    return v.toDouble();
}
} // namespace

std::optional<ProfitRow> ProfitRow::fromJson(const QJsonObject &json)
{
    ProfitRow r;
    r.name = records::written(json, QStringLiteral("name")).value_or(QString());
    r.profit = finite(json, QStringLiteral("profit")).value_or(0);
    r.margin = finite(json, QStringLiteral("margin")).value_or(0);
    return r;
}

ProfitReport ProfitReport::of(const std::optional<QJsonObject> &totals, const QJsonArray &rows)
{
    ProfitReport p;
    if (totals) {
        p.revenue = finite(*totals, QStringLiteral("revenue"));
        p.profit = finite(*totals, QStringLiteral("profit"));
    }
    p.rows = readRecords<ProfitRow>(rows);
    return p;
}
