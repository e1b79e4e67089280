/*
 * Holds the arithmetic and text rules of the sale editor. Sale items and picked products become
 * lines of typed text, and the numbers are parsed from that text again each time they are needed.
 * The items sent and their total apply the same quantity test, so the amount always matches the
 * lines that go out.
 */
#include "features/sales/sale_edit_lines.h"

#include "core/typed_number.h"

#include <QLocale>
#include <cmath>

namespace saleedit {

const QStringList &payCodes()
{
    static const QStringList codes{QStringLiteral("CASH"), QStringLiteral("TERMINAL"), QStringLiteral("QR"),
                                   QStringLiteral("CARD_TRANSFER"), QStringLiteral("DEBT")};
    return codes;
}

// Runs parallel to payCodes(): the index of a text is the index of its code, so both lists must
// change together. Index 4, for example, is "Qarzga" here and DEBT there.
const QStringList &payTexts()
{
    static const QStringList texts{QStringLiteral("Naqd"), QStringLiteral("Terminal / Karta"),
                                   QStringLiteral("QR / Click"), QStringLiteral("Bank o'tkazma"),
                                   QStringLiteral("Qarzga")};
    return texts;
}

int payIndexOf(const QString &code)
{
    const int offered = int(payCodes().indexOf(code));
    if (offered >= 0)
        return offered;
    if (code == QLatin1String("CARD") || code == QLatin1String("MIXED"))
        return -1;
    return 0;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The bound keeps the cast to qint64 in range; a whole value of 1e15 or more takes the
    // shortest form below instead.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QList<DocItemInput> itemsToSend(const QList<SaleEditLine> &lines)
{
    QList<DocItemInput> items;
    // A blank or unreadable quantity reads as 0 and drops the line, while a price of 0 does not.
    for (const SaleEditLine &line : lines)
        if (line.qtyVal() > 0)
            items.append({line.productId, line.qtyVal(), line.priceVal()});
    return items;
}

double totalOf(const QList<SaleEditLine> &lines)
{
    // Only what is sent is paid for: a line typed below 0 is left out of both.
    double total = 0;
    for (const SaleEditLine &line : lines)
        if (line.qtyVal() > 0)
            total += line.total();
    return total;
}

} // namespace saleedit

double SaleEditLine::qtyVal() const
{
    // What is not a number counts as 0.
    return parseTypedNumber(qtyText).value_or(0);
}

double SaleEditLine::priceVal() const
{
    return parseTypedNumber(priceText).value_or(0);
}

SaleEditLine SaleEditLine::fromItem(const SaleLine &item)
{
    SaleEditLine line;
    line.productId = item.productId;
    line.name = item.name;
    line.imageUrl = item.imageUrl;
    line.qtyText = saleedit::numberText(item.quantity);
    line.priceText = saleedit::numberText(item.price);
    return line;
}

SaleEditLine SaleEditLine::fromProduct(const ProductHit &product)
{
    SaleEditLine line;
    line.productId = product.id;
    line.name = product.nameText();
    line.imageUrl = product.imageUrl;
    line.qtyText = QStringLiteral("1");
    line.priceText = saleedit::numberText(product.price());
    return line;
}
