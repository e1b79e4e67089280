/*
 * Reads a line's typed quantity and cost as numbers, adds the line totals up into one money text,
 * and copies a line into the row that QML binds.
 */
#include "features/stockops/stock_op_lines.h"

#include "core/doc_numbers.h"
#include "core/format.h"
#include "core/typed_number.h"

double StockOpLine::quantity() const
{
    return docnum::readNumber(qtyText);
}

double StockOpLine::cost() const
{
    return docnum::readNumber(costText);
}

namespace stockops {

bool mistyped(const QString &text)
{
    // Trimmed first, so a field of spaces counts as blank and is not marked.
    return !text.trimmed().isEmpty() && !parseTypedNumber(text);
}

QString totalText(const QList<StockOpLine> &lines)
{
    double sum = 0;
    // Lines of 2 × 500 and 3 × 100 give 1300; an empty list gives 0.
    for (const StockOpLine &line : lines)
        sum += line.total();
    return fmt::moneySpaced(sum) + QStringLiteral(" so'm");
}

} // namespace stockops

StockOpLineRow StockOpLineRow::of(const StockOpLine &line)
{
    StockOpLineRow row;
    row.name = line.name;
    row.qtyLabel = QStringLiteral("Miqdor (") + line.unit + QLatin1Char(')');
    row.qtyText = line.qtyText;
    row.costText = line.costText;
    row.qtyMarked = line.qtyMarked;
    row.costMarked = line.costMarked;
    return row;
}
