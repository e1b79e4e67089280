/*
 * Reads a server report into columns and rows of cells. The kinds of the three top-level parts are
 * checked before anything is converted, then the columns are read, and they decide which fields
 * each row and the totals line contribute. Numbers keep both their value and a plain text form.
 */
#include "backoffice/records/report_table.h"

#include "backoffice/strict_json.h"

#include <QJsonArray>
#include <QLocale>
#include <cmath>

namespace {
// Gives one value per column, in column order. A field the object lacks becomes a Missing value,
// so cells stay aligned with their columns; fields without a column are dropped.
QList<ReportValue> lineOf(const QJsonObject &fields, const QList<ReportColumn> &columns)
{
    QList<ReportValue> line;
    line.reserve(columns.size());
    for (const ReportColumn &c : columns)
        line << ReportValue::of(fields.value(c.key));
    return line;
}

// Present and not null: absent and null both mean "none".
bool present(const QJsonValue &v)
{
    return !v.isUndefined() && !v.isNull();
}
} // namespace

ReportValue ReportValue::of(const QJsonValue &value)
{
    ReportValue v;
    // Whatever matches no branch, a number that is not finite included, leaves the value Missing
    // with an empty text.
    if (value.isDouble() && std::isfinite(value.toDouble())) {
        v.kind = Number;
        v.number = value.toDouble();
        // Shortest digits without an exponent, as a spreadsheet reads them back.
        v.text = QString::number(v.number, 'f', QLocale::FloatingPointShortest);
    } else if (value.isString()) {
        v.kind = Text;
        v.text = value.toString();
    } else if (value.isBool()) {
        v.kind = Text;
        v.text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return v;
}

std::optional<ReportColumn> ReportColumn::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    ReportColumn c;
    c.key = r.text(QStringLiteral("key")).value_or(QString());
    c.label = r.text(QStringLiteral("label")).value_or(QString());
    c.format = r.text(QStringLiteral("format")).value_or(QString());
    const QString align = r.text(QStringLiteral("align")).value_or(QString());
    // Compared exactly; any other alignment, or none, leaves the column not numeric.
    c.numeric = align == QLatin1String("right") || align == QLatin1String("center");
    return c;
}

std::optional<ReportTable> ReportTable::fromJson(const QJsonObject &body)
{
    const QJsonValue columns = body.value(QStringLiteral("columns"));
    const QJsonValue rows = body.value(QStringLiteral("rows"));
    const QJsonValue totals = body.value(QStringLiteral("totals"));
    // This has to come before toArray(), which would turn a text into an empty array and so hide a
    // broken reply. A null part passes as absent.
    if ((present(columns) && !columns.isArray()) || (present(rows) && !rows.isArray()) ||
        (present(totals) && !totals.isObject()))
        return std::nullopt;
    ReportTable t;
    const std::optional<QList<ReportColumn>> read = readRecordsOpt<ReportColumn>(columns.toArray());
    if (!read)
        return std::nullopt;
    // The columns must be set before the rows and totals, which are laid out by them.
    t.columns = *read;
    const QJsonArray list = rows.toArray();
    t.rows.reserve(list.size());
    for (const QJsonValue &row : list) {
        // One row that is no object refuses the whole report rather than shifting or losing a
        // line.
        if (!row.isObject())
            return std::nullopt;
        t.rows << lineOf(row.toObject(), t.columns);
    }
    // An empty totals object still gives a line of Missing values; only absent or null leaves
    // `totals` none.
    if (totals.isObject())
        t.totals = lineOf(totals.toObject(), t.columns);
    return t;
}
