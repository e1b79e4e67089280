#include "features/documents/doc_history_row.h"

#include "core/format.h"

#include <QDateTime>

QString DocHistoryRow::localDateTime(const std::optional<QString> &date)
{
    if (!date)
        return {};
    // A text without a zone is already local time, as ISO-8601 says.
    const QDateTime t = QDateTime::fromString(*date, Qt::ISODateWithMs);
    if (!t.isValid())
        return {};
    return t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

DocHistoryRow DocHistoryRow::of(const StockDocument &doc, bool showTotal)
{
    DocHistoryRow row;
    row.number = doc.number;
    row.title = localDateTime(doc.date);
    if (!doc.warehouseName.isEmpty())
        row.title += QStringLiteral(" · ") + doc.warehouseName;
    row.subtitle = QString::number(doc.itemCount) + QStringLiteral(" ta mahsulot");

    const double total = doc.total;
    if (showTotal && total > 0)
        row.total = fmt::moneySpaced(total) + QStringLiteral(" so'm");
    return row;
}
