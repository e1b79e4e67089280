#pragma once

#include "backoffice/records/listed_product.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

// One product of the tab as the server's list (or the local fallback) gives
// it, made from the load's Items when one is shown or opened. Its search text
// is folded once per load into the tab's ProductSearch.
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

// The products of a load as the list holds them, compactly, with the name of
// each group; at() makes one a CatalogItem.
class Items
{
public:
    Items() = default;
    Items(ListedProducts products, const Groups &groups);

    int size() const { return int(m_products.size()); }
    bool isEmpty() const { return m_products.isEmpty(); }
    CatalogItem at(int i) const;
    CatalogItem first() const { return at(0); }
    const ListedProducts &listed() const { return m_products; }
    const QString &groupName(int i) const
    {
        return m_groupNames.at(m_products.sharedIndex(i, ListedProducts::GroupId));
    }
    const QList<QString> &groupNames() const { return m_groupNames; }
    // The first product with this id, or -1.
    int indexOf(const QString &id) const { return int(m_products.indexOf(id)); }

private:
    ListedProducts m_products;
    QList<QString> m_groupNames; // by the index of the group id among the shared texts
};

// Takes the products over.
Items fromServer(ListedProducts products, const Groups &groups);
// The selected point's rows when the server has none: the sale price (not the
// retail price), the local stock as both available and total stock, no buy
// price and no minimum.
Items fromLocal(const QList<Product> &rows, const Groups &groups);
// The text the search compares, "name article productNumber barcode"
// folded by fmt::normSearch, appended to `out`.
void appendSearchText(QString &out, const CatalogItem &item);
QString searchText(const CatalogItem &item);
// The same for product i of a load; `scratch` is reused from call to call.
void appendSearchText(QString &out, const Items &items, int i, QString &scratch);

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
std::vector<int> ascendingOrder(const Items &items, const QString &key);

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
