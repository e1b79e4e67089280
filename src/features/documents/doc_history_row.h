#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// One row of the stock-document history, as the list shows it.
struct DocHistoryRow
{
    QString number;   // the document's "number" as text
    QString title;    // local date and time, then " · " and the warehouse
    QString subtitle; // "<n> ta mahsulot"
    QString total;    // "<amount> so'm", empty when not shown

    static DocHistoryRow fromJson(const QJsonObject &doc, bool showTotal);
    QVariantMap toMap() const;

    // An ISO-8601 text in the computer's own time zone, "dd.MM.yyyy HH:mm:ss";
    // empty when absent or unreadable.
    static QString localDateTime(const QJsonValue &date);
};
