/*
 * Turns a reply's totals object and row array into a profit report. A total that is missing stays
 * none, while a row's missing profit or margin becomes 0.
 */
#include "backoffice/records/profit_report.h"

#include "backoffice/records/record_reader.h"


std::optional<ProfitRow> ProfitRow::fromJson(const QJsonObject &json)
{
    ProfitRow r;
    // No field is required here, so the row is returned whatever it lacks.
    r.name = records::written(json, QStringLiteral("name")).value_or(QString());
    r.profit = json::numberOpt(json, QStringLiteral("profit")).value_or(0);
    r.margin = json::numberOpt(json, QStringLiteral("margin")).value_or(0);
    return r;
}

ProfitReport ProfitReport::of(const std::optional<QJsonObject> &totals, const QJsonArray &rows)
{
    ProfitReport p;
    if (totals) {
        p.revenue = json::numberOpt(*totals, QStringLiteral("revenue"));
        p.profit = json::numberOpt(*totals, QStringLiteral("profit"));
    }
    p.rows = readRecords<ProfitRow>(rows);
    return p;
}
