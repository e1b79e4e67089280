/*
 * Checks the sheet that shows one product: its text lines, its stock per warehouse, its movements
 * page and the edit, copy, delete and label actions. The formatting tests feed JSON to the reading
 * code and compare the finished text. The action tests put canned replies on the fake server, open
 * the sheet over the tab, start a task, answer its form or dialog by popping the Navigator with a
 * result, and then compare the top route, the snacks and the number of requests. Replies are
 * registered before the code that asks for them runs. One test walks through the real window, and
 * another saves pictures on request.
 */
#include "../support/shell_window.h"
#include "catalogue/catalogue_routes.h"
#include "features/products/product_sheet.h"
#include "products_fixture.h"
#include "qml_harness.h"

#include <QQmlContext>

using namespace products;

namespace {
// Both are compared whole with the url of a route, so moving either QML file to another module
// path makes these checks fail until the constant follows.
const QUrl kSheet(QStringLiteral("qrc:/qt/qml/Dorvexa/Products/ProductSheet.qml"));
const QUrl kLabels(QStringLiteral("qrc:/qt/qml/Dorvexa/Labels/LabelPrintScreen.qml"));

// The id is fixed to "a", so this body suits the route /api/products/a; the tests vary just the
// stocks array.
QJsonObject stockReply(const QJsonArray &stocks)
{
    return {{"data", QJsonObject{{"id", "a"}, {"name", "Oq non"}, {"stocks", stocks}}}};
}

// Joins name and text with one space so that a whole row compares as a single string: name "A"
// with text "7 (band: 3)" becomes "A 7 (band: 3)".
QStringList warehouseTexts(const QList<WarehouseLine> &lines)
{
    QStringList out;
    for (const auto &l : lines)
        out << l.name + " " + l.text;
    return out;
}

// The tab loaded with one product "a" and its sheet open.
std::unique_ptr<ProductsDrillScreenState> withSheet(TestContext &t, const QString &role)
{
    // The role and the product list are set before started(), so the first load already sees both.
    // That load counts as one GET of /api/products in the tests that count requests.
    signIn(t, role);
    t.server.on("GET", "/api/products", listReply(QJsonArray{product("a", "Oq non")}));
    auto s = started();
    // QVERIFY expands to a plain return and can't be used in a function that returns a value, so a
    // failed start goes back as null and each caller verifies the pointer.
    if (s)
        s->openDetail("a");
    return s;
}

bool topIs(TestContext &t, const QUrl &url)
{
    // QList::last() needs a non-empty list. The tab's own route stays at index 0 beneath the
    // sheet, which keeps this true after the sheet closes.
    return t->get<Navigator>().routes().last().url == url;
}

// Polls until the top route is the product form for the given id, and returns false if qWaitFor
// times out. Checking the id as well tells the form of a fresh copy ("p2") from that of its source
// ("a").
bool waitForForm(TestContext &t, const QString &productId)
{
    auto &nav = t->get<Navigator>();
    // The route list is read again on each poll, because the task pushes the form while qWaitFor
    // runs the event loop.
    return QTest::qWaitFor([&] {
        const auto top = nav.routes().last();
        return top.url == ProductRoutes::productCreateScreen() &&
               top.properties.value("productId").toString() == productId;
    });
}
} // namespace

