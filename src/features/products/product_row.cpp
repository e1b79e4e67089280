/*
 * Builds the finished texts of a list row from a catalogue item.
 */
#include "features/products/product_row.h"

#include "core/format.h"
#include "features/products/product_catalog.h"

#include <QStringList>

ProductRow ProductRow::of(const CatalogItem &item, bool selected)
{
    ProductRow r;
    r.id = item.id;
    r.title = item.name.isEmpty() ? QStringLiteral("—") : item.name;
    // Trimming removes the joining blank when there is no currency; the stock line does the same
    // for a missing unit.
    r.priceLine = (fmt::money(item.salePrice) + u' ' + item.saleCurrencyCode).trimmed();
    // Only filled parts are joined, so no separator is left dangling: a group "Choy" and article
    // "12" give "Choy · art: 12".
    QStringList parts;
    if (!item.groupName.isEmpty())
        parts << item.groupName;
    if (!item.barcode.isEmpty())
        parts << item.barcode;
    if (!item.article.isEmpty())
        parts << QStringLiteral("art: ") + item.article;
    if (item.productNumber)
        parts << QStringLiteral("kod: ") + fmt::qty(*item.productNumber);
    r.details = parts.join(QStringLiteral(" · "));
    r.stockText = (fmt::qty(item.available) + u' ' + item.unit).trimmed();
    if (item.minStock > 0)
        r.minText = QStringLiteral("min: ") + fmt::qty(item.minStock);
    r.low = item.lowStock();
    r.imageUrl = item.imageUrl;
    r.selected = selected;
    return r;
}
