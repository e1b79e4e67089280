/*
 * Manages orders to suppliers from draft to receipt. Lines come either from the request or from a
 * stock check of the main warehouse, and both ways build the order through the same function.
 * Receiving an order creates a receiving document from its lines, books it and closes the order.
 * Rows hold ids only; names are added to a copy when a reply is made.
 */
#include "routes.h"
#include "views.h"

#include <cmath>

namespace {
using views::str;

const QString kNoOrder = QStringLiteral("Buyurtma topilmadi");

// Adds the supplier and warehouse names and the line count for a reply. The result should not be
// put back in the table, which holds the plain order.
QJsonObject orderView(const Organisation &org, const QJsonObject &o)
{
    QJsonObject out = o;
    out.insert(QStringLiteral("counterparty"), views::ref(org.counterparties, str(o, "counterpartyId")));
    out.insert(QStringLiteral("warehouse"), views::ref(org.warehouses, str(o, "warehouseId")));
    out.insert(QStringLiteral("_count"), views::countOf(o));
    return out;
}

// Lines of a supplier's products that have fallen to their minimum stock in
// the main warehouse, ordered up to three times the minimum.
QJsonArray reorderLines(const Organisation &org, const QString &supplierId)
{
    const QString wh = views::mainWarehouse(org);
    QJsonArray lines;
    for (const QJsonObject &p : org.products.rows()) {
        if (str(p, "supplierId") != supplierId || p.value(QStringLiteral("archived")).toBool())
            continue;
        // Stock is taken from the main warehouse alone, so goods in other warehouses do not hold
        // back a reorder, and neither do orders already open.
        const double available = org.stock(wh, str(p, "id"));
        const double minStock = p.value(QStringLiteral("minStock")).toDouble();
        // A product without a positive minimum is never reordered. Stock equal to the minimum
        // already counts as low.
        if (minStock <= 0 || available > minStock)
            continue;
        // The quantity is rounded up to whole units and is at least 1. With a minimum of 5 and 2
        // in stock it is 15 - 2 = 13; with stock at -2 it is 17, so a negative balance is made up
        // as well. A minimum of 0.5 with 0.5 in stock gives 1.
        const double quantity = std::max(1.0, std::ceil(minStock * 3 - available));
        const double price = p.value(QStringLiteral("buyPrice")).toDouble();
        lines.append(QJsonObject{{QStringLiteral("productId"), str(p, "id")},
                                 {QStringLiteral("name"), str(p, "name")},
                                 {QStringLiteral("available"), available},
                                 {QStringLiteral("minStock"), minStock},
                                 {QStringLiteral("quantity"), quantity},
                                 {QStringLiteral("price"), price},
                                 {QStringLiteral("total"), quantity * price}});
    }
    return lines;
}

// Builds an order but does not store it; the caller has to put it. The id and number are drawn
// here, so each call stands for a new order. The total is computed from the lines and not taken
// from the request.
QJsonObject newOrder(Organisation &org, const QString &supplierId, const QString &warehouseId,
                     const QJsonArray &lines)
{
    return {{QStringLiteral("id"), org.newId(QStringLiteral("so"))},
            {QStringLiteral("number"), org.supplierOrders.nextNumber()},
            {QStringLiteral("date"), org.nowIso()},
            {QStringLiteral("status"), QStringLiteral("NEW")},
            {QStringLiteral("counterpartyId"), supplierId},
            {QStringLiteral("warehouseId"), warehouseId},
            {QStringLiteral("items"), lines},
            {QStringLiteral("total"), views::linesTotal(lines)}};
}
} // namespace

void addSupplierOrderRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("GET", "/api/supplier-orders", [&org](DemoRequest &) {
        return DemoReply::data(views::array(views::newestFirst(org.supplierOrders.rows()),
                                            [&org](const QJsonObject &o) { return orderView(org, o); }));
    });

    r.add("GET", "/api/supplier-orders/:id", [&org](DemoRequest &req) {
        return DemoReply::data(orderView(org, org.supplierOrders.require(req.param("id"), kNoOrder)));
    });

    // A preview: it returns the lines auto-reorder would order from this supplier now, without
    // creating an order or using up a number.
    r.add("GET", "/api/supplier-orders/reorder-draft", [&org](DemoRequest &req) {
        const QJsonObject supplier = org.counterparties.require(
            req.queryValue(QStringLiteral("supplierId")), QStringLiteral("Yetkazib beruvchi topilmadi"));
        return DemoReply::data(QJsonObject{
            {QStringLiteral("supplier"),
             QJsonObject{{QStringLiteral("id"), str(supplier, "id")},
                         {QStringLiteral("name"), str(supplier, "name")},
                         {QStringLiteral("hasTelegram"), !str(supplier, "telegramUsername").isEmpty()}}},
            {QStringLiteral("warehouse"), views::ref(org.warehouses, views::mainWarehouse(org))},
            {QStringLiteral("items"), reorderLines(org, str(supplier, "id"))}});
    });

    r.add("POST", "/api/supplier-orders/auto-reorder", [&org](DemoRequest &) {
        int orders = 0, items = 0;
        for (const QJsonObject &cp : org.counterparties.rows()) {
            // Only pure customers are passed over; a counterparty of another type is tried as a
            // supplier.
            if (str(cp, "type") == QLatin1String("CUSTOMER"))
                continue;
            const QJsonArray lines = reorderLines(org, str(cp, "id"));
            // A supplier with nothing low gets no order, so empty orders are not created and the
            // count stays true.
            if (lines.isEmpty())
                continue;
            // The order goes to the same warehouse whose stock was measured. It is put in a
            // different table from the one being looped over, so the loop is not disturbed.
            org.supplierOrders.put(newOrder(org, str(cp, "id"), views::mainWarehouse(org), lines));
            ++orders;
            items += int(lines.size());
        }
        return DemoReply::data(
            QJsonObject{{QStringLiteral("orders"), orders}, {QStringLiteral("items"), items}});
    });

    r.add("POST", "/api/supplier-orders", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        const QString supplier = f.text(QStringLiteral("counterpartyId"));
        // Called only to refuse an unknown id; the row it returns is not needed. The warehouse is
        // checked the same way, both before a number is taken for the order.
        org.counterparties.require(supplier, QStringLiteral("Yetkazib beruvchi topilmadi"));
        const QString wh = f.text(QStringLiteral("warehouseId"));
        org.warehouses.require(wh, QStringLiteral("Ombor topilmadi"));
        const QJsonObject order = newOrder(org, supplier, wh, views::docLines(org, f));
        org.supplierOrders.put(order);
        return DemoReply::data(orderView(org, order), 201);
    });

    r.add("POST", "/api/supplier-orders/:id/send-telegram", [&org](DemoRequest &req) {
        QJsonObject order = org.supplierOrders.require(req.param("id"), kNoOrder);
        // A supplier without the bot: the order goes to the owner's bot instead.
        const bool toSupplier =
            !str(org.counterparties.get(str(order, "counterpartyId")), "telegramUsername").isEmpty();
        // The handler records when and to whom the order went and does nothing else to send it.
        // The status is left alone, so a sent order can still be received, and sending again
        // overwrites both fields.
        order.insert(QStringLiteral("sentAt"), org.nowIso());
        order.insert(QStringLiteral("sentTo"),
                     toSupplier ? QStringLiteral("SUPPLIER") : QStringLiteral("OWNER"));
        org.supplierOrders.put(order);
        return DemoReply::data(QJsonObject{{QStringLiteral("sent"), true}});
    });

    r.add("POST", "/api/supplier-orders/:id/receive", [&org](DemoRequest &req) {
        QJsonObject order = org.supplierOrders.require(req.param("id"), kNoOrder);
        // A received order is marked SHIPPED below, so this check also stops a second receipt from
        // booking the same goods twice.
        if (str(order, "status") == QLatin1String("SHIPPED") ||
            str(order, "status") == QLatin1String("CANCELLED"))
            refuse(400, QStringLiteral("Buyurtma allaqachon yopilgan"));
        const QJsonArray lines = order.value(QStringLiteral("items")).toArray();
        // The receiving copies the order's lines as they are, so the full ordered quantity is
        // received at the order's prices. The total is worked out again from those lines, in UZS
        // at a rate of 1. For order number 7 the comment reads "Buyurtma #7 bo'yicha".
        const QJsonObject rec{{QStringLiteral("id"), org.newId(QStringLiteral("rcv"))},
                              {QStringLiteral("number"), org.receivings.nextNumber()},
                              {QStringLiteral("date"), org.nowIso()},
                              {QStringLiteral("counterpartyId"), str(order, "counterpartyId")},
                              {QStringLiteral("warehouseId"), str(order, "warehouseId")},
                              {QStringLiteral("currency"), QStringLiteral("UZS")},
                              {QStringLiteral("rate"), 1},
                              {QStringLiteral("items"), lines},
                              {QStringLiteral("total"), views::linesTotal(lines)},
                              {QStringLiteral("comment"),
                               QStringLiteral("Buyurtma #%1 bo'yicha").arg(order.value("number").toInt())}};
        org.receivings.put(rec);
        // The document is stored and booked before the order is closed, so the order takes its
        // final status only once both calls have returned.
        views::bookReceiving(org, rec, +1);
        order.insert(QStringLiteral("status"), QStringLiteral("SHIPPED"));
        // Links the closed order to the document that received it.
        order.insert(QStringLiteral("receivingId"), str(rec, "id"));
        org.supplierOrders.put(order);
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(rec, "id")},
                                           {QStringLiteral("number"), rec.value("number")}},
                               201);
    });
}
