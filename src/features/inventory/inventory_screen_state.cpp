/*
 * Keeps an inventory count in step with its lines, the chosen warehouse and the search. A hit
 * becomes a line through addHit and addLine, and showLines builds the visible rows again from
 * m_lines after each change. The expected figure is the line's own local stock or, for another
 * warehouse, what fetchStock reads asynchronously; an answer is used only if the stock epoch
 * hasn't moved. followExpected has to run before showLines, because the rows are built from the
 * count text it writes. saveTask sends the counts only when every line parses.
 */
#include "features/inventory/inventory_screen_state.h"

#include "backoffice/product_endpoints.h"
#include "backoffice/stock_doc_endpoints.h"
#include "catalogue/local_catalogue.h"
#include "catalogue/local_product_row.h"
#include "core/app_context.h"
#include "core/snackbar.h"

InventoryScreenState::InventoryScreenState(QObject *parent)
    : StockDocumentState(parent)
{
    setUp();
}

InventoryScreenState::InventoryScreenState(AppContext &ctx, QObject *parent)
    : StockDocumentState(ctx, parent)
{
    setUp();
}

// Both constructors call this, so the search is wired the same way in either case. The hits are
// rebuilt before searchChanged goes out, so its listeners find the new rows.
void InventoryScreenState::setUp()
{
    connect(&m_search, &DocumentSearch::changed, this, [this] {
        showHits();
        Q_EMIT searchChanged();
    });
}

QString InventoryScreenState::summary() const
{
    return QString::number(m_lines.count()) + QStringLiteral(" ta mahsulot sanaldi");
}

// The local figure serves while no warehouse is chosen, when the point has none of its own, or
// when the two are the same. With own "W1" and chosen "W2" this is false, and the figure must come
// from fetchStock.
bool InventoryScreenState::expectsLocal() const
{
    const QString own = localcat::pointWarehouse(ctx());
    return warehouseId().isEmpty() || own.isEmpty() || warehouseId() == own;
}

std::optional<double> InventoryScreenState::expectedOf(const CountedLine &line) const
{
    if (expectsLocal())
        return line.localAvailable;
    return m_lines.stockOf(line.productId);
}

// Blanks an untouched count while the expected figure is unknown, so that a former warehouse's
// figure isn't saved as a count. Typed counts stay as they are.
void InventoryScreenState::followExpected()
{
    for (CountedLine &line : m_lines.edit()) {
        if (line.edited)
            continue;
        const std::optional<double> expected = expectedOf(line);
        line.countText = expected ? stockfmt::quantity(*expected) : QString();
    }
}

void InventoryScreenState::showLines()
{
    m_lines.show([this](const CountedLine &line) {
        return InventoryLineRow::of(line, expectedOf(line), m_stockFailed);
    });
}

// The rows depend on the lines as well as on the search, so adding or removing a line calls this
// too.
void InventoryScreenState::showHits()
{
    QList<InventoryHitRow> rows;
    rows.reserve(m_search.hits().size());
    for (const Product &p : m_search.hits())
        rows.append(inventory::hitRow(p, m_lines.has(p.id)));
    m_hitRows.replace(std::move(rows));
}

void InventoryScreenState::warehouseChosen()
{
    // The old figures go first: otherwise followExpected would fill counts from the former
    // warehouse and fetchStock would find nothing lacking.
    m_lines.forgetStock();
    m_stockFailed = false;
    followExpected();
    showLines();
    fetchStock();
}

