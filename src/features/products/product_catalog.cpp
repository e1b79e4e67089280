#include "features/products/product_catalog.h"

#include "core/format.h"
#include "core/search_fold.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace catalog {
namespace {

using L = ListedProducts;

template <typename Key> std::vector<int> orderBy(const Items &items, Key key)
{
    std::vector<int> order(size_t(items.size()));
    for (int i = 0; i < int(order.size()); ++i)
        order[size_t(i)] = i;
    const L &list = items.listed();
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return key(list.numbers(a)) < key(list.numbers(b)); });
    return order;
}

// Appends the text lower-cased, as QString::toLower gives it.
void appendLower(QString &out, QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    if (!ascii) {
        out.append(text.toString().toLower());
        return;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out.append(QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u));
    }
}

// The sort keys of a text sort: a product's own text, or one of the shared
// texts (the group's name, the currency) by its index.
struct TextKey
{
    L::Text own = L::Name;
    const QList<QString> *byIndex = nullptr;
    L::Shared shared = L::GroupId;
};

// The keys share one buffer (lower-cased when asked): one allocation, not
// one per product. Texts compare by UTF-16 code units; ties keep the list's
// order.
std::vector<int> orderByText(const Items &items, const TextKey &key, bool lower)
{
    const L &list = items.listed();
    const auto n = size_t(items.size());
    qsizetype total = 0;
    for (size_t i = 0; i < n; ++i)
        total += key.byIndex ? key.byIndex->at(list.sharedIndex(qsizetype(i), key.shared)).size()
                             : qsizetype(list.utf8(qsizetype(i), key.own).size());
    QString buffer;
    buffer.reserve(total);
    std::vector<qsizetype> starts;
    starts.reserve(n + 1);
    QString scratch;
    for (size_t i = 0; i < n; ++i) {
        starts.push_back(buffer.size());
        QStringView text;
        if (key.byIndex) {
            text = key.byIndex->at(list.sharedIndex(qsizetype(i), key.shared));
        } else {
            list.textInto(qsizetype(i), key.own, scratch);
            text = scratch;
        }
        if (lower)
            appendLower(buffer, text);
        else
            buffer.append(text);
    }
    starts.push_back(buffer.size());
    // Sorted by the first four code units packed in one number, the texts
    // compared only where those are equal; the entries sit side by side so
    // the sort walks memory in order.
    struct Entry
    {
        quint64 prefix;
        QStringView key;
        int index;
    };
    std::vector<Entry> entries;
    entries.reserve(n);
    for (size_t i = 0; i < n; ++i) {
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
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = entries[i].index;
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

// "name article productNumber barcode", each folded. `text` gives a field's
// text, valid until it is asked for the next.
template <typename TextOf>
void appendSearchFields(QString &out, TextOf text, std::optional<double> productNumber)
{
    fmt::appendNormSearch(out, text(L::Name));
    out.append(u' ');
    fmt::appendNormSearch(out, text(L::Article));
    out.append(u' ');
    if (productNumber)
        appendNumber(out, *productNumber);
    out.append(u' ');
    fmt::appendNormSearch(out, text(L::Barcode));
}

} // namespace

Items::Items(ListedProducts products, const Groups &groups)
    : m_products(std::move(products))
{
    // The first group of an id names it.
    QHash<QString, QString> names;
    names.reserve(groups.size());
    for (const auto &g : groups)
        if (!names.contains(g.first))
            names.insert(g.first, g.second);
    const QList<QString> &shared = m_products.sharedTexts();
    m_groupNames.reserve(shared.size());
    for (const QString &text : shared)
        m_groupNames.append(text.isEmpty() ? QString() : names.value(text));
}

CatalogItem Items::at(int i) const
{
    CatalogItem item;
    static_cast<ListedProduct &>(item) = m_products.at(i);
    item.groupName = groupName(i);
    return item;
}

void appendSearchText(QString &out, const CatalogItem &item)
{
    appendSearchFields(
        out,
        [&item](L::Text t) -> QStringView {
            return t == L::Name ? item.name : t == L::Article ? item.article : item.barcode;
        },
        item.productNumber);
}

void appendSearchText(QString &out, const Items &items, int i, QString &scratch)
{
    const L &list = items.listed();
    const L::Numbers &n = list.numbers(i);
    appendSearchFields(
        out,
        [&](L::Text t) -> QStringView {
            list.textInto(i, t, scratch);
            return scratch;
        },
        n.hasProductNumber ? std::optional<double>(n.productNumber) : std::nullopt);
}

QString searchText(const CatalogItem &item)
{
    QString out;
    appendSearchText(out, item);
    return out;
}

Items fromServer(ListedProducts products, const Groups &groups)
{
    return Items(std::move(products), groups);
}

Items fromLocal(const QList<Product> &rows, const Groups &groups)
{
    ListedProducts products;
    for (const Product &r : rows) {
        ListedProduct p;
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
        p.available = r.available;
        p.totalStock = r.available;
        if (!products.append(p))
            break;
    }
    products.finish();
    return Items(std::move(products), groups);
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

std::vector<int> ascendingOrder(const Items &items, const QString &key)
{
    using N = L::Numbers;
    if (key == u"group")
        return orderByText(items, {L::Name, &items.groupNames(), L::GroupId}, true);
    if (key == u"barcode")
        return orderByText(items, {L::Barcode}, false);
    if (key == u"currency")
        return orderByText(items, {L::Name, &items.listed().sharedTexts(), L::SaleCurrency}, false);
    if (key == u"article")
        return orderByText(items, {L::Article}, true);
    if (key == u"sale")
        return orderBy(items, [](const N &n) { return n.salePrice; });
    if (key == u"stock")
        return orderBy(items, [](const N &n) { return n.available; });
    if (key == u"min")
        return orderBy(items, [](const N &n) { return n.minStock; });
    if (key == u"code")
        return orderBy(items, [](const N &n) { return n.hasProductNumber ? n.productNumber : 0.0; });
    if (key == u"value")
        return orderBy(items, [](const N &n) { return n.totalStock * n.buyPrice; });
    return orderByText(items, {L::Name}, true);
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
