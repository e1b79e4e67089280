/*
 * Checks which warehouse a count is made for and which stock its lines are compared with. For the
 * selected point's own warehouse the expectation comes from the product handed to addLine, with no
 * request; for another one it is read from the server, and a failed read leaves it unknown until
 * it is asked for again. The tests steer this by replacing the fake server's stock answer, which
 * must be done before chooseWarehouse, addLine or retryStock sends the request. The last test goes
 * the same way through the QML page.
 */
#include "core/settings.h"
#include "core/snackbar.h"
#include "features/inventory/inventory_screen_state.h"
#include "inventory_fixture.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonObject>
#include <QtTest>

// The warehouse a count is for, and the stock its lines expect there.
namespace test_inventory_warehouses {
using inventorytest::product;
using inventorytest::selectPoint;
using inventorytest::serveWarehouses;

// The point has no local products in these tests, so the figure expected in its warehouse is the
// third argument of product(). Requests for stock are counted to show when the server is asked and
// when it is not.
class InventoryWarehousesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first rule that applies picks the warehouse; an unlisted one of
    // the point is kept and sent as it is.
    void warehouseChoice_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("pointWarehouse"); // empty: no point
        QTest::addColumn<bool>("listOk");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("index");
        // The default from the settings wins over the point's warehouse when the list holds it: w2
        // is at index 1 of w1, w2.
        QTest::newRow("default listed") << "w2"
                                        << "w1" << true << "w2" << 1;
        // Neither is in the list, but they are treated differently: the default is dropped, while
        // the point's w9 is kept with index -1.
        QTest::newRow("default unlisted, point's unlisted") << "wX"
                                                            << "w9" << true << "w9" << -1;
        // With no usable default and no point, the first warehouse of the list is taken.
        QTest::newRow("default unlisted, no point") << "wX"
                                                    << "" << true << "w1" << 0;
        // Without a list the default w2 cannot be found in it, so the point's warehouse is used.
        QTest::newRow("list fails, point") << "w2"
                                           << "w9" << false << "w9" << -1;
        QTest::newRow("list fails, no point") << ""
                                              << "" << false << "" << -1;
    }

    void warehouseChoice()
    {
        TestContext t;
        QFETCH(QString, preferred);
        // The default and the point are both set before the state is created, as init() makes the
        // choice from them.
        if (!preferred.isEmpty())
            await(t->get<SettingsController>().setDefaultWarehouse(preferred, "Nomi"));
        QFETCH(QString, pointWarehouse);
        if (!pointWarehouse.isEmpty())
            selectPoint(t, pointWarehouse, {});
        QFETCH(bool, listOk);
        if (listOk)
            serveWarehouses(t, {"w1", "w2"});
        else
            t.server.on("GET", "/api/warehouses", FakeReply::json(500, QJsonObject{}));
        InventoryScreenState s(t.ctx());
        // The state is loading from its creation on, before init() is awaited, so there is no
        // moment when it looks ready without a warehouse.
        QVERIFY(s.loading());
        await(s.init());
        QVERIFY(!s.loading());
        QTEST(s.warehouseId(), "chosen");
        QTEST(s.warehouseIndex(), "index");
        QCOMPARE(s.warehouseList().size(), listOk ? 2 : 0);

        // Without a warehouse that comes first, even with no lines.
        s.save();
        QCOMPARE(lastSnack(t->get<Snackbar>()),
                 s.warehouseId().isEmpty() ? "Omborni tanlang" : "Kamida bitta mahsulot qo'shing");
        QCOMPARE(t.server.count("POST", "/api/inventories"), 0);
    }

    // Another warehouse than the point's: the lines expect its stock; an
    // unread figure shows no difference; back to the point's, the local one.
    void expectedFollowsWarehouse()
    {
        TestContext t;
        selectPoint(t, "w1", {});
        serveWarehouses(t, {"w1", "w2", "w3"});
        // w3 fails, and the other answers hold a figure for "a" alone, so "b" tests a product that
        // the answer leaves out.
        t.server.on("GET", "/api/retail-pos/stock", [](const RecordedRequest &r) {
            if (r.queryValue("warehouseId") == "w3")
                return FakeReply::json(500, QJsonObject{});
            return FakeReply::json(QJsonObject{{"data", QJsonObject{{"a", 8}}}});
        });
        InventoryScreenState s(t.ctx());
        await(s.init());
        s.addLine(product("a", "Oq non", 5));
        s.addLine(product("b", "Sut", 2));
        // From here "b" has a count typed by hand while "a" still has the one filled in. The two
        // must behave differently when the warehouse changes.
        s.setCount(1, "3");
        QCOMPARE(t.server.count("GET", "/api/retail-pos/stock"), 0);

        s.chooseWarehouse("w2");
        QTRY_COMPARE(s.lineRows().at(0).expectedText, "Joriy: 8 dona");
        const RecordedRequest asked = t.server.requestsTo("GET", "/api/retail-pos/stock").last();
        // One request asks for all the lines, with the ids in line order.
        QCOMPARE(asked.queryValue("productIds"), "a,b");
        QCOMPARE(s.lineRows().at(0).countText, "8"); // untouched: follows
        QCOMPARE(s.lineRows().at(0).diffText, "Farq yo'q");
        QCOMPARE(s.lineRows().at(1).expectedText, "Joriy: 0 dona"); // not in the answer
        // The typed 3 is kept and compared with the new stock of 0. A product absent from an
        // otherwise good answer counts as none in stock.
        QCOMPARE(s.lineRows().at(1).diffText, "Farq: +3");

        s.chooseWarehouse("w3");
        QTRY_COMPARE(t.server.count("GET", "/api/retail-pos/stock"), 2);
        QTRY_COMPARE(s.lineRows().at(0).stockError, "Qoldiq yuklanmadi");
        QCOMPARE(s.lineRows().at(0).expectedText, "Joriy: … dona");
        QCOMPARE(s.lineRows().at(0).diffText, "");
        // "b" still has its count of 3, but with the stock unread a difference against 0 or
        // against the former warehouse would be false.
        QCOMPARE(s.lineRows().at(1).diffText, "");
        // The 1 given here is the stock in the point's warehouse, so it does not serve for w3 and
        // has to be asked for like the others.
        s.addLine(product("c", "Tuz", 1)); // asks again for all it lacks
        QTRY_COMPARE(t.server.count("GET", "/api/retail-pos/stock"), 3);
        QCOMPARE(t.server.requestsTo("GET", "/api/retail-pos/stock").last().queryValue("productIds"),
                 "a,b,c");

        s.chooseWarehouse("w1");
        // Read without polling, because the point's figures are at hand. The untouched count goes
        // back to 5, and the typed one gives 3 - 2 = +1.
        QCOMPARE(s.lineRows().at(0).expectedText, "Joriy: 5 dona");
        QCOMPARE(s.lineRows().at(0).stockError, "");
        QCOMPARE(s.lineRows().at(0).countText, "5");
        QCOMPARE(s.lineRows().at(1).diffText, "Farq: +1");
        // Waits for the network to fall silent, so that a needless request for w1 would be in the
        // count by now.
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(t.server.count("GET", "/api/retail-pos/stock"), 3);
    }

    // The chosen warehouse's stock cannot be read: every line says so and
    // offers the read again; an answer for a warehouse no longer chosen,
    // failed or not, changes nothing.
    void stockReadFailure_data()
    {
        QTest::addColumn<FakeReply>("failure");
        QTest::newRow("server fault") << FakeReply::json(500, QJsonObject{});
        // A good status with no figures at all is a failure, whereas an answer that lacks just
        // some products means 0 for those. Otherwise the whole count would be compared with an
        // empty warehouse.
        QTest::newRow("empty object") << FakeReply::json(QJsonObject{{"data", QJsonObject{}}});
        QTest::newRow("no data") << FakeReply::json(QJsonObject{});
    }

    void stockReadFailure()
    {
        QFETCH(FakeReply, failure);
        TestContext t;
        selectPoint(t, "w1", {});
        serveWarehouses(t, {"w1", "w2", "w3"});
        t.server.on("GET", "/api/retail-pos/stock", failure);
        InventoryScreenState s(t.ctx());
        await(s.init());
        s.addLine(product("a", "Oq non", 5));
        s.addLine(product("b", "Sut", 2));
        s.chooseWarehouse("w2");
        QTRY_COMPARE(s.lineRows().at(0).stockError, "Qoldiq yuklanmadi");
        QCOMPARE(s.lineRows().at(1).stockError, "Qoldiq yuklanmadi");
        // An untouched count follows the expectation into the unknown and becomes empty. A 0 here
        // would look like a real count and could be saved.
        QCOMPARE(s.lineRows().at(0).countText, "");

        t.server.on("GET", "/api/retail-pos/stock",
                    FakeReply::json(QJsonObject{{"data", QJsonObject{{"a", 8}, {"b", 1}}}}));
        // The error goes as soon as the retry starts, before the answer arrives, so the check
        // below reads it without polling.
        s.retryStock();
        QCOMPARE(s.lineRows().at(0).stockError, ""); // asking again
        QTRY_COMPARE(s.lineRows().at(0).expectedText, "Joriy: 8 dona");
        QCOMPARE(s.lineRows().at(1).expectedText, "Joriy: 1 dona");
        QCOMPARE(s.lineRows().at(0).stockError, "");

        // Late answers for w3, failed and not, come after w1 was chosen.
        for (const FakeReply &late :
             {failure, FakeReply::json(QJsonObject{{"data", QJsonObject{{"a", 9}}}})}) {
            FakeReply slow = late;
            // The delay keeps the answer for w3 on its way while w1 is chosen.
            slow.delayMs = 200;
            t.server.on("GET", "/api/retail-pos/stock", slow);
            // The count is taken first so that the wait below can show that the request for w3 has
            // reached the server. Switching sooner might leave no late answer to test.
            const int asked = t.server.count("GET", "/api/retail-pos/stock");
            s.chooseWarehouse("w3");
            QTRY_COMPARE(t.server.count("GET", "/api/retail-pos/stock"), asked + 1);
            s.chooseWarehouse("w1");
            // The late answer must have arrived and its events been handled before the lines are
            // read, or the checks would pass too early.
            QTRY_VERIFY(networkIdle(t));
            QVERIFY(eventsDrained());
            // The second late answer says 9 for "a". The line must keep w1's own 5, in the
            // expectation as well as in the untouched count.
            QCOMPARE(s.lineRows().at(0).expectedText, "Joriy: 5 dona");
            QCOMPARE(s.lineRows().at(0).stockError, "");
            QCOMPARE(s.lineRows().at(0).countText, "5");
        }
    }

    // In a window: the failed read's "Qayta urinish" fills the figure.
    void stockRetryInTheWindow()
    {
        TestContext t;
        selectPoint(t, "w1", {});
        serveWarehouses(t, {"w1", "w2"});
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(500, QJsonObject{}));
        // Created before the window, so that warnings from loading the page are gathered as well.
        QmlWarnings warnings;
        QmlHarness qml;
        QString error;
        auto window = qml.show(R"(
            import QtQuick
            import QtQuick.Controls
            import Dorvexa.Inventory
            ApplicationWindow {
                width: 1024; height: 700
                InventoryScreen { anchors.fill: parent }
            })",
                               &error);
        QVERIFY2(window, qPrintable(error));
        auto *page = findItem(window.get(), "inventoryScreen");
        QVERIFY(page);
        auto *s = page->property("screenState").value<InventoryScreenState *>();
        QTRY_VERIFY(!s->loading());
        s->addLine(product("a", "Oq non", 5));
        s->chooseWarehouse("w2");
        QTRY_VERIFY(findItem(window.get(), "inventoryLine_0"));
        // The line and its parts are looked up once and used again after the retry, so the answer
        // is expected to fill this same line and not to replace it.
        QQuickItem *line = findItem(window.get(), "inventoryLine_0");
        QQuickItem *stateError = findItem(line, "stateError");
        QQuickItem *retry = findItem(line, "stateRetry");
        QTRY_VERIFY(stateError->isVisible());
        QCOMPARE(stateError->property("text").toString(), "Qoldiq yuklanmadi");
        QVERIFY(retry->isVisible());
        QCOMPARE(retry->property("text").toString(), "Qayta urinish");
        // The error takes the place of the expected figure; the two are not shown together.
        QVERIFY(!findItem(line, "lineExpected")->isVisible());
        saveScreenshot(window.get(), "inventory-stock-failed");

        t.server.on("GET", "/api/retail-pos/stock",
                    FakeReply::json(QJsonObject{{"data", QJsonObject{{"a", 8}}}}));
        // A frame is drawn first so that the button has its final place when it is clicked.
        QVERIFY(nextFrame(window.get()));
        clickItem(window.get(), retry);
        QTRY_COMPARE(findItem(line, "lineExpected")->property("text").toString(), "Joriy: 8 dona");
        QVERIFY(findItem(line, "lineExpected")->isVisible());
        QVERIFY(!stateError->isVisible());
        // The failed read and the one retry: a single click must not ask more than once.
        QCOMPARE(t.server.count("GET", "/api/retail-pos/stock"), 2);
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join('\n')));
    }
};

} // namespace test_inventory_warehouses

using test_inventory_warehouses::InventoryWarehousesTest;
QTEST_MAIN(InventoryWarehousesTest)
#include "test_inventory_warehouses.moc"
