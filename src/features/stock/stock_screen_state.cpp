#include "features/stock/stock_screen_state.h"

#include "core/app_context.h"
#include "core/search_match.h"
#include "features/stock/local_catalogue.h"

StockScreenState::StockScreenState(QObject *parent)
    : QObject(parent)
    , m_ctx(AppContext::instance())
{
}

StockScreenState::~StockScreenState()
{
    m_alive.end();
}

void StockScreenState::start()
{
    if (m_started || !m_ctx)
        return;
    m_started = true;
    load();
}

QCoro::Task<> StockScreenState::load()
{
    if (!m_ctx)
        co_return;
    const auto alive = m_alive.watch();
    const std::optional<QList<Product>> rows = co_await localcat::loadSelected(*m_ctx, alive);
    if (!alive)
        co_return;
    m_loading = false;
    if (rows)
        setProducts(*rows);
    else
        refresh(); // the rows on show stay; the snack bar says why nothing changed
}

void StockScreenState::setProducts(QList<Product> products)
{
    m_products = std::move(products);
    m_keys.clear();
    m_keys.reserve(m_products.size());
    for (const Product &p : m_products)
        m_keys.append({p.name.toLower(), p.article.value_or(QString()).toLower(),
                       p.barcode.value_or(QString()).toLower()});
    refresh();
}

void StockScreenState::setQuery(const QString &text)
{
    m_query = text;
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
    if (m_ctx && index >= 0 && index < m_products.size())
        localcat::openCard(*m_ctx, m_products.at(index));
}

QCoro::Task<> StockScreenState::scanOpen()
{
    if (!m_ctx)
        co_return;
    const auto alive = m_alive.watch();
    AppContext &ctx = *m_ctx;
    const std::optional<Product> found = co_await localcat::scanProduct(ctx, alive);
    if (alive && found)
        localcat::openCard(ctx, *found);
}
