/*
 * Shows the local catalogue as stock rows, narrowed by a search and an out-of-stock switch, and
 * opens a product's card from a row or a scan. Each change of setting or products runs refresh(),
 * which walks the products in their stored order and replaces all the rows.
 */
#include "features/stock/stock_screen_state.h"

#include "catalogue/local_catalogue.h"
#include "core/app_context.h"
#include "core/search_match.h"

void StockScreenState::setProducts(QList<Product> products)
{
    m_products = std::move(products);
    m_keys.clear();
    m_keys.reserve(m_products.size());
    // Keys stay in step with m_products by index. The fields are kept apart rather than joined, so
    // a query cannot match across the end of one and the start of the next.
    for (const Product &p : m_products)
        m_keys.append({p.name.toLower(), p.article.value_or(QString()).toLower(),
                       p.barcode.value_or(QString()).toLower()});
    refresh();
}

void StockScreenState::setQuery(const QString &text)
{
    m_query = text;
    // Matches the lower-cased keys: " Olma " becomes "olma". The text as typed stays in m_query
    // for the page.
    m_lowerQuery = text.trimmed().toLower();
    refresh();
}

void StockScreenState::setOutOnly(bool on)
{
    m_outOnly = on;
    refresh();
}

void StockScreenState::refresh()
{
    QList<LocalProductRow> rows;
    for (int i = 0; i < m_products.size(); ++i) {
        const Product &p = m_products.at(i);
        if (m_outOnly && !(p.available <= 0))
            continue;
        if (!search::anyFieldLowerMatch(m_keys.at(i), m_lowerQuery))
            continue;
        LocalProductRow row;
        // Index into m_products, so open() finds the product even when the filters hide rows above
        // it.
        row.index = i;
        row.title = p.name;
        row.subtitle = p.unit;
        row.qtyText = stockfmt::quantity(p.available);
        row.inStock = p.available > 0;
        rows.append(row);
    }
    m_rows.replace(std::move(rows));
    Q_EMIT changed();
}

void StockScreenState::open(int index)
{
    if (index >= 0 && index < m_products.size())
        localcat::openCard(ctx(), m_products.at(index));
}

QCoro::Task<> StockScreenState::scanOpen()
{
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    const std::optional<Product> found = co_await localcat::scanProduct(ctx, alive);
    if (alive && found)
        localcat::openCard(ctx, *found);
}
