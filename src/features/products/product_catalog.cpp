#include "features/products/product_catalog.h"

#include "core/format.h"
#include "core/search_fold.h"

#include <algorithm>
#include <cmath>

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

// Appends the text lower-cased, as QString::toLower gives it.
void appendLower(QString &out, const QString &text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    if (!ascii) {
        out.append(text.toLower());
        return;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out.append(QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u));
    }
}

// `key` gives a text per item; lower-cased keys are made for the sort only.
template <typename Key>
std::vector<int> orderByText(const QList<CatalogItem> &items, Key key, bool lower = false)
{
    std::vector<int> order(size_t(items.size()));
    for (int i = 0; i < int(order.size()); ++i)
        order[size_t(i)] = i;
    if (lower) {
        // The lower-cased keys share one buffer: one allocation, not one per item.
        QString buffer;
        qsizetype total = 0;
        for (const CatalogItem &item : items)
            total += key(item).size();
        buffer.reserve(total);
        std::vector<qsizetype> starts;
        starts.reserve(order.size() + 1);
        for (const CatalogItem &item : items) {
            starts.push_back(buffer.size());
            appendLower(buffer, key(item));
        }
        starts.push_back(buffer.size());
        // Sorted by the first four code units packed in one number, the
        // texts compared only where those are equal; the entries sit side by
        // side so the sort walks memory in order.
        struct Entry
        {
            quint64 prefix;
            QStringView key;
            int index;
        };
        std::vector<Entry> entries;
        entries.reserve(order.size());
        for (size_t i = 0; i + 1 < starts.size(); ++i) {
            const QStringView k = QStringView(buffer).mid(starts[i], starts[i + 1] - starts[i]);
            quint64 prefix = 0;
            for (qsizetype u = 0; u < 4; ++u)
                prefix = (prefix << 16) | (u < k.size() ? k[u].unicode() : 0u);
            entries.push_back({prefix, k, int(i)});
        }
        // Ties by position: what a stable sort gives, without its buffer. (Texts
        // order totally; numbers, NaN among them, keep the stable sort.)
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            const int c = a.key.compare(b.key, Qt::CaseSensitive);
            return c < 0 || (c == 0 && a.index < b.index);
        });
        for (size_t i = 0; i < entries.size(); ++i)
            order[i] = entries[i].index;
    } else {
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int c =
                QStringView(key(items.at(a))).compare(QStringView(key(items.at(b))), Qt::CaseSensitive);
            return c < 0 || (c == 0 && a < b);
        });
    }
    return order;
}

// A number as fmt::qty writes it, folded; a whole one is written digit by
// digit without a text of its own.
void appendNumber(QString &out, double number)
{
    constexpr double kWholeLimit = 9007199254740992.0; // 2^53
    if (number != std::trunc(number) || !(std::abs(number) < kWholeLimit)) {
        fmt::appendNormSearch(out, fmt::qty(number));
        return;
    }
    // The minus sign is one of the signs the folding drops.
    auto whole = static_cast<qint64>(std::abs(number));
    char16_t digits[20];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (n > 0)
        out.append(QChar(digits[--n]));
}

} // namespace

void appendSearchText(QString &out, const CatalogItem &item)
{
    fmt::appendNormSearch(out, item.name);
    out.append(u' ');
    fmt::appendNormSearch(out, item.article);
    out.append(u' ');
    if (item.productNumber)
        appendNumber(out, *item.productNumber);
    out.append(u' ');
    fmt::appendNormSearch(out, item.barcode);
}

QString searchText(const CatalogItem &item)
{
    QString out;
    appendSearchText(out, item);
    return out;
}

QList<CatalogItem> fromServer(QList<ListedProduct> products, const Groups &groups)
{
    const QHash<QString, QString> names = groupIndex(groups);
    QList<CatalogItem> out;
    out.reserve(products.size());
    for (ListedProduct &l : products) {
        CatalogItem p;
        static_cast<ListedProduct &>(p) = std::move(l);
        if (!p.groupId.isEmpty())
            p.groupName = names.value(p.groupId);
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
        return orderByText(
            items, [](const CatalogItem &p) -> const QString & { return p.groupName; }, true);
    if (key == u"barcode")
        return orderByText(items, [](const CatalogItem &p) -> const QString & { return p.barcode; });
    if (key == u"currency")
        return orderByText(items, [](const CatalogItem &p) -> const QString & { return p.saleCurrencyCode; });
    if (key == u"article")
        return orderByText(
            items, [](const CatalogItem &p) -> const QString & { return p.article; }, true);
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
    return orderByText(
        items, [](const CatalogItem &p) -> const QString & { return p.name; }, true);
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
