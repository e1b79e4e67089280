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

double number(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toDouble() : 0.0;
}

QString text(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return fmt::qty(v.toDouble());
    return {};
}
} // namespace

namespace productsheet {

Lines lines(const CatalogItem &p)
{
    Lines out;
    if (!p.groupName.isEmpty())
        out.head << kv("Guruh", p.groupName);
    out.head << kv("Artikul", orDash(p.article))
             << kv("Kod", p.productNumber ? fmt::qty(*p.productNumber) : QStringLiteral("—"))
             << kv("Shtrix-kod", orDash(p.barcode)) << kv("O'lchov birligi", orDash(p.unit))
             << kv("Qoldiq", fmt::qty(p.available)) << kv("Min qoldiq", fmt::qty(p.minStock));
    out.tail << kv("Tan narx", priced(p.buyPrice, p.buyCurrencyCode))
             << kv("Sotish narx", priced(p.salePrice, p.saleCurrencyCode))
             << kv("Ombor qiymati", fmt::money(p.totalStock * p.buyPrice) + QStringLiteral(" so'm"));
    if (!p.supplierName.isEmpty())
        out.tail << kv("Yetkazib beruvchi", p.supplierName);
    return out;
}

QList<WarehouseLine> warehouseLines(const QJsonArray &stocks)
{
    QList<WarehouseLine> out;
    for (const QJsonValue &v : stocks) {
        const QJsonObject s = v.toObject();
        const double quantity = number(s, "quantity");
        if (quantity == 0)
            continue;
        const double reserved = number(s, "reserved");
        WarehouseLine line;
        line.name = orDash(text(s, "warehouse"));
        line.text = reserved > 0 ? fmt::qty(number(s, "available")) + QStringLiteral(" (band: ") +
                                       fmt::qty(reserved) + u')'
                                 : fmt::qty(quantity);
        out << line;
    }
    if (out.size() < 2)
        out.clear();
    return out;
}

} // namespace productsheet

MovementRow MovementRow::of(const QJsonObject &m)
{
    MovementRow row;
    row.incoming = m.value(QLatin1String("kind")).toString() == u"in";
    row.title = text(m, "doc");
    QStringList parts{text(m, "docType")};
    const QString warehouse = text(m, "warehouse");
    if (!warehouse.isEmpty())
        parts << warehouse;
    const QDateTime time = QDateTime::fromString(text(m, "date"), Qt::ISODateWithMs);
    if (time.isValid())
        parts << fmt::fmtDateTime(time);
    row.subtitle = parts.join(QStringLiteral(" · "));
    row.amountText =
        (row.incoming ? QStringLiteral("+") : QStringLiteral("\u2212")) + fmt::qty(number(m, "qty"));
    const double price = number(m, "price");
    if (price > 0)
        row.priceText = fmt::money(price) + QStringLiteral(" so'm");
    return row;
}

QCoro::Task<> WarehouseStockState::load()
{
    if (m_productId.isEmpty())
        co_return;
    const auto alive = this->alive();
    const QJsonArray stocks = co_await ProductEndpoints::of(ctx()).loadProductStock(m_productId);
    if (alive)
        m_rows.replace(productsheet::warehouseLines(stocks));
}

QCoro::Task<> ProductMovementsScreenState::load()
{
    const auto alive = this->alive();
    const QJsonArray list = co_await ProductEndpoints::of(ctx()).productMovements(m_productId);
    if (!alive)
        co_return;
    QList<MovementRow> rows;
    for (const QJsonValue &v : list)
        rows << MovementRow::of(v.toObject());
    m_rows.replace(std::move(rows));
    setLoading(false);
    Q_EMIT changed();
}
