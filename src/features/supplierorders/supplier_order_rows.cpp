/*
 * Turns supplier orders and draft lines into texts ready for display. The list row and the detail
 * sheet share statusLabel, statusTone, nameOr and whole, so an order reads the same in both. A
 * draft line goes the other way as well: DraftLine::of turns the proposed numbers into editable
 * text, and quantity() and price() read that text back for totals and saving.
 */
#include "features/supplierorders/supplier_order_rows.h"

#include "core/doc_numbers.h"
#include "core/format.h"

#include <QDateTime>

namespace supplierorders {

QString whole(double value)
{
    return fmt::moneySpaced(value);
}

QString statusLabel(const SupplierOrder &order)
{
    // A status other than these two, even an unknown one, is shown as new.
    if (order.status == QLatin1String("SHIPPED"))
        return QStringLiteral("Qabul qilingan");
    if (order.status == QLatin1String("CANCELLED"))
        return QStringLiteral("Bekor qilingan");
    return QStringLiteral("Yangi");
}

QString statusTone(const SupplierOrder &order)
{
    // The cases have to match those in statusLabel, or the colour and the word would disagree.
    if (order.status == QLatin1String("SHIPPED"))
        return QStringLiteral("success");
    if (order.status == QLatin1String("CANCELLED"))
        return QStringLiteral("muted");
    return QStringLiteral("warning");
}

static QString nameOr(const QString &name)
{
    // Only a fully empty name is replaced; one made of spaces is shown as it is.
    return name.isEmpty() ? QStringLiteral("—") : name;
}

QVariantMap sheetProperties(const SupplierOrderDetail &detail)
{
    const SupplierOrder &o = detail.order;
    QVariantList lines;
    int position = 0;
    for (const SupplierOrderLine &l : detail.lines) {
        // Raised before use, so the first line is number 1.
        lines.append(QVariantMap{{QStringLiteral("position"), ++position},
                                 {QStringLiteral("name"), nameOr(l.name)},
                                 {QStringLiteral("subtitle"), whole(l.quantity) + QStringLiteral(" × ") +
                                                                  whole(l.price) + QStringLiteral(" so'm")},
                                 {QStringLiteral("total"), whole(l.total) + QStringLiteral(" so'm")}});
    }
    // The keys are the property names the sheet is opened with, so a renamed key has to be changed
    // in the sheet too. The totals are those of the records, not recomputed from quantity and
    // price.
    return {
        {QStringLiteral("title"), QStringLiteral("Buyurtma #") + o.number},
        {QStringLiteral("subtitle"), nameOr(o.supplierName) + QStringLiteral(" · ") + statusLabel(o)},
        {QStringLiteral("lines"), lines},
        {QStringLiteral("totalText"), QStringLiteral("Jami: ") + whole(o.total) + QStringLiteral(" so'm")},
        {QStringLiteral("isOpen"), o.isOpen()},
        {QStringLiteral("statusLabel"), statusLabel(o)},
        {QStringLiteral("statusTone"), statusTone(o)},
        {QStringLiteral("snapFractions"), QVariantList{0.75}}};
}

} // namespace supplierorders

SupplierOrderRow SupplierOrderRow::of(const SupplierOrder &order)
{
    SupplierOrderRow row;
    row.number = order.number;
    row.title = supplierorders::nameOr(order.supplierName);
    row.subtitle = fmt::localDateTime(order.date) + QStringLiteral(" · ") +
                   QString::number(order.itemCount) + QStringLiteral(" ta mahsulot");
    row.amount = supplierorders::whole(order.total) + QStringLiteral(" so'm");
    row.statusLabel = supplierorders::statusLabel(order);
    row.statusTone = supplierorders::statusTone(order);
    return row;
}

double DraftLine::quantity() const
{
    // A text that reads as 0 makes total() 0 and keeps the line out of the saved order.
    return docnum::readNumber(qtyText);
}

double DraftLine::price() const
{
    return docnum::readNumber(priceText);
}

DraftLine DraftLine::of(const ReorderLine &line)
{
    DraftLine d;
    d.productId = line.productId;
    d.name = line.name;
    // The two stock figures stay numbers because they are only shown, never typed over.
    d.available = line.available;
    d.minStock = line.minStock;
    // Both fields start from the draft's proposal, so saving without any edit orders what was
    // proposed.
    d.qtyText = docnum::qtyStr(line.quantity);
    d.priceText = docnum::qtyStr(line.price);
    return d;
}

DraftLineRow DraftLineRow::of(const DraftLine &line)
{
    DraftLineRow row;
    // The dash is put into the row only; the DraftLine keeps its empty name.
    row.name = line.name.isEmpty() ? QStringLiteral("—") : line.name;
    row.stockText = QStringLiteral("Qoldiq: ") + docnum::qtyStr(line.available) + QStringLiteral(" · min: ") +
                    docnum::qtyStr(line.minStock);
    row.qtyText = line.qtyText;
    row.priceText = line.priceText;
    // Worked out from the typed texts each time the rows are rebuilt: "3" at "1000" gives 3000,
    // shown as "3 000 so'm".
    row.totalText = supplierorders::whole(line.total()) + QStringLiteral(" so'm");
    return row;
}
