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
// it, with the texts that search and sort compare prepared once per load.
struct CatalogItem : ListedProduct
{
    QString groupName;

    QString searchText; // normalised "name article productNumber barcode"
    QString nameKey;    // lower-cased, for the sorts
    QString groupKey;
    QString articleKey;

    double stockValue() const { return totalStock * buyPrice; }
    // A minimum above 0 that the available stock has reached.
    bool lowStock() const { return minStock > 0 && available <= minStock; }
};

// The products of a load; `groups` maps group ids to names, in server order.
namespace catalog {

using Groups = QList<QPair<QString, QString>>;

QList<CatalogItem> fromServer(const QList<ListedProduct> &products, const Groups &groups);
// The selected point's rows when the server has none: the sale price (not the
// retail price), the local stock as both available and total stock, no buy
// price and no minimum.
QList<CatalogItem> fromLocal(const QList<Product> &rows, const Groups &groups);
// Fills the prepared texts of an item whose fields are set.
void prepare(CatalogItem &item);

// The ten sort keys in the order the sort bar shows them.
struct SortKey
{
    const char *key;
    const char *label;
};
const std::vector<SortKey> &sortKeys();

// Indices of `items` in ascending order of `key` (any unknown key sorts by
// name). Texts compare by UTF-16 code units; ties keep the list's order.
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
