#include "features/sales/sale_edit_product_sheet.h"

#include "backoffice/product_endpoints.h"
#include "backoffice/records/sale_values.h"
#include "core/app_context.h"
#include "core/snackbar.h"
#include "features/sales/sale_edit_lines.h"

#include <QJsonArray>
#include <cmath>

namespace {
QString textOf(const QJsonValue &v)
{
    return v.isString() ? v.toString() : QString();
}

// "productNumber" may come as a number or a text.
QString codeText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return saleedit::numberText(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}
} // namespace

SaleProductRow SaleProductRow::of(const QJsonObject &product, bool byWarehouse,
                                  const QMap<QString, double> &stock)
{
    SaleProductRow row;
    row.product = product;
    row.id = textOf(product.value(QLatin1String("id")));
    const QJsonValue name = product.value(QLatin1String("name"));
    row.name = name.isString() ? name.toString() : QStringLiteral("—");
    row.imageUrl = textOf(product.value(QLatin1String("imageUrl")));
    QStringList codes;
    const QJsonValue number = product.value(QLatin1String("productNumber"));
    if (!number.isNull() && !number.isUndefined())
        codes << QStringLiteral("kod: ") + codeText(number);
    if (const QString article = textOf(product.value(QLatin1String("article"))); !article.isEmpty())
        codes << QStringLiteral("art: ") + article;
    if (const QString barcode = textOf(product.value(QLatin1String("barcode"))); !barcode.isEmpty())
        codes << QStringLiteral("shtrix: ") + barcode;
    row.codes = codes.join(QStringLiteral(" · "));
    row.price = saleedit::productPrice(product);
    row.stock = byWarehouse ? stock.value(row.id, 0) : saleD(product.value(QLatin1String("available")));
    if (!std::isfinite(row.stock))
        row.stock = 0;
    return row;
}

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
    const QJsonArray found = co_await ProductEndpoints::of(*ctx).searchProducts(q);
    if (!alive || !ctx || !m_search.isLatest(ticket))
        co_return;
    QMap<QString, double> stock;
    const QString warehouse = m_warehouseId;
    const bool byWarehouse = !warehouse.isEmpty();
    if (byWarehouse && !found.isEmpty()) {
        QStringList ids;
        for (const QJsonValue &p : found)
            if (const QString id = textOf(p.toObject().value(QLatin1String("id"))); !id.isEmpty())
                ids << id;
        stock = co_await ProductEndpoints::of(*ctx).warehouseStock(warehouse, ids);
        if (!alive || !ctx)
            co_return;
    }
    if (!m_search.accept(ticket))
        co_return; // a newer search was started meanwhile
    QList<SaleProductRow> rows;
    for (const QJsonValue &p : found)
        if (p.isObject())
            rows.append(SaleProductRow::of(p.toObject(), byWarehouse, stock));
    m_rows.replace(rows);
    setLoading(false);
}

void SaleProductSheetState::choose(int row)
{
    if (row < 0 || row >= m_rows.count())
        return;
    const SaleProductRow &picked = m_rows.at(row);
    if (!picked.inStock()) {
        snack(QStringLiteral("Bu mahsulot shu omborda yo'q"), kNoStockSnackMs);
        return;
    }
    Q_EMIT chosen(picked.product.toVariantMap());
}
