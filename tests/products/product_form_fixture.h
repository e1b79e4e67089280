/*
 * Supplies the product form tests with fake server replies, a stored product and a form state that
 * has finished loading. openForm installs no replies itself, so a test that needs the references
 * calls serveReferences on its TestContext first. After the form has acted, lastJson reads what it
 * sent from the same fake server.
 */
#pragma once

#include "../profile/profile_fixture.h"
#include "features/products/picker_sheet_states.h"
#include "features/products/product_create_screen_state.h"
#include "catalogue/catalogue_routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


namespace productform_test {

using profile::ScriptedPicks;
using profile::scriptImages;
using profile::SnackLog;

// Malformed JSON gives an empty object rather than an error, because a failed parse yields a null
// document.
inline QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Currencies (USD is the base) and two groups.
inline void serveReferences(TestContext &t, QJsonArray currencies = {})
{
    // An empty array means "use the defaults", so this helper cannot serve an empty currency list.
    if (currencies.isEmpty())
        currencies = QJsonArray{obj(R"({"id":"c1","code":"UZS","isBase":false})"),
                                obj(R"({"id":"c2","code":"USD","isBase":true})")};
    t.server.on("GET", "/api/currencies", FakeReply::json(QJsonObject{{"data", currencies}}));
    t.server.on(
        "GET", "/api/groups",
        FakeReply::json(obj(R"({"data":[{"id":"g1","name":"Ichimliklar"},{"id":"g2","name":"Non"}]})")));
}

// A stored product as the server returns it.
inline QJsonObject storedProduct()
{
    // The codes and the group id match the defaults of serveReferences: sold in UZS, bought in the
    // base currency USD, group g1. Changing one side means changing the other.
    return obj(R"({"id":"p1","name":"Cola 1L","article":"A-7","productNumber":7,"barcode":"4780000000017",
                   "salePrice":12.5,"buyPrice":1500.0,"unit":"dona","available":0,"minStock":0,
                   "weight":0,"saleCurrencyCode":"UZS","buyCurrencyCode":"USD","groupId":"g1",
                   "countryCode":"DE","supplierId":"s1","supplier":{"name":"Ali"},
                   "description":"Sovuq","imageUrl":"/media/uploads/a.jpg"})");
}

// A form state as its page makes it, loaded.
inline std::unique_ptr<ProductCreateScreenState> openForm(const QString &productId = {},
                                                          const QString &name = {},
                                                          const QString &barcode = {},
                                                          const QString &image = {})
{
    ProductFormArgs args;
    args.productId = productId;
    args.initialName = name;
    args.initialBarcode = barcode;
    args.initialImagePath = image;
    auto state = std::make_unique<ProductCreateScreenState>();
    // Pure logic checks make it without any container.
    if (AppContext *c = dorvexa::testing::container())
        (*state).setContainer(*c);
    // No QML engine builds this object, so the inputs are set by hand and the two QQmlParserStatus
    // calls follow them. Work started in componentComplete thus finds all four values in place.
    state->setProperty("initialName", args.initialName);
    state->setProperty("initialBarcode", args.initialBarcode);
    state->setProperty("initialImagePath", args.initialImagePath);
    state->setProperty("productId", args.productId);
    state->classBegin();
    state->componentComplete();
    // Runs the event loop until loading ends, for at most five seconds. A timeout only warns, and
    // the caller still gets the state, unloaded.
    if (!QTest::qWaitFor([&] { return !state->loading(); }, 5000))
        qWarning("the form did not load");
    return state;
}

inline QJsonObject lastJson(TestContext &t, const QByteArray &method, const QString &path)
{
    const auto sent = t.server.requestsTo(method, path);
    // The result is empty both when no such request was sent and when its body was not a JSON
    // object; a test that must tell these apart has to count the requests.
    return sent.isEmpty() ? QJsonObject() : sent.last().json.toObject();
}

} // namespace productform_test
