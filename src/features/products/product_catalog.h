#pragma once

#include "backoffice/records/listed_product.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

// One product of the tab as the server's list (or the local fallback) gives
// it. Its search text is folded once per load into the tab's ProductSearch.
struct CatalogItem : ListedProduct
{
    QString groupName;

    double stockValue() const { return totalStock * buyPrice; }
    // A minimum above 0 that the available stock has reached.
    bool lowStock() const { return minStock > 0 && available <= minStock; }
};

// The products of a load; `groups` maps group ids to names, in server order.
namespace catalog {

using Groups = QList<QPair<QString, QString>>;

// Takes the products over (their texts are moved, not copied).
QList<CatalogItem> fromServer(QList<ListedProduct> products, const Groups &groups);
// The selected point's rows when the server has none: the sale price (not the
// retail price), the local stock as both available and total stock, no buy
// price and no minimum.
QList<CatalogItem> fromLocal(const QList<Product> &rows, const Groups &groups);
// The text the search compares, "name article productNumber barcode"
// folded by fmt::normSearch, appended to `out`.
void appendSearchText(QString &out, const CatalogItem &item);
QString searchText(const CatalogItem &item);

// The ten sort keys in the order the sort bar shows them.
struct SortKey
{
    const char *key;
    const char *label;
};
const std::vector<SortKey> &sortKeys();

// Indices of `items` in ascending order of `key` (any unknown key sorts by
// name, group and article ignoring case). Texts compare by UTF-16 code
// units; ties keep the list's order.
std::vector<int> ascendingOrder(const QList<CatalogItem> &items, const QString &key);

// Which products a page shows, with the page index pulled into range.
struct PageWindow
{
    int pageCount = 1;
    int pageIndex = 0;
    int first = 0; // inclusive
    int end = 0;   // exclusive
};
PageWindow pageWindow(int count, int pageSize, int pageIndex);

} // namespace catalog
