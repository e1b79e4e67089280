/*
 * Filters and sorts the local catalogue in memory and closes with the product picked or scanned.
 * setProducts() stores the products with search and sort keys prepared once; each setter then
 * changes one setting and calls refresh(), which rebuilds the visible rows from scratch. Products
 * and keys are parallel lists joined by index, and the rows carry that same index back to pick().
 */
#include "features/stock/product_picker_screen_state.h"

#include "catalogue/local_catalogue.h"
#include "core/app_config.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/navigator.h"
#include "core/search_match.h"

#include <algorithm>

void ProductPickerScreenState::setProducts(QList<Product> products)
{
    m_products = std::move(products);
    m_keys.clear();
    m_keys.reserve(m_products.size());
    QStringList groups;
    for (const Product &p : m_products) {
        const QString article = p.article.value_or(QString());
        const QString barcode = p.barcode.value_or(QString());
        // One entry per product in the same order, since refresh() reads both lists with one
        // index. Name and article are lower-cased here so that sorting ignores case without
        // converting at each comparison.
        m_keys.append(
            {fmt::normSearch(p.name + u' ' + article + u' ' + barcode), p.name.toLower(), article.toLower()});
        const QString group = p.groupName.value_or(QString());
        if (!group.isEmpty())
            groups.append(group);
    }
    std::sort(groups.begin(), groups.end()); // by code units, case-sensitive
    // unique() drops only neighbouring duplicates, so the sort has to come first: B, A, B becomes
    // A, B, B and then A, B.
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    m_groups = groups;
    refresh();
}

void ProductPickerScreenState::setQuery(const QString &text)
{
    m_query = text;
    m_tokens = search::queryTokens(text);
    refresh();
}

void ProductPickerScreenState::setGroup(const QString &group)
{
    m_group = group;
    refresh();
}

void ProductPickerScreenState::setStockFilter(const QString &filter)
{
    // An unknown value falls back to "ALL", so refresh() meets only the three known filters.
    m_stockFilter = filter == u"IN" || filter == u"OUT" ? filter : QStringLiteral("ALL");
    refresh();
}

void ProductPickerScreenState::setSortKey(const QString &key)
{
    m_sortKey = key == u"code" || key == u"stock" ? key : QStringLiteral("name");
    refresh();
}

void ProductPickerScreenState::toggleDirection()
{
    m_ascending = !m_ascending;
    refresh();
}

void ProductPickerScreenState::refresh()
{
    std::vector<int> view;
    view.reserve(size_t(m_products.size()));
    for (int i = 0; i < m_products.size(); ++i) {
        const Product &p = m_products.at(i);
        // An empty m_group means no group filter. With a group chosen, products without one are
        // left out as well.
        if (!m_group.isEmpty() && p.groupName.value_or(QString()) != m_group)
            continue;
        if (m_stockFilter == u"IN" && !(p.available > 0))
            continue;
        // Zero and negative stock both count as out, so "IN" and "OUT" split the list at zero.
        if (m_stockFilter == u"OUT" && !(p.available <= 0))
            continue;
        if (!search::everyTokenMatch(m_keys.at(i).search, m_tokens))
            continue;
        view.push_back(i);
    }
    // Codes compare as text, not as numbers: "10" comes before "9". Stock compares by value.
    const auto less = [this](int a, int b) {
        if (m_sortKey == u"code")
            return m_keys.at(a).article < m_keys.at(b).article;
        if (m_sortKey == u"stock")
            return m_products.at(a).available < m_products.at(b).available;
        return m_keys.at(a).name < m_keys.at(b).name;
    };
    // Descending swaps the arguments instead of reversing the result, so products with equal keys
    // keep their catalogue order in both directions.
    if (m_ascending)
        std::stable_sort(view.begin(), view.end(), less);
    else
        std::stable_sort(view.begin(), view.end(), [&less](int a, int b) { return less(b, a); });

    QList<LocalProductRow> rows;
    rows.reserve(qsizetype(view.size()));
    for (int i : view) {
        const Product &p = m_products.at(i);
        QStringList parts;
        const QString article = p.article.value_or(QString());
        if (!article.isEmpty())
            parts << QStringLiteral("art: ") + article;
        const QString group = p.groupName.value_or(QString());
        if (!group.isEmpty())
            parts << group;
        LocalProductRow row;
        // The position in m_products, not in the view. If the view is 4, 1, the first row shown
        // carries 4, and pick(4) finds the right product whatever the filter or sort.
        row.index = i;
        row.title = p.name;
        row.subtitle = parts.join(QStringLiteral(" · "));
        row.qtyText = stockfmt::quantity(p.available) + u' ' + p.unit;
        row.inStock = p.available > 0;
        row.imageUrl = AppConfig::imageUrl(p.imageUrl.value_or(QString()));
        rows.append(row);
    }
    // The rows go in before the signal, because count is read from the model when changed()
    // arrives.
    m_rows.replace(std::move(rows));
    Q_EMIT changed();
}

void ProductPickerScreenState::pick(int index)
{
    if (index < 0 || index >= m_products.size())
        return;
    ctx().get<Navigator>().pop(QVariant::fromValue(m_products.at(index)));
}

// A scanned product closes the picker whatever filters are set, as it does not pass through the
// rows. The alive check guards against popping for a picker that is already gone.
QCoro::Task<> ProductPickerScreenState::scanTask()
{
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    const std::optional<Product> found = co_await localcat::scanProduct(ctx, alive);
    if (alive && found)
        ctx.get<Navigator>().pop(QVariant::fromValue(*found));
}
