/*
 * Builds the row texts of a stock count. A typed count is parsed, the expected stock subtracted,
 * and the difference worded and reduced to a sign; product hits get a row of their own.
 */
#include "features/inventory/inventory_lines.h"

#include "catalogue/local_product_row.h"

#include <QStringList>
#include <cmath>

namespace inventory {

std::optional<double> parseCount(const QString &text)
{
    QString t = text.trimmed();
    // A comma is a decimal mark here: "2,5" is 2.5 and "1,200" is 1.2, while "1,200.5" ends up
    // with two points and is refused.
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int diffSign(double diff)
{
    // 2.3 - 2.2 is not 0.1 in binary; what the two decimals hide is no difference.
    if (std::abs(diff) < 0.005)
        return 0;
    return diff > 0 ? 1 : -1;
}

QString diffText(double diff)
{
    const int sign = diffSign(diff);
    if (sign == 0)
        return QStringLiteral("Farq yo'q");
    const QString figure = stockfmt::quantity(diff);
    return QStringLiteral("Farq: ") + (sign > 0 ? QStringLiteral("+") : QString()) + figure;
}

} // namespace inventory

InventoryLineRow InventoryLineRow::of(const CountedLine &line, std::optional<double> expected,
                                      bool stockFailed)
{
    InventoryLineRow row;
    row.productId = line.productId;
    row.name = line.name;
    row.expectedText = QStringLiteral("Joriy: ") +
                       (expected ? stockfmt::quantity(*expected) : QStringLiteral("…")) +
                       QStringLiteral(" ") + line.unit;
    row.countText = line.countText;
    row.marked = line.marked;
    // A known stock figure outranks the failure flag; the error appears only without one.
    if (!expected && stockFailed)
        row.stockError = QStringLiteral("Qoldiq yuklanmadi");
    const std::optional<double> actual = inventory::parseCount(line.countText);
    // A blank or unreadable count leaves the difference unset, not zero. Counted 8 against 10
    // gives -2 and sign -1.
    if (expected && actual) {
        const double diff = *actual - *expected;
        row.diffText = inventory::diffText(diff);
        row.diffSign = inventory::diffSign(diff);
    }
    return row;
}

DocumentHitRow inventory::hitRow(const Product &p, bool counted)
{
    DocumentHitRow row;
    row.name = p.name;
    QStringList bits{QStringLiteral("Joriy: ") + stockfmt::quantity(p.available) + QStringLiteral(" ") +
                     p.unit};
    const QString article = p.article.value_or(QString());
    // Empty parts are skipped so that the join leaves no gap between two separators.
    if (!article.isEmpty())
        bits << QStringLiteral("Art: ") + article;
    const QString barcode = p.barcode.value_or(QString());
    if (!barcode.isEmpty())
        bits << barcode;
    row.subtitle = bits.join(QStringLiteral(" · "));
    row.imageUrl = p.imageUrl.value_or(QString());
    row.onDocument = counted;
    return row;
}
