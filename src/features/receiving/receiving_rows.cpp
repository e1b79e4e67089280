#include "features/receiving/receiving_rows.h"

#include "core/doc_numbers.h"
#include "data/db/rows.h"
#include "features/receiving/receiving_line.h"

ReceivingLineRow ReceivingLineRow::of(const ReceivingLine &line, double stock)
{
    ReceivingLineRow row;
    row.productId = line.productId;
    row.name = line.name;
    row.stockText = QStringLiteral("Qoldiq: ") + docnum::qtyStr(stock) + QLatin1Char(' ') + line.unit;
    row.imageUrl = line.imageUrl;
    row.qtyText = line.qtyText;
    row.priceText = line.priceText;
    row.totalText = line.totalText;
    return row;
}

ReceivingHitRow ReceivingHitRow::of(const Product &p, double stock, bool onDocument)
{
    QStringList parts;
    if (p.productNumber)
        parts << QStringLiteral("№") + QString::number(*p.productNumber);
    parts << QStringLiteral("Qoldiq: ") + docnum::qtyStr(stock) + QLatin1Char(' ') + p.unit;
    if (p.article && !p.article->isEmpty())
        parts << QStringLiteral("Art: ") + *p.article;
    if (p.barcode && !p.barcode->isEmpty())
        parts << *p.barcode;
    return ReceivingHitRow{p.name, parts.join(QStringLiteral(" · ")), p.imageUrl.value_or(QString()),
                           onDocument};
}
