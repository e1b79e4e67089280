#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One value of a report as the server sent it: a number, a text, or nothing.
struct ReportValue
{
    enum Kind { Missing, Number, Text };
    Kind kind = Missing;
    double number = 0;
    // A text as sent; a number's plain digits ("150", "12.5"); empty when missing.
    QString text;

    // null, an object or a list count as missing; true and false as texts.
    static ReportValue of(const QJsonValue &value);
    bool operator==(const ReportValue &) const = default;
};

// One column of a report: the field of the rows it shows and how.
struct ReportColumn
{
    QString key;
    QString label;        // empty when missing
    QString format;       // "money", "number", "percent", "date" or anything else
    bool numeric = false; // "align" "right" or "center": the column lines up at the right

    static std::optional<ReportColumn> fromJson(const QJsonObject &json);
    bool operator==(const ReportColumn &) const = default;
};

// A report as the server computed it: its columns, its rows with one value
// per column, and the optional totals line laid out the same way.
struct ReportTable
{
    QList<ReportColumn> columns;
    QList<QList<ReportValue>> rows;
    std::optional<QList<ReportValue>> totals;

    // The reply's top level: "columns", "rows" (each empty when absent) and
    // "totals" (an object, may be absent). None when one of them is of
    // another kind, so a broken answer is not shown as an empty report.
    static std::optional<ReportTable> fromJson(const QJsonObject &body);
    bool operator==(const ReportTable &) const = default;
};