QCoro::Task<> InventoryScreenState::fetchStock()
{
    if (expectsLocal())
        co_return;
    QStringList ids;
    for (const CountedLine &line : m_lines.lines())
        if (!m_lines.stockOf(line.productId))
            ids << line.productId;
    if (ids.isEmpty())
        co_return;
    const QString warehouse = warehouseId();
    // Taken before the wait and compared after it; if it has moved, the answer is dropped as
    // outdated.
    const quint64 epoch = m_lines.stockEpoch();
    const auto alive = this->alive();
    if (m_stockFailed) {
        m_stockFailed = false; // the lines show the figure as coming again
        showLines();
    }
    ProductEndpoints &products = ProductEndpoints::of(ctx());
    const QMap<QString, double> stock = co_await products.warehouseStock(warehouse, ids);
    if (!alive || epoch != m_lines.stockEpoch())
        co_return;
    // An empty answer is also what a failed read gives: the lines keep no
    // figure rather than a wrong one, say so, and the next read asks again.
    if (stock.isEmpty()) {
        m_stockFailed = true;
        showLines();
        co_return;
    }
    m_lines.takeStock(epoch, ids, stock);
    followExpected();
    showLines();
}

void InventoryScreenState::addLine(const Product &product)
{
    if (m_lines.has(product.id))
        return;
    CountedLine line;
    line.productId = product.id;
    line.name = product.name;
    line.unit = product.unit;
    line.localAvailable = product.available;
    const int row = m_lines.append(line);
    followExpected();
    showLines();
    showHits();
    Q_EMIT changed();
    Q_EMIT focusLine(row);
    fetchStock();
}

void InventoryScreenState::setCount(int row, const QString &text)
{
    if (!m_lines.valid(row))
        return;
    CountedLine &line = m_lines.edit()[row];
    line.countText = text;
    line.edited = true;
    // The mark goes once the text parses; text that still holds no number keeps it.
    if (line.marked && inventory::parseCount(text))
        line.marked = false;
    showLines();
}

void InventoryScreenState::removeLine(int row)
{
    if (!m_lines.remove(row))
        return;
    showLines();
    showHits();
    Q_EMIT changed();
}

QCoro::Task<> InventoryScreenState::runSearch(QString text)
{
    co_await m_search.run(ctx(), std::move(text));
}

void InventoryScreenState::addHit(int row)
{
    if (row < 0 || row >= m_search.hits().size())
        return;
    const Product product = m_search.hits().at(row);
    if (m_lines.has(product.id))
        return; // the tick: nothing to add
    addLine(product);
    m_search.clear();
}

QCoro::Task<> InventoryScreenState::createFromSearch()
{
    co_await m_search.createNamed(ctx());
}

QCoro::Task<> InventoryScreenState::saveTask()
{
    if (!readyToSave())
        co_return;
    Snackbar &snackbar = ctx().get<Snackbar>();
    if (m_lines.isEmpty()) {
        snackbar.show(QStringLiteral("Kamida bitta mahsulot qo'shing"));
        co_return;
    }
    // A count left empty or mistyped is no count of 0: the line waits for one.
    InventoryRequest request{warehouseId(), comment().trimmed(), {}};
    // One pass marks every bad line, not just the first. Counts "5", "", "7" mark row 1, move the
    // focus there and send nothing. An untouched line whose stock hasn't arrived is blank too and
    // holds up the save.
    int firstMarked = -1;
    for (int i = 0; i < m_lines.count(); ++i) {
        CountedLine &line = m_lines.edit()[i];
        const std::optional<double> actual = inventory::parseCount(line.countText);
        line.marked = !actual;
        if (!actual) {
            if (firstMarked < 0)
                firstMarked = i;
            continue;
        }
        request.items.append(InventoryLine{*actual, line.productId});
    }
    showLines();
    if (firstMarked >= 0) {
        snackbar.show(QStringLiteral("Haqiqiy miqdorni kiriting"));
        Q_EMIT focusLine(firstMarked);
        co_return;
    }
    const auto alive = this->alive();
    const std::optional<QString> number = co_await send(request, &StockDocEndpoints::createInventory);
    if (!alive || !number)
        co_return;
    snackbar.show(QStringLiteral("Inventarizatsiya #") + *number + QStringLiteral(" saqlandi"));
    closeDocument();
}

void InventoryScreenState::openHistory()
{
    showHistory(QStringLiteral("Inventarizatsiya tarixi"), false, QStringLiteral("inventories"));
}
