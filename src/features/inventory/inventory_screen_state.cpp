#include "features/inventory/inventory_screen_state.h"

#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/stock_doc_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "catalogue/local_catalogue.h"
#include "catalogue/local_product_row.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/settings.h"
#include "core/snackbar.h"

#include <QQuickItem>
#include <QUrl>
#include <algorithm>

QCoro::Task<> InventoryScreenState::init()
{
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    const QList<WarehouseRef> list = co_await WarehouseEndpoints::of(ctx).loadWarehouses();
    if (!alive)
        co_return;
    m_warehouseId = localcat::startWarehouse(ctx, list);
    m_warehouses.replace(list);
    setLoading(false);
    Q_EMIT changed();
}

QString InventoryScreenState::pointWarehouse() const
{
    return localcat::pointWarehouse(ctx());
}

int InventoryScreenState::warehouseIndex() const
{
    const QList<WarehouseRef> &list = m_warehouses.items();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).id == m_warehouseId)
            return i;
    return -1;
}

void InventoryScreenState::setComment(const QString &text)
{
    if (text == m_comment)
        return;
    m_comment = text;
    Q_EMIT commentChanged();
}

QString InventoryScreenState::summary() const
{
    return QString::number(m_lines.size()) + QStringLiteral(" ta mahsulot sanaldi");
}

QString InventoryScreenState::createText() const
{
    return localcat::createOffer(m_search);
}

bool InventoryScreenState::expectsLocal() const
{
    const QString own = pointWarehouse();
    return m_warehouseId.isEmpty() || own.isEmpty() || m_warehouseId == own;
}

std::optional<double> InventoryScreenState::expectedOf(const CountedLine &line) const
{
    if (expectsLocal())
        return line.localAvailable;
    return line.warehouseStock;
}

void InventoryScreenState::followExpected()
{
    for (CountedLine &line : m_lines) {
        if (line.edited)
            continue;
        const std::optional<double> expected = expectedOf(line);
        line.countText = expected ? stockfmt::quantity(*expected) : QString();
    }
}

void InventoryScreenState::showLines()
{
    QList<InventoryLineRow> rows;
    rows.reserve(m_lines.size());
    for (const CountedLine &line : m_lines)
        rows.append(InventoryLineRow::of(line, expectedOf(line), m_stockFailed));
    m_lineRows.replace(std::move(rows));
}

void InventoryScreenState::showHits()
{
    QList<InventoryHitRow> rows;
    rows.reserve(m_hits.size());
    for (const Product &p : m_hits) {
        const bool counted = std::any_of(m_lines.begin(), m_lines.end(),
                                         [&p](const CountedLine &l) { return l.productId == p.id; });
        rows.append(InventoryHitRow::of(p, counted));
    }
    m_hitRows.replace(std::move(rows));
}

void InventoryScreenState::chooseWarehouse(const QString &id)
{
    if (id == m_warehouseId)
        return;
    m_warehouseId = id;
    ++m_stockEpoch;
    m_stockFailed = false;
    for (CountedLine &line : m_lines)
        line.warehouseStock.reset();
    followExpected();
    showLines();
    Q_EMIT changed();
    fetchStock();
}

QCoro::Task<> InventoryScreenState::fetchStock()
{
    if (expectsLocal())
        co_return;
    QStringList ids;
    for (const CountedLine &line : m_lines)
        if (!line.warehouseStock)
            ids << line.productId;
    if (ids.isEmpty())
        co_return;
    const QString warehouse = m_warehouseId;
    const quint64 epoch = m_stockEpoch;
    const auto alive = this->alive();
    if (m_stockFailed) {
        m_stockFailed = false; // the lines show the figure as coming again
        showLines();
    }
    ProductEndpoints &products = ProductEndpoints::of(ctx());
    const QMap<QString, double> stock = co_await products.warehouseStock(warehouse, ids);
    if (!alive || epoch != m_stockEpoch)
        co_return;
    // An empty answer is also what a failed read gives: the lines keep no
    // figure rather than a wrong one, say so, and the next read asks again.
    if (stock.isEmpty()) {
        m_stockFailed = true;
        showLines();
        co_return;
    }
    for (CountedLine &line : m_lines)
        if (!line.warehouseStock && ids.contains(line.productId))
            line.warehouseStock = stock.value(line.productId, 0.0);
    followExpected();
    showLines();
}

void InventoryScreenState::retryStock()
{
    fetchStock();
}

void InventoryScreenState::addLine(const Product &product)
{
    const bool present = std::any_of(m_lines.begin(), m_lines.end(),
                                     [&product](const CountedLine &l) { return l.productId == product.id; });
    if (present)
        return;
    CountedLine line;
    line.productId = product.id;
    line.name = product.name;
    line.unit = product.unit;
    line.localAvailable = product.available;
    m_lines.append(line);
    followExpected();
    showLines();
    showHits();
    Q_EMIT changed();
    Q_EMIT focusLine(int(m_lines.size()) - 1);
    fetchStock();
}

void InventoryScreenState::setCount(int row, const QString &text)
{
    if (row < 0 || row >= m_lines.size())
        return;
    CountedLine &line = m_lines[row];
    line.countText = text;
    line.edited = true;
    if (line.marked && inventory::parseCount(text))
        line.marked = false;
    showLines();
}