// Qt Test runs each private slot as a test, and a slot with the _data suffix supplies the rows for
// the slot of the same name. Tests that need the app build their own TestContext, so routes,
// snacks and request counts start fresh.
class ProductDetailTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sheetLines()
    {
        // barcode, unit, minimum stock and sale currency are left out on purpose, to show what the
        // sheet prints for missing values.
        const QJsonObject json{{"id", "a"},
                               {"name", "Oq non"},
                               {"article", "ON-1"},
                               {"productNumber", 17},
                               {"available", 4.5},
                               {"totalStock", 10},
                               {"buyPrice", 1500.4},
                               {"buyCurrencyCode", "USD"},
                               {"salePrice", 2000},
                               {"groupId", "g1"},
                               {"supplierName", "Non zavodi"}};
        // The second argument maps group ids to names, which is how "g1" turns into "Non". The
        // result of fromJson() is dereferenced unchecked, so the JSON above has to stay readable
        // as a product.
        const auto items = catalog::fromServer({*ListedProduct::fromJson(json)}, {{"g1", "Non"}});
        const productsheet::Lines lines = productsheet::lines(items.first());
        QStringList head, tail;
        for (const QVariant &v : lines.head)
            head << v.toMap().value("label").toString() + "=" + v.toMap().value("value").toString();
        for (const QVariant &v : lines.tail)
            tail << v.toMap().value("label").toString() + "=" + v.toMap().value("value").toString();
        // Missing texts show a dash, while a missing minimum shows 0. Qoldiq comes from available
        // (4.5), not from totalStock (10).
        QCOMPARE(head, (QStringList{"Guruh=Non", "Artikul=ON-1", "Kod=17", "Shtrix-kod=—",
                                    "O'lchov birligi=—", "Qoldiq=4.5", "Min qoldiq=0"}));
        // The stock value is worked out from the unrounded price: 1500.4 × 10 = 15,004, where the
        // displayed 1,500 would have given 15,000. With no sale currency the sale price has no
        // suffix.
        QCOMPARE(tail, (QStringList{"Tan narx=1,500 USD", "Sotish narx=2,000", "Ombor qiymati=15,004 so'm",
                                    "Yetkazib beruvchi=Non zavodi"}));
    }

    void warehouses_data()
    {
        QTest::addColumn<QJsonArray>("stocks");
        QTest::addColumn<QStringList>("shown");
        // The shown quantity is what remains after the reservation: 10 - 3 = 7, with the reserved
        // 3 in brackets. Without a reserved field, as in the next object, the bracket is left out.
        const QJsonObject a{{"warehouse", QJsonObject{{"name", "A"}}}, {"quantity", 10}, {"reserved", 3}};
        const QJsonObject b{{"warehouse", QJsonObject{{"name", "B"}}}, {"quantity", 2}};
        const QJsonObject empty{{"warehouse", QJsonObject{{"name", "C"}}}, {"quantity", 0}};
        const QJsonObject nameless{{"quantity", 5}};
        QTest::newRow("two warehouses") << QJsonArray{a, b} << QStringList{"A 7 (band: 3)", "B 2"};
        // The warehouse with zero stock is dropped first, which leaves one line, and one line is
        // too few for the block, so the list is empty.
        QTest::newRow("one with stock") << QJsonArray{a, empty} << QStringList{};
        QTest::newRow("none") << QJsonArray{} << QStringList{};
        // A missing warehouse name shows as a dash, yet the line still counts towards the two that
        // the block needs.
        QTest::newRow("no warehouse name") << QJsonArray{b, nameless} << QStringList{"B 2", "— 5"};
    }
    // Through the real client: the block asks for the product and shows
    // only what two or more warehouses hold.
    void warehouses()
    {
        QFETCH(QJsonArray, stocks);
        TestContext t;
        t.server.on("GET", "/api/products/a", FakeReply::json(stockReply(stocks)));
        // Declared after the context, so it is destroyed before it.
        WarehouseStockState s;
        // Pure logic checks make it without any container.
        if (AppContext *c = dorvexa::testing::container())
            (s).setContainer(*c);
        // The id is set before load(), which needs it to build the request path.
        s.setProperty("productId", "a");
        await(s.load());
        // static_cast checks nothing at run time, so this element type has to change together with
        // the model behind rows().
        auto *rows = static_cast<RecordListModel<WarehouseLine> *>(s.rows());
        QFETCH(QStringList, shown);
        QCOMPARE(warehouseTexts(rows->items()), shown);
    }

    void movements_data()
    {
        QTest::addColumn<QJsonObject>("movement");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("incoming");
        // The time is given in UTC and shown five hours ahead: 05:00Z becomes 10:00:00. The kind
        // "in" gives the plus sign and sets incoming.
        QTest::newRow("incoming") << QJsonObject{{"kind", "in"},
                                                 {"doc", "Kirim #5"},
                                                 {"docType", "Kirim"},
                                                 {"warehouse", "Asosiy"},
                                                 {"date", "2026-12-01T05:00:00Z"},
                                                 {"qty", 12},
                                                 {"price", 1500}}
                                  << "Kirim · Asosiy · 01.12.2026 10:00:00"
                                  << "+12"
                                  << "1,500 so'm" << true;
        QTest::newRow("no kind, no docType")
            << QJsonObject{{"warehouse", "Asosiy"}, {"qty", 2.5}} << " · Asosiy"
            << "\u22122.5"
            << "" << false;
        // A date that can't be parsed is left out of the subtitle instead of failing the whole
        // movement, a missing quantity reads as 0, and a missing price gives an empty text.
        QTest::newRow("bad date, no price")
            << QJsonObject{{"kind", "out"}, {"docType", "Sotuv"}, {"date", "kecha"}} << "Sotuv"
            << "\u22120"
            << "" << false;
    }
    void movements()
    {
        QFETCH(QJsonObject, movement);
        const std::optional<ProductMovement> read = ProductMovement::fromJson(movement);
        // Guards the dereference on the next line: a movement that was not read fails the test
        // here.
        QVERIFY(read);
        const MovementRow row = MovementRow::of(*read);
        QFETCH(QString, subtitle);
        QCOMPARE(row.subtitle, subtitle);
        QFETCH(QString, amount);
        QCOMPARE(row.amountText, amount);
        QFETCH(QString, price);
        QCOMPARE(row.priceText, price);
        QFETCH(bool, incoming);
        QCOMPARE(row.incoming, incoming);
    }

    void movementsPage()
    {
        TestContext t;
        t.server.on("GET", "/api/products/a/movements", FakeReply::json(500, QJsonObject{}));
        QmlHarness qml;
        QVERIFY(qml.load(
            "import Dorvexa.Products\nProductMovementsScreen { productId: \"a\"; productName: \"Oq non\" }"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        // A failed read, not "no movements".
        QTRY_VERIFY(qml.find("stateError") && qml.find("stateError")->isVisible());
        QCOMPARE(qml.find("stateError")->property("text").toString(), "Ma'lumotni yuklab bo'lmadi");
        QVERIFY(!qml.find("stateEmpty")->isVisible());
    }

    void sheetButtonsFollowTheRole_data()
    {
        QTest::addColumn<bool>("canSeeAll");
        QTest::newRow("owner") << true;
        QTest::newRow("cashier") << false;
    }
    void sheetButtonsFollowTheRole()
    {
        QFETCH(bool, canSeeAll);
        TestContext t;
        signIn(t, canSeeAll ? "OWNER" : "CASHIER");
        t.server.on("GET", "/api/products", listReply(QJsonArray{product("a", "Oq non")}));
        auto s = started();
        QVERIFY(s);
        QCOMPARE(s->sheetProperties(s->products().first()).value("canSeeAll").toBool(), canSeeAll);
        QmlHarness qml;
        // The context property is set before the load, because the bindings in the page read
        // sheetProps as soon as the items are created. The state is declared before the harness
        // and so outlives the engine.
        qml.engine.rootContext()->setContextProperty("sheetProps", s->sheetProperties(s->products().first()));
        QVERIFY(
            qml.load("import QtQuick\nimport Dorvexa.Products\nItem { ProductSheet { anchors.fill: parent; "
                     "screen: sheetProps.screen; productId: sheetProps.productId; name: sheetProps.name; "
                     "headLines: sheetProps.headLines; tailLines: sheetProps.tailLines; "
                     "canSeeAll: sheetProps.canSeeAll } }"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        QVERIFY(qml.find("movementsButton")->isVisible());
        QVERIFY(qml.find("labelButton")->isVisible());
        // These three change data and follow canSeeAll, while the movements and label buttons
        // above are visible to both roles.
        for (const char *name : {"editButton", "duplicateButton", "deleteButton"})
            QCOMPARE(qml.find(name)->isVisible(), canSeeAll);
        QTRY_VERIFY(networkIdle(t)); // the stock block's request
    }

    void printLabelOpensOneLabel()
    {
        TestContext t;
        auto s = withSheet(t, "CASHIER");
        QVERIFY(s);
        s->printLabel("a", "Oq non");
        // The route stack is now the tab, the sheet and the label screen, at indexes 0, 1 and 2.
        QTRY_VERIFY(topIs(t, kLabels));
        const QVariantList rows = t->get<Navigator>().routes().last().properties.value("rows").toList();
        QCOMPARE(rows, (QVariantList{QVariantMap{{"name", "Oq non"}, {"productId", "a"}, {"quantity", 1}}}));
        QCOMPARE(t->get<Navigator>().routes().at(1).url, kSheet); // the sheet stays beneath
    }

    void editClosesTheSheetOnlyAfterASave_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }
    void editClosesTheSheetOnlyAfterASave()
    {
        QFETCH(bool, saved);
        TestContext t;
        auto s = withSheet(t, "OWNER");
        QVERIFY(s);
        auto task = s->editTask("a");
        QVERIFY(waitForForm(t, "a"));
        // The popped value is the form's answer, and the task is waiting for it. Awaiting the task
        // before this pop would leave nobody to close the form.
        t->get<Navigator>().pop(saved);
        await(std::move(task));
        QCOMPARE(topIs(t, kSheet), !saved);
        // The first load is one request. A save adds a reload and makes two, and a cancel leaves
        // it at one.
        QTRY_COMPARE(t.server.count("GET", "/api/products"), saved ? 2 : 1);
        QTRY_VERIFY(networkIdle(t)); // the reload ends before the test does
    }

    void duplicate_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        // An invalid QVariant means that no form is expected. QVariant(false) is valid, so a form
        // that is closed without saving still goes through the form branch of the test.
        QTest::addColumn<QVariant>("formResult"); // invalid: no form
        QTest::addColumn<QStringList>("shownSnacks");
        QTest::addColumn<int>("loads");
        QTest::newRow("copy left unsaved")
            << 201 << QJsonObject{{"data", QJsonObject{{"id", "p2"}}}} << QVariant(false)
            << QStringList{"Nusxa olinmoqda...", "Nusxa yaratildi"} << 2;
        // After a save this task adds no "Nusxa yaratildi" snack; just the progress message
        // remains. The list reloads in both cases, since the copy exists on the server either way.
        QTest::newRow("copy saved") << 201 << QJsonObject{{"data", QJsonObject{{"id", "p2"}}}}
                                    << QVariant(true) << QStringList{"Nusxa olinmoqda..."} << 2;
        QTest::newRow("refused") << 400 << QJsonObject{} << QVariant()
                                 << QStringList{"Nusxa olinmoqda...", "Nusxa olinmadi"} << 1;
    }
    void duplicate()
    {
        QFETCH(QVariant, formResult);
        TestContext t;
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        t.server.on("POST", "/api/products/a/duplicate", FakeReply::json(status, body));
        auto s = withSheet(t, "OWNER");
        QVERIFY(s);
        auto task = s->duplicateTask("a");
        // Checked without waiting, so the task has to close the sheet in its first synchronous
        // stretch, before the server's answer is handled.
        QCOMPARE(t->get<Navigator>().depth(), 1); // the sheet closes first
        if (formResult.isValid()) {
            // The form opens for "p2", the id from the reply to the POST, not for the product that
            // was copied.
            QVERIFY(waitForForm(t, "p2"));
            t->get<Navigator>().pop(formResult);
        }
        await(std::move(task));
        QFETCH(QStringList, shownSnacks);
        QCOMPARE(snacks(t->get<Snackbar>()), shownSnacks);
        QFETCH(int, loads);
        QTRY_COMPARE(t.server.count("GET", "/api/products"), loads);
        QTRY_VERIFY(networkIdle(t)); // the reload ends before the test does
    }

    void remove_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("snackMs");
        QTest::addColumn<bool>("sheetStays");
        QTest::addColumn<int>("loads");
        QTest::newRow("deleted") << true << 200 << "Mahsulot o'chirildi" << 4000 << false << 2;
        // A refusal keeps the sheet open and skips the reload, so the count stays at the first
        // load.
        QTest::newRow("in use") << true << 409 << "O'chirilmadi" << 3000 << true << 1;
        // The status is a filler here: no DELETE is sent, which the count at the end confirms. The
        // 0 ms is not compared either, as there is no snack.
        QTest::newRow("declined") << false << 200 << "" << 0 << true << 1;
    }
    void remove()
    {
        QFETCH(bool, confirm);
        TestContext t;
        QFETCH(int, status);
        t.server.on("DELETE", "/api/products/a",
                    FakeReply::json(status, status == 200 ? QJsonObject{{"data", QJsonObject{{"ok", true}}}}
                                                          : QJsonObject{}));
        auto s = withSheet(t, "OWNER");
        QVERIFY(s);
        auto task = s->deleteTask("a", "Oq non");
        auto &nav = t->get<Navigator>();
        // Three routes deep means the tab, the sheet and the confirmation dialog. The dialog must
        // be on top before its properties are read and before the pop, or the answer would go to
        // the sheet.
        QTRY_COMPARE(nav.depth(), 3);
        const QVariantMap dialog = nav.routes().last().properties;
        QCOMPARE(dialog.value("title").toString(), "Mahsulotni o'chirish");
        QCOMPARE(dialog.value("text").toString(),
                 "«Oq non» o'chiriladi. Davom etamizmi?\n"
                 "Eslatma: hujjatlarga (savdo, kirim va h.k.) bog'liq mahsulot o'chirilmaydi.");
        QCOMPARE(dialog.value("confirmText").toString(), "Ha, o'chirish");
        QCOMPARE(dialog.value("cancelText").toString(), "Yo'q");
        QVERIFY(dialog.value("destructive").toBool());
        nav.pop(confirm);
        await(std::move(task));
        auto &bar = t->get<Snackbar>();
        QFETCH(QString, snack);
        // The whole history is compared, so an extra message fails the test as surely as a missing
        // one.
        QCOMPARE(bar.history(), snack.isEmpty() ? QStringList{} : QStringList{snack});
        QFETCH(int, snackMs);
        if (!snack.isEmpty())
            QCOMPARE(bar.shownMs(), snackMs);
        QFETCH(bool, sheetStays);
        QCOMPARE(topIs(t, kSheet), sheetStays);
        QCOMPARE(t.server.count("DELETE", "/api/products/a"), confirm ? 1 : 0);
        QFETCH(int, loads);
        QTRY_COMPARE(t.server.count("GET", "/api/products"), loads);
        QTRY_VERIFY(networkIdle(t)); // the reload ends before the test does
    }

    // In the real window: a row's sheet over the tab with its stock block,
    // the movements page over the sheet, and back again.
    void sheetInTheWindow()
    {
        TestContext t;
        shell::serveBackground(t);
        shell::servePoints(t, {"A"});
        t.server.on("GET", "/api/products",
                    listReply(QJsonArray{product("a", "Oq non", {{"available", 12}})}));
        t.server.on("GET", "/api/groups", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        const QJsonObject a{{"warehouse", QJsonObject{{"name", "A"}}}, {"quantity", 10}, {"reserved", 3}};
        const QJsonObject b{{"warehouse", QJsonObject{{"name", "B"}}}, {"quantity", 2}};
        t.server.on("GET", "/api/products/a", FakeReply::json(stockReply(QJsonArray{a, b})));
        t.server.on("GET", "/api/products/a/movements",
                    FakeReply::json(
                        QJsonObject{{"data", QJsonArray{QJsonObject{{"kind", "in"}, {"doc", "Kirim #1"}}}}}));
        // The window opens after all replies are in place, because the shell and the tab start
        // asking for data by themselves.
        const auto window = openShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        QVERIFY(w.clickNamed("navDestination2"));
        QTRY_VERIFY(w.findAny("productsDrillScreen"));
        auto *tab = w.findAny("productsDrillScreen");
        auto *state = tab->property("screenState").value<ProductsDrillScreenState *>();
        // The retry evaluates the condition again but not the pointer, which was read once above.
        // Waiting for the load matters because openDetail() needs the product in the list.
        QTRY_VERIFY(state && !state->loading() && state->count() == 1);
        state->openDetail("a");
        QTRY_VERIFY(w.find("productSheet"));
        QTRY_VERIFY(w.find("warehouseBlock"));
        QVERIFY(w.clickNamed("movementsButton"));
        QTRY_VERIFY(w.find("movementRow"));
        // The first pop uncovers the sheet and the second returns to the tab, which leaves a depth
        // of 1.
        t->get<Navigator>().pop();
        QTRY_VERIFY(w.find("productSheet"));
        t->get<Navigator>().pop();
        QTRY_COMPARE(t->get<Navigator>().depth(), 1);
        QTRY_VERIFY(networkIdle(t));
        // Comes last so that QML warnings from the entire walk are caught, including those raised
        // while pages close.
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // A picture of the sheet for people: DORVEXA_SCREENSHOTS=<folder>.
    void screenshots()
    {
        // QSKIP returns from the test and reports it as skipped, so ordinary runs write no
        // pictures.
        if (screenshotFolder().isEmpty())
            QSKIP("DORVEXA_SCREENSHOTS not set");
        TestContext t;
        signIn(t, "OWNER");
        t.server.on("GET", "/api/products",
                    listReply(QJsonArray{product("a", "Guruch lazer 1 kg",
                                                 {{"article", "GR-1"},
                                                  {"barcode", "4780001234567"},
                                                  {"unit", "dona"},
                                                  {"available", 37},
                                                  {"minStock", 5},
                                                  {"totalStock", 40},
                                                  {"buyPrice", 11000},
                                                  {"buyCurrencyCode", "UZS"},
                                                  {"salePrice", 13500},
                                                  {"saleCurrencyCode", "UZS"},
                                                  {"supplierName", "Agro Trade"}})}));
        // The warehouses add up to the product above: 30 + 10 = 40 in total, and 40 - 3 reserved =
        // 37 available. Change them together, or the picture contradicts itself.
        const QJsonObject a{
            {"warehouse", QJsonObject{{"name", "Asosiy ombor"}}}, {"quantity", 30}, {"reserved", 3}};
        const QJsonObject b{{"warehouse", QJsonObject{{"name", "Chilonzor do'koni"}}}, {"quantity", 10}};
        t.server.on("GET", "/api/products/a", FakeReply::json(stockReply(QJsonArray{a, b})));
        auto s = started();
        QVERIFY(s);
        QmlHarness qml;
        qml.engine.rootContext()->setContextProperty("sheetProps", s->sheetProperties(s->products().first()));
        const QString page = QStringLiteral(R"(
            Rectangle { anchors.fill: parent; color: Theme.scrim }
            Item {
                anchors.fill: parent
                ProductSheet {
                    anchors.bottom: parent.bottom; width: parent.width; snapIndex: 1
                    screen: sheetProps.screen; productId: sheetProps.productId; name: sheetProps.name
                    headLines: sheetProps.headLines; tailLines: sheetProps.tailLines
                    canSeeAll: sheetProps.canSeeAll
                }
            })");
        // The callback waits for a warehouse line, so that the stock reply has reached the sheet
        // and the picture doesn't show it half filled. A timeout inside it returns from the
        // lambda, not from this test.
        screenshotsInBothThemes(qml, "import Dorvexa.Products", page, "sheet",
                                [](QQuickWindow *window) { QTRY_VERIFY(findItem(window, "warehouseLine")); });
    }
};

// The test class lives in a .cpp file, so its moc output is included below, after the class. That
// name follows the name of this file, and renaming one means changing the other.
QTEST_MAIN(ProductDetailTest)
#include "test_product_detail.moc"
