#include "features/documents/doc_history_row.h"

#include "core/format.h"
#include "backoffice/reply.h"

#include <QDateTime>

QString DocHistoryRow::localDateTime(const QJsonValue &date)
{
    if (!date.isString())
        return {};
    // A text without a zone is already local time, as ISO-8601 says.
    const QDateTime t = QDateTime::fromString(date.toString(), Qt::ISODateWithMs);
    if (!t.isValid())
        return {};
    return t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

DocHistoryRow DocHistoryRow::fromJson(const QJsonObject &doc, bool showTotal)
{
    DocHistoryRow row;
    const QJsonValue number = doc.value(QStringLiteral("number"));
    row.number = number.isNull() ? QString() : json::display(number);

    row.title = localDateTime(doc.value(QStringLiteral("date")));
    const QString warehouse =
        json::text(doc.value(QStringLiteral("warehouse")).toObject(), QStringLiteral("name"));
    if (!warehouse.isEmpty())
        row.title += QStringLiteral(" · ") + warehouse;

    const qint64 items =
        json::integer(doc.value(QStringLiteral("_count")).toObject(), QStringLiteral("items"));
    row.subtitle = QString::number(items) + QStringLiteral(" ta mahsulot");

    const double total = json::number(doc, QStringLiteral("total"));
    if (showTotal && total > 0)
        row.total = fmt::moneySpaced(total) + QStringLiteral(" so'm");
    return row;
}
