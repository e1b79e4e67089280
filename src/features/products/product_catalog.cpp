#include "features/products/product_catalog.h"

#include "core/format.h"

#include <algorithm>

namespace catalog {
namespace {

QString groupName(const Groups &groups, const QString &id)
{
    if (id.isEmpty())
        return {};
    for (const auto &g : groups)
        if (g.first == id)
            return g.second;
    return {};
}

QHash<QString, QString> groupIndex(const Groups &groups)
{
    QHash<QString, QString> out;
    out.reserve(groups.size());
    for (const auto &g : groups)
        if (!out.contains(g.first))
            out.insert(g.first, g.second);
    return out;
}

template <typename Key> std::vector<int> orderBy(const QList<CatalogItem> &items, Key key)
{
    std::vector<int> order(size_t(items.size()));
    for (int i = 0; i < int(order.size()); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return key(items.at(a)) < key(items.at(b)); });
    return order;
}

template <typename Key> std::vector<int> orderByText(const QList<CatalogItem> &items, Key key)
{
    std::vector<int> order(size_t(items.size()));
    for (int i = 0; i < int(order.size()); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QStringView(key(items.at(a))).compare(QStringView(key(items.at(b))), Qt::CaseSensitive) < 0;
    });
    return order;
}

} // namespace

void prepare(CatalogItem &item)
{
    const QString number = item.productNumber ? fmt::qty(*item.productNumber) : QString();
    item.searchText = fmt::normSearch(item.name + u' ' + item.article + u' ' + number + u' ' + item.barcode);
    item.nameKey = item.name.toLower();
    item.groupKey = item.groupName.toLower();
    item.articleKey = item.article.toLower();
}

QList<CatalogItem> fromServer(const QList<ListedProduct> &products, const Groups &groups)
{
    const QHash<QString, QString> names = groupIndex(groups);
    QList<CatalogItem> out;
    out.reserve(products.size());
    for (const ListedProduct &l : products) {
        CatalogItem p;
        static_cast<ListedProduct &>(p) = l;
        p.groupName = p.groupId.isEmpty() ? QString() : names.value(p.groupId);
        prepare(p);
        out.append(std::move(p));
    }
    return out;
}

QList<CatalogItem> fromLocal(const QList<Product> &rows, const Groups &groups)
{
    QList<CatalogItem> out;
    out.reserve(rows.size());
    for (const Product &r : rows) {
        CatalogItem p;
        p.id = r.id;
        p.name = r.name;
        p.article = r.article.value_or(QString());
        if (r.productNumber)
            p.productNumber = double(*r.productNumber);
        p.barcode = r.barcode.value_or(QString());
        p.unit = r.unit;
        p.imageUrl = r.imageUrl.value_or(QString());
        p.salePrice = r.salePrice;
        p.saleCurrencyCode = r.currency;
        p.groupId = r.groupId.value_or(QString());
        p.groupName = groupName(groups, p.groupId);
        p.available = r.available;
        p.totalStock = r.available;
        prepare(p);
        out.append(std::move(p));
    }
    return out;
}

const std::vector<SortKey> &sortKeys()
{
    static const std::vector<SortKey> keys{
        {"name", "Nom"},  {"group", "Guruh"},  {"barcode", "Shtrix"}, {"currency", "Valyuta"},
        {"sale", "Narx"}, {"stock", "Qoldiq"}, {"min", "Min qoldiq"}, {"article", "Artikul"},
        {"code", "Kod"},  {"value", "Qiymat"},
    };
    return keys;
}

std::vector<int> ascendingOrder(const QList<CatalogItem> &items, const QString &key)
{
    if (key == u"group")
        return orderByText(items, [](const CatalogItem &p) -> const QString & { return p.groupKey; });
    if (key == u"barcode")
        return orderByText(items, [](const CatalogItem &p) -> const QString & { return p.barcode; });
    if (key == u"currency")
        return orderByText(items, [](const CatalogItem &p) -> const QString & { return p.saleCurrencyCode; });
    if (key == u"article")
        return orderByText(items, [](const CatalogItem &p) -> const QString & { return p.articleKey; });
    if (key == u"sale")
        return orderBy(items, [](const CatalogItem &p) { return p.salePrice; });
    if (key == u"stock")
        return orderBy(items, [](const CatalogItem &p) { return p.available; });
    if (key == u"min")
        return orderBy(items, [](const CatalogItem &p) { return p.minStock; });
    if (key == u"code")
        return orderBy(items, [](const CatalogItem &p) { return p.productNumber.value_or(0.0); });
    if (key == u"value")
        return orderBy(items, [](const CatalogItem &p) { return p.stockValue(); });
    return orderByText(items, [](const CatalogItem &p) -> const QString & { return p.nameKey; });
}

PageWindow pageWindow(int count, int pageSize, int pageIndex)
{
    PageWindow w;
    const int size = std::max(1, pageSize);
    w.pageCount = std::max(1, (count + size - 1) / size);
    w.pageIndex = std::clamp(pageIndex, 0, w.pageCount - 1);
    w.first = std::min(count, w.pageIndex * size);
    w.end = std::min(count, w.first + size);
    return w;
}

} // namespace catalog
