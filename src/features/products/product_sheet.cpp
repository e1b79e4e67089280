/*
 * Prepares the texts of the product sheet and of the movement history, and loads the rows behind
 * them. The functions in productsheet and MovementRow::of() only format what they are given. The
 * two load() coroutines fetch records, pass them through those functions and put the result into
 * m_rows, after checking that the state still exists.
 */
#include "features/products/product_sheet.h"

#include "backoffice/product_endpoints.h"
#include "core/app_context.h"
#include "core/format.h"
#include "features/products/product_catalog.h"

#include <QDateTime>

namespace {
QVariantMap kv(const char *label, const QString &value)
{
    return {{QStringLiteral("label"), QString::fromUtf8(label)}, {QStringLiteral("value"), value}};
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// An amount and its currency; no currency, no trailing blank.
QString priced(double amount, const QString &currency)
{
    return currency.isEmpty() ? fmt::money(amount) : fmt::money(amount) + u' ' + currency;
}

} // namespace

namespace productsheet {

Lines lines(const CatalogItem &p)
{
    Lines out;
    // Group and supplier are left out when empty, while the other lines stay and show a dash or a
    // number.
    if (!p.groupName.isEmpty())
        out.head << kv("Guruh", p.groupName);
    out.head << kv("Artikul", orDash(p.article))
             << kv("Kod", p.productNumber ? fmt::qty(*p.productNumber) : QStringLiteral("—"))
             << kv("Shtrix-kod", orDash(p.barcode)) << kv("O'lchov birligi", orDash(p.unit))
             << kv("Qoldiq", fmt::qty(p.available)) << kv("Min qoldiq", fmt::qty(p.minStock));
    // The stock value multiplies totalStock, not the available quantity, by the buying price: 5 at
    // 1200 make 6000.
    out.tail << kv("Tan narx", priced(p.buyPrice, p.buyCurrencyCode))
             << kv("Sotish narx", priced(p.salePrice, p.saleCurrencyCode))
             << kv("Ombor qiymati", fmt::money(p.totalStock * p.buyPrice) + QStringLiteral(" so'm"));
    if (!p.supplierName.isEmpty())
        out.tail << kv("Yetkazib beruvchi", p.supplierName);
    return out;
}

QList<WarehouseLine> warehouseLines(const QList<WarehouseStock> &stocks)
{
    QList<WarehouseLine> out;
    for (const WarehouseStock &s : stocks) {
        const double quantity = s.quantity;
        if (quantity == 0)
            continue;
        const double reserved = s.reserved;
        WarehouseLine line;
        line.name = orDash(s.warehouse);
        // With a reservation the first number is what is still available and the reserved part
        // follows in brackets; without one the whole quantity is shown.
        line.text = reserved > 0
                        ? fmt::qty(s.available()) + QStringLiteral(" (band: ") + fmt::qty(reserved) + u')'
                        : fmt::qty(quantity);
        out << line;
    }
    // Counted after the empty warehouses are skipped, so three warehouses with stock in only one
    // give no lines.
    if (out.size() < 2)
        out.clear();
    return out;
}

} // namespace productsheet

MovementRow MovementRow::of(const ProductMovement &m)
{
    MovementRow row;
    row.incoming = m.incoming();
    row.title = m.doc;
    QStringList parts{m.docType};
    const QString &warehouse = m.warehouse;
    if (!warehouse.isEmpty())
        parts << warehouse;
    // A missing date becomes an empty string, which parses to an invalid time, so the subtitle
    // simply has no time part.
    const QDateTime time = QDateTime::fromString(m.date.value_or(QString()), Qt::ISODateWithMs);
    if (time.isValid())
        parts << fmt::fmtDateTime(time);
    row.subtitle = parts.join(QStringLiteral(" · "));
    row.amountText = (row.incoming ? QStringLiteral("+") : QStringLiteral("\u2212")) + fmt::qty(m.qty);
    const double price = m.price;
    if (price > 0)
        row.priceText = fmt::money(price) + QStringLiteral(" so'm");
    return row;
}

QCoro::Task<> WarehouseStockState::load()
{
    if (m_productId.isEmpty())
        co_return;
    // Taken before the wait, because members may not be touched afterwards if the state was
    // destroyed meanwhile.
    const auto alive = this->alive();
    const QList<WarehouseStock> stocks = co_await ProductEndpoints::of(this->ctx()).loadProductStock(m_productId);
    if (alive)
        m_rows.replace(productsheet::warehouseLines(stocks));
}

QCoro::Task<> ProductMovementsScreenState::load()
{
    const auto alive = this->alive();
    setLoading(true);
    const records::ListRead<ProductMovement> list =
        co_await ProductEndpoints::of(this->ctx()).productMovements(m_productId);
    if (!alive)
        co_return;
    // A failed read returns before the replacement below, so it is kept apart from a successful
    // read that found no movements.
    if (!list) {
        readFailed();
        Q_EMIT changed();
        co_return;
    }
    QList<MovementRow> rows;
    for (const ProductMovement &m : *list)
        rows << MovementRow::of(m);
    m_rows.replace(std::move(rows));
    // Asked after the replacement, so the emptiness reported is that of the new rows.
    readDone(m_rows.rowCount() == 0);
    Q_EMIT changed();
}
