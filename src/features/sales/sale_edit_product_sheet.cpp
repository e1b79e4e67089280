/*
 * Turns typed text into a list of products with their stock. A change of the query restarts a
 * pause, after which one search runs: first the products, then, when a warehouse is set, their
 * stock there. Each search holds a ticket, and only the latest may fill the rows. A tap on a row
 * in stock emits the product.
 */
#include "features/sales/sale_edit_product_sheet.h"

#include "backoffice/product_endpoints.h"
#include "core/app_context.h"
#include "core/snackbar.h"

#include <cmath>

SaleProductRow SaleProductRow::of(const ProductHit &product, bool byWarehouse,
                                  const QMap<QString, double> &stock)
{
    SaleProductRow row;
    row.product = product;
    row.id = product.id;
    row.name = product.name.value_or(QStringLiteral("—"));
    row.imageUrl = product.imageUrl;
    QStringList codes;
    if (product.productNumber)
        codes << QStringLiteral("kod: ") + *product.productNumber;
    if (!product.article.isEmpty())
        codes << QStringLiteral("art: ") + product.article;
    if (!product.barcode.isEmpty())
        codes << QStringLiteral("shtrix: ") + product.barcode;
    row.codes = codes.join(QStringLiteral(" · "));
    row.price = product.price();
    // A product missing from the warehouse map counts as 0 in stock, so it is listed but cannot be
    // picked.
    row.stock = byWarehouse ? stock.value(row.id, 0) : product.available;
    if (!std::isfinite(row.stock))
        row.stock = 0;
    return row;
}

// The pause reads m_query when it fires, so it searches for the text as it stands then.
SaleProductSheetState::SaleProductSheetState(QObject *parent)
    : ScreenState(parent)
    , m_pause(kSearchMs, [this] { searchTask(m_query); })
{
    setLoading(false);
}

SaleProductSheetState::~SaleProductSheetState()
{
    endAlive();
}

void SaleProductSheetState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    m_pause.call();
}

QCoro::Task<> SaleProductSheetState::searchTask(QString query)
{
    const QString q = query.trimmed();
    if (q.isEmpty()) {
        // An answer still on its way must not bring the list back.
        m_search.dropAll();
        m_rows.clear();
        setLoading(false);
        co_return;
    }
    const auto ticket = m_search.begin();
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    setLoading(true);
    const records::ListRead<ProductHit> read = co_await ProductEndpoints::of(*ctx).searchProducts(q);
    // Checked here already, so an outdated search does not go on to ask for stock.
    if (!alive || !ctx || !m_search.isLatest(ticket))
        co_return;
    // A read that brought no value ends as an empty list.
    const QList<ProductHit> found = read.value_or(QList<ProductHit>());
    QMap<QString, double> stock;
    const QString warehouse = m_warehouseId;
    const bool byWarehouse = !warehouse.isEmpty();
    if (byWarehouse && !found.isEmpty()) {
        QStringList ids;
        for (const ProductHit &p : found)
            if (!p.id.isEmpty())
                ids << p.id;
        stock = co_await ProductEndpoints::of(*ctx).warehouseStock(warehouse, ids);
        if (!alive || !ctx)
            co_return;
    }
    // Returning leaves the loading state alone: it belongs to the newer search, or was cleared
    // with the query.
    if (!m_search.accept(ticket))
        co_return; // a newer search was started meanwhile
    QList<SaleProductRow> rows;
    for (const ProductHit &p : found)
        rows.append(SaleProductRow::of(p, byWarehouse, stock));
    m_rows.replace(rows);
    setLoading(false);
}

void SaleProductSheetState::choose(int row)
{
    // The index comes from QML and may be out of step with rows replaced since.
    if (row < 0 || row >= m_rows.count())
        return;
    const SaleProductRow &picked = m_rows.at(row);
    if (!picked.inStock()) {
        snack(QStringLiteral("Bu mahsulot shu omborda yo'q"), kNoStockSnackMs);
        return;
    }
    Q_EMIT chosen(QVariant::fromValue(picked.product));
}
