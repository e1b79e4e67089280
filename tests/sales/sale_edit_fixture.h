#pragma once

#include "../profile/profile_fixture.h"
#include "core/format.h"
#include "core/navigator.h"
#include "features/sales/sale_edit_product_sheet.h"
#include "features/sales/sale_edit_screen_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


namespace saleedit_test {

using profile::SnackLog;

inline QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// 2 × 12 000 and 1 × 5 000 in cash, receipt 7, fully paid, no customer.
inline QJsonObject cashSale()
{
    return obj(R"({"id":"s1","number":7,"total":29000,"paid":29000,"paymentType":"CASH",
                   "retailPoint":{"name":"Chilonzor","warehouseId":"w1"},
                   "items":[{"productId":"p1","name":"Un 1kg","quantity":2,"price":12000,
                             "product":{"imageUrl":"/media/un.jpg"}},
                            {"productId":"p2","name":"Moy","quantity":1,"price":5000}]})");
}

// A sale as the repository reads it from the server's JSON.
inline Sale saleOf(const QJsonObject &json)
{
    const std::optional<Sale> sale = Sale::fromJson(json);
    if (!sale)
        qFatal("an unreadable sale in a test");
    return *sale;
}

// An editor state as its page makes it, for `sale`.
inline std::unique_ptr<SaleEditScreenState> openEditor(const Sale &sale)
{
    auto state = std::make_unique<SaleEditScreenState>();
    // Pure logic checks make it without any container.
    if (AppContext *c = dorvexa::testing::container())
        (*state).setContainer(*c);
    state->classBegin();
    state->loadSale(sale);
    state->componentComplete();
    return state;
}
inline std::unique_ptr<SaleEditScreenState> openEditor(const QJsonObject &sale)
{
    return openEditor(saleOf(sale));
}

inline QString topRoute(TestContext &t)
{
    const auto routes = t->get<Navigator>().routes();
    return routes.size() > 1 ? routes.last().url.fileName() : QString();
}

} // namespace saleedit_test