void InventoryScreenState::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines.removeAt(row);
    showLines();
    showHits();
    Q_EMIT changed();
}

void InventoryScreenState::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT searchChanged();
    runSearch(text);
}

QCoro::Task<> InventoryScreenState::runSearch(QString text)
{
    if (text.trimmed().isEmpty()) {
        m_searchRequest.dropAll();
        m_hits.clear();
        showHits();
        co_return;
    }
    const auto ticket = m_searchRequest.begin();
    const auto alive = this->alive();
    const std::optional<QList<Product>> rows =
        co_await localcat::searchSelected(ctx(), text, kMaxHits, alive);
    if (!alive || !m_searchRequest.accept(ticket) || !rows)
        co_return;
    m_hits = *rows;
    showHits();
}

void InventoryScreenState::addHit(int row)
{
    if (row < 0 || row >= m_hits.size())
        return;
    const Product product = m_hits.at(row);
    if (std::any_of(m_lines.begin(), m_lines.end(),
                    [&product](const CountedLine &l) { return l.productId == product.id; }))
        return; // the tick: nothing to add
    addLine(product);
    m_searchRequest.dropAll();
    m_search.clear();
    m_hits.clear();
    showHits();
    Q_EMIT searchChanged();
}

QCoro::Task<> InventoryScreenState::scanAndAdd()
{
    const auto alive = this->alive();
    const QString notFound = QStringLiteral("Shtrix-kod topilmadi: ");
    const std::optional<Product> found = co_await localcat::scanProduct(ctx(), alive, notFound);
    if (alive && found)
        addLine(*found);
}

QCoro::Task<> InventoryScreenState::createFromSearch()
{
    const QString text = m_search.trimmed();
    if (text.isEmpty())
        co_return;
    const auto alive = this->alive();
    const bool created = co_await localcat::createNamed(ctx(), text);
    if (!alive || !created)
        co_return;
    co_await runSearch(text);
}

QCoro::Task<> InventoryScreenState::saveTask()
{
    if (m_saving)
        co_return;
    AppContext &ctx = this->ctx();
    Snackbar &snackbar = ctx.get<Snackbar>();
    if (m_warehouseId.isEmpty()) {
        snackbar.show(QStringLiteral("Omborni tanlang"));
        co_return;
    }
    if (m_lines.isEmpty()) {
        snackbar.show(QStringLiteral("Kamida bitta mahsulot qo'shing"));
        co_return;
    }
    // A count left empty or mistyped is no count of 0: the line waits for one.
    InventoryRequest request{m_warehouseId, m_comment.trimmed(), {}};
    int firstMarked = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        CountedLine &line = m_lines[i];
        const std::optional<double> actual = inventory::parseCount(line.countText);
        line.marked = !actual;
        if (!actual) {
            if (firstMarked < 0)
                firstMarked = i;
            continue;
        }
        request.items.append(InventoryLine{*actual, line.productId});
    }
    if (firstMarked >= 0) {
        showLines();
        snackbar.show(QStringLiteral("Haqiqiy miqdorni kiriting"));
        Q_EMIT focusLine(firstMarked);
        co_return;
    }
    showLines();
    m_saving = true;
    Q_EMIT changed();
    const auto alive = this->alive();
    StockDocEndpoints &endpoints = StockDocEndpoints::of(ctx);
    const ActionKey key = m_saveKey.keyFor(request);
    const WriteResult result = co_await endpoints.createInventory(request, key);
    if (!alive)
        co_return;
    m_saveKey.settle(result.unanswered);
    m_saving = false;
    Q_EMIT changed();
    if (result.hasError()) {
        snackbar.show(result.errorText());
        co_return;
    }
    m_leaving = true;
    const QVariant number = result.values.value(QStringLiteral("number"));
    const QString shown = number.isValid() ? QString::number(number.toLongLong()) : QString();
    snackbar.show(QStringLiteral("Inventarizatsiya #") + shown + QStringLiteral(" saqlandi"));
    closeOwnPage();
}

void InventoryScreenState::openHistory()
{
    const QVariantMap properties{{QStringLiteral("title"), QStringLiteral("Inventarizatsiya tarixi")},
                                 {QStringLiteral("showTotal"), false},
                                 {QStringLiteral("loader"), QStringLiteral("inventories")}};
    ctx().get<Navigator>().push(Routes::url(Routes::DocHistory), properties);
}

bool InventoryScreenState::tryLeave()
{
    if (!hasUnsaved())
        return true;
    askLeave();
    return false;
}

QCoro::Task<> InventoryScreenState::askLeave()
{
    if (m_asking)
        co_return;
    m_asking = true;
    const auto alive = this->alive();
    Dialogs &dialogs = ctx().get<Dialogs>();
    const QString title = QStringLiteral("Chiqib ketilsinmi?");
    const QString text = QStringLiteral("Kiritilgan ma'lumotlar saqlanmaydi.");
    const QString leaveText = QStringLiteral("Chiqish");
    const QString stayText = QStringLiteral("Bekor");
    const bool leave = co_await dialogs.confirm(title, text, leaveText, stayText, true);
    if (!alive)
        co_return;
    m_asking = false;
    if (!leave)
        co_return;
    m_leaving = true;
    closeOwnPage();
}
