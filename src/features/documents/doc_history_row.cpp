/*
 * Turns a stock document into the texts of one history row, with the total only when asked for.
 */
#include "features/documents/doc_history_row.h"

#include "core/format.h"

#include <QDateTime>

DocHistoryRow DocHistoryRow::of(const StockDocument &doc, bool showTotal)
{
    DocHistoryRow row;
    row.number = doc.number;
    row.title = fmt::localDateTime(doc.date);
    if (!doc.warehouseName.isEmpty())
        row.title += QStringLiteral(" · ") + doc.warehouseName;
    row.subtitle = QString::number(doc.itemCount) + QStringLiteral(" ta mahsulot");

    const double total = doc.total;
    // A zero or negative amount also leaves the total empty.
    if (showTotal && total > 0)
        row.total = fmt::moneySpaced(total) + QStringLiteral(" so'm");
    return row;
}
