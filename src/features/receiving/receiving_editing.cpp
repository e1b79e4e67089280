// The receiving editor's lines and its product search: adding a found
// product, typing a line's figures, and the warehouse's stock of both.
#include "backoffice/catalog_sync.h"
#include "backoffice/product_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "catalogue/local_catalogue.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "features/receiving/receiving_screen_state.h"

#include <cmath>

void ReceivingScreenState::showLines()
{
    m_lines.show([this](const ReceivingLine &line) {
        return ReceivingLineRow::of(line, m_lines.stockOf(line.productId, line.stock));
    });
}

// Each row records whether its product is already on the document, so this must run after lines
// are added or removed, not only when the hits change. An unknown stock is passed on as 0.
void ReceivingScreenState::showHits()
{
    QList<ReceivingHitRow> rows;
    rows.reserve(m_search.hits().size());
    for (const Product &p : m_search.hits())
        rows.append(
            receiving::hitRow(p, m_lines.stockOf(p.id, p.available).value_or(0.0), m_lines.has(p.id)));
    m_hitRows.replace(std::move(rows));
}

// The ids come by value because they are used again after the wait, when the caller's list may be
// gone.
QCoro::Task<> ReceivingScreenState::fetchStock(QStringList ids)
{
    const QString warehouse = warehouseId();
    if (warehouse.isEmpty() || ids.isEmpty())
        co_return;
    // Remembered before the wait: if the epoch has moved on when the answer comes, the figures
    // belong to an earlier state and are dropped.
    const quint64 epoch = m_lines.stockEpoch();
    const auto alive = this->alive();
    ProductEndpoints &products = ProductEndpoints::of(ctx());
    const QMap<QString, double> stock = co_await products.warehouseStock(warehouse, ids);
    if (!alive || epoch != m_lines.stockEpoch())
        co_return;
    if (stock.isEmpty()) {
        // Also what a failed read gives: the figures stay, and a line whose
        // stock was never known says it could not be read.
        for (ReceivingLine &line : m_lines.edit())
            line.stockUnread = line.stockUnread || (!line.stock && ids.contains(line.productId));
        showLines();
        co_return;
    }
    m_lines.takeStock(epoch, ids, stock);
    showLines();
    showHits();
}

// Last step of each edit: the rows are rebuilt before `changed`, so the grand total and the lines
// are read in the same state.
void ReceivingScreenState::lineEdited()
{
    showLines();
    Q_EMIT changed();
}

void ReceivingScreenState::editQty(int row, const QString &text)
{
    if (!m_lines.valid(row))
        return;
    m_lines.edit()[row].editQty(text);
    lineEdited();
}

void ReceivingScreenState::editPrice(int row, const QString &text)
{
    if (!m_lines.valid(row))
        return;
    m_lines.edit()[row].editPrice(text);
    lineEdited();
}

void ReceivingScreenState::editTotal(int row, const QString &text)
{
    if (!m_lines.valid(row))
        return;
    m_lines.edit()[row].editTotal(text);
    lineEdited();
}

void ReceivingScreenState::touchLine(int row)
{
    if (!m_lines.valid(row))
        return;
    ReceivingLine &line = m_lines.edit()[row];
    // Placing the cursor announces an edit only if the total's text really changes. With quantity
    // 0 a typed total of 10 sets no price; touching the line afterwards recomputes the total to 0,
    // which is a change and is announced.
    const QString before = line.totalText;
    line.touch();
    if (line.totalText != before)
        lineEdited();
}

void ReceivingScreenState::removeLine(int row)
{
    if (!m_lines.remove(row))
        return;
    showLines();
    // The hits are rebuilt too, because the removed product must lose its mark there and can be
    // added again.
    showHits();
    Q_EMIT changed();
}

void ReceivingScreenState::setSearch(const QString &text)
{
    m_search.setText(ctx(), text);
}

QCoro::Task<> ReceivingScreenState::runSearch(QString text)
{
    co_await m_search.run(ctx(), std::move(text));
}

// True tells the caller that the key was used up here, false that it may be handled elsewhere.
// Creating a product is started without waiting for it, so true is returned before that task has
// finished.
bool ReceivingScreenState::searchKey(int key)
{
    switch (m_search.key(key)) {
    case DocumentSearch::Key::Moved:
        return true;
    case DocumentSearch::Key::AddHit:
        addHit(m_search.selected());
        return true;
    case DocumentSearch::Key::Create:
        createFromSearch();
        return true;
    case DocumentSearch::Key::Ignored:
        break;
    }
    return false;
}

void ReceivingScreenState::addHit(int row)
{
    if (row < 0 || row >= m_search.hits().size())
        return;
    const Product product = m_search.hits().at(row);
    if (m_lines.has(product.id))
        return; // the tick: nothing to add, nothing cleared
    // The task runs up to its first wait before control returns here, so the line is already
    // appended and shown when the search is cleared. The cost arrives later.
    addLine(product);
    m_search.clear();
}

QCoro::Task<> ReceivingScreenState::createFromSearch()
{
    co_await m_search.createNamed(ctx());
}

// Adds the line at once with quantity 1 and price 0, then asks for the product's cost and fills in
// the price when it comes. The product is taken by value because its id is needed after the wait.
QCoro::Task<> ReceivingScreenState::addLine(Product product)
{
    // Keeps a product to a single line, which the search for the line by product id further down
    // relies on.
    if (m_lines.has(product.id))
        co_return;
    ReceivingLine line;
    line.productId = product.id;
    line.name = product.name;
    line.unit = product.unit;
    line.imageUrl = product.imageUrl.value_or(QString());
    line.stock = m_lines.stockOf(product.id, product.available);
    const int row = m_lines.append(line);
    showLines();
    showHits();
    Q_EMIT changed();
    Q_EMIT focusLine(row);

    const auto alive = this->alive();
    ProductEndpoints &products = ProductEndpoints::of(ctx());
    const QString code = currencyCode();
    // Without a chosen currency the cost is asked for with no currency at all, rather than with an
    // empty code.
    const std::optional<QString> currency = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
    const double cost = co_await products.productCost(product.id, currency);
    // Written as !(cost > 0) so that NaN is refused as well, since comparisons with NaN are false.
    // Zero, negative and infinite costs leave the price at 0 too.
    if (!alive || !(cost > 0) || !std::isfinite(cost))
        co_return;
    // Only into a line still there whose price nobody has typed.
    for (ReceivingLine &l : m_lines.edit()) {
        // Looked up by product instead of `row`, because lines removed during the wait shift the
        // row numbers.
        if (l.productId != product.id)
            continue;
        // priceTyped() covers the user's typing, even a typed "0". The text test also spares a
        // price that setPrice() wrote during the wait.
        if (l.priceTyped() || l.priceText != QStringLiteral("0"))
            co_return;
        l.setPrice(cost);
        lineEdited();
        co_return;
    }
}

QCoro::Task<> ReceivingScreenState::editLineProductTask(int row)
{
    if (!m_lines.valid(row))
        co_return;
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    ProductFormArgs args;
    // The id is copied before the form opens, so lines added or removed meanwhile do not matter.
    args.productId = m_lines.lines().at(row).productId;
    const bool saved = co_await ProductRoutes::openProductForm(ctx.get<Navigator>(), args);
    if (!alive || !saved)
        co_return;
    // Only a saved form leads to a sync of the local catalogue; this task itself writes nothing
    // into the line.
    co_await localcat::syncPoint(ctx);
}
