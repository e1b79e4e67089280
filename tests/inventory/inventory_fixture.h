/*
 * Sets up the state the inventory tests start from: a selected point, a warehouse list on the fake
 * server and product rows. The helpers agree on the point id "P", so a product built here belongs
 * to the point that selectPoint selects.
 */
#pragma once

// The point, warehouses and products the inventory tests share.

#include "backoffice/pos_session_controller.h"
#include "data/db/app_database.h"
#include "features/inventory/inventory_screen_state.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonObject>

namespace inventorytest {

// The point "P" with warehouse `warehouse` selected, `rows` its local catalogue.
inline void selectPoint(TestContext &t, const QString &warehouse, const QList<ProductsCompanion> &rows)
{
    t.server.on("GET", "/api/retail-shifts", FakeReply::json(404, QJsonObject{{"error", "Smena yo'q"}}));
    // The point goes into the local database before its products and before it is selected.
    await(t->get<AppDatabase>().upsertPoints({RetailPointsCompanion::insert("P", "Chilonzor", warehouse)}));
    await(t->get<AppDatabase>().replaceProducts("P", rows));
    await(t->get<PosSessionController>().selectPoint(
        RetailPoint{"P", "Chilonzor", warehouse, {}, {}, {}, {}, {}}));
}

// Serves one entry per id, named after it: "W1" is listed as "Ombor W1".
inline void serveWarehouses(TestContext &t, const QStringList &ids)
{
    QJsonArray list;
    for (const QString &id : ids)
        list.append(QJsonObject{{"id", id}, {"name", "Ombor " + id}});
    t.server.on("GET", "/api/warehouses", FakeReply::json(QJsonObject{{"data", list}}));
}

inline Product product(const QString &id, const QString &name, double available)
{
    Product p;
    p.id = id;
    p.pointId = "P";
    p.name = name;
    p.available = available;
    return p;
}

} // namespace inventorytest
