/*
 * Drives purchasing from sign-in to finished documents, each test on a DemoFixture of its own.
 * ownerAtFirstPoint signs the owner in, selects a point and syncs its catalogue, and the screen
 * states then work on that same AppContext. Their tasks stop at routes pushed on the Navigator;
 * the tests play the user by popping those routes with an answer before they await the task.
 * Outcomes are read back from the last snack, the routes and fresh reads of the back office. The
 * last test loads the QML pages themselves and prepares them for pictures.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/stock_doc_endpoints.h"
#include "backoffice/supplier_order_endpoints.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/stockops/stock_op_screen_state.h"
#include "features/supplierorders/supplier_order_draft_screen_state.h"
#include "features/supplierorders/supplier_orders_screen_state.h"
#include "qml_harness.h"
#include "session/auth_controller.h"
#include "snack_history.h"

#include <QtTest>

namespace test_purchasing_demo {
namespace {

// The order sheet is recognised on the navigator by this QML address. It has to equal the one the
// screen state pushes, or answerRoute waits out its timeout and returns false.
const QUrl kSheet(QStringLiteral("qrc:/qt/qml/Dorvexa/SupplierOrders/SupplierOrderSheet.qml"));

// The owner signed in, the first point selected with its catalogue.
QList<Product> ownerAtFirstPoint(DemoFixture &d)
{
    AppContext &app = *d.app;
    // The steps build on each other: points are read as the signed-in owner, and the catalogue
    // belongs to the point read. A failed sign-in, no points or no catalogue all come back as an
    // empty list, so callers must assert on the result before using it.
    if (!await(app.get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok)
        return {};
    const QList<RetailPoint> points = await(CatalogSync::of(app).syncPoints());
    if (points.isEmpty())
        return {};
    await(app.get<PosSessionController>().selectPoint(points.first()));
    if (await(CatalogSync::of(app).syncCatalog(points.first().id)) <= 0)
        return {};
    return await(CatalogSync::of(app).localProducts(points.first().id));
}

// Waits for `url` on top of the app's routes, then closes it with `result`.
bool answerRoute(AppContext &app, const QUrl &url, const QVariant &result)
{
    Navigator &nav = app.get<Navigator>();
    // qWaitFor keeps the event loop running, so the suspended task can get as far as pushing its
    // route. The isEmpty() test must come first, because last() may not be called on an empty
    // list.
    if (!QTest::qWaitFor([&] { return !nav.routes().isEmpty() && nav.routes().last().url == url; },
                         DemoFixture::kWaitMs))
        return false;
    // The popped value is what the task waiting on the route receives: true from a confirm dialog,
    // the name of the chosen action from the order sheet.
    nav.pop(result);
    return true;
}

} // namespace

// The stock-in, write-off and supplier-order screens against the demo back
// office, as its owner uses them.
class PurchasingDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A stock-in and a write-off are numbered and the stock-in is first in
    // its history.
    void stockDocuments()
    {
        DemoFixture d;
        AppContext &app = *d.app;
        const QList<Product> products = ownerAtFirstPoint(d);
        QVERIFY(!products.isEmpty());
        auto &nav = app.get<Navigator>();

        QString receiptNumber;
        for (const QString kind : {"RECEIPT", "WRITEOFF"}) {
            // Gives the save a page to close, which the depth of 1 at the end of the round
            // confirms. The write-off runs under the StockIn route too: the kind set on the state
            // decides which document is made, not the route.
            auto page = nav.push(Routes::url(Routes::StockIn));
            StockOpScreenState s(app);
            s.setKind(kind);
            await(s.init());
            QVERIFY(!s.warehouseId().isEmpty());
            s.addLine(products.first());
            // The comma is a decimal separator: "2,5" is 2.5, and 2.5 × 1200 gives the total of
            // 3000 expected below.
            s.setQuantity(0, "2,5");
            s.setCost(0, "1200");
            s.setComment("Sinov");
            await(s.saveTask());
            // Reads the documents back from the back office, because the number is given there.
            // The one just saved is expected first, and its number then has to appear in the
            // snack.
            const records::ListRead<StockDocument> listed =
                await(StockDocEndpoints::of(app).loadStockOps(kind));
            QVERIFY(listed && !listed->isEmpty());
            const QString number = listed->first().number;
            if (kind == "RECEIPT")
                receiptNumber = number;
            QCOMPARE(lastSnack(app.get<Snackbar>()),
                     kind == "RECEIPT" ? "Kirim qilindi #" + number + " — qoldiq oshdi"
                                       : "Hisobdan chiqarildi #" + number + " — qoldiq kamaydi");
            QCOMPARE(listed->first().itemCount, 1);
            QCOMPARE(listed->first().total, 3000.0);
            QCOMPARE(nav.depth(), 1);
        }

        // "Tarix" of the stock-in shows the saved one first, with its total.
        QmlHarness qml;
        // Ties the engine to this fixture's app before the page loads, so that the history shown
        // is that of the session which saved the documents above.
        app.attach(&qml.engine);
        QQuickItem *history = qml.load("import Dorvexa.Documents\nDocHistoryScreen { title: \"Kirim qilish "
                                       "tarixi\"; loader: \"RECEIPT\"; "
                                       "showTotal: true; width: 600; height: 600 }");
        QVERIFY(history);
        QTRY_VERIFY_WITH_TIMEOUT(findItem(history, "historyRow"), DemoFixture::kWaitMs);
        QCOMPARE(findItem(findItem(history, "historyRow"), "rowNumber")->property("text").toString(),
                 receiptNumber);
        // Thousands are grouped with a no-break space (U+00A0); an ordinary space here would fail
        // the comparison.
        QCOMPARE(findItem(findItem(history, "historyRow"), "rowTotal")->property("text").toString(),
                 QString("3\u00A0000 so'm"));
        // qml is declared after d and so destroyed before it; requests the page started are left
        // to finish while both still exist.
        QTRY_VERIFY(networkIdle(app));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The automatic run, a bot-less supplier's draft saved and sent, and
    // the new order received from its sheet.
    void ordersAndDrafts()
    {
        DemoFixture d;
        AppContext &app = *d.app;
        QVERIFY(!ownerAtFirstPoint(d).isEmpty());
        auto &nav = app.get<Navigator>();

        SupplierOrdersScreenState orders(app);
        await(orders.load());
        const qsizetype before = orders.orders().size();
        // The task is only started here. It waits for the confirm dialog, so awaiting it before
        // answerRoute has answered would never get past that point.
        auto run = orders.autoReorderTask();
        QVERIFY(answerRoute(app, Routes::url(Routes::ConfirmDialog), true));
        await(std::move(run));
        QVERIFY(lastSnack(app.get<Snackbar>()).contains(" ta buyurtma tayyorlandi ("));
        // No load() is called in between, so the longer list also shows that the task reads the
        // orders again by itself.
        QVERIFY(orders.orders().size() > before);

        // Both kinds of supplier have something to reorder.
        for (const auto &[id, bot] : {std::pair{"cp-s1", true}, std::pair{"cp-s2", false}}) {
            // The name plays no part in these checks; lines and bot state have to come from the
            // back office for the id given.
            SupplierOrderDraftScreenState draft(app);
            draft.setSupplier(id, "X");
            await(draft.init());
            QVERIFY2(draft.failure().isEmpty(), qPrintable(draft.failure()));
            QVERIFY(!draft.lineRows().isEmpty());
            QCOMPARE(draft.hasTelegram(), bot);
        }

        // Holds the open page as a task that completes when the route is popped. The save has to
        // pop it with true, which is checked once the dialog has been answered.
        auto page = nav.push(Routes::url(Routes::SupplierOrderDraft));
        SupplierOrderDraftScreenState draft(app);
        draft.setSupplier("cp-s2", "Musaffo Sut Kombinati");
        await(draft.init());
        auto saving = draft.saveTask();
        QTRY_COMPARE_WITH_TIMEOUT(nav.routes().last().url, Routes::url(Routes::ConfirmDialog),
                                  DemoFixture::kWaitMs);
        // "cp-s2" is the supplier shown above to have no bot, so the question must say so before
        // the owner agrees.
        QVERIFY(nav.routes().last().properties.value("text").toString().contains(" botga ulanmagan"));
        nav.pop(true);
        await(std::move(saving));
        QCOMPARE(Navigator::plain(await(std::move(page))), QVariant(true));
        QCOMPARE(lastSnack(app.get<Snackbar>()), "Musaffo Sut Kombinatiga Telegram orqali yuborildi");

        // Brings the order just saved into the list as row 0, the index that openDetailTask and
        // the status checks below rely on.
        await(orders.load());
        const SupplierOrderRow newest = orders.records().items().first();
        QCOMPARE(newest.title, "Musaffo Sut Kombinati");
        QCOMPARE(newest.statusLabel, "Yangi");
        auto receiving = orders.openDetailTask(0);
        // Receiving asks twice, in this order: the sheet closes with the action chosen, then a
        // dialog asks to confirm it.
        QVERIFY(answerRoute(app, kSheet, "receive"));
        QVERIFY(answerRoute(app, Routes::url(Routes::ConfirmDialog), true));
        await(std::move(receiving));
        // The label changes from "Yangi" only after the list has been read again, hence the
        // retrying comparison.
        QTRY_COMPARE(orders.records().items().first().statusLabel, "Qabul qilingan");
        QVERIFY(lastSnack(app.get<Snackbar>()).endsWith(" yaratildi — qoldiq oshdi"));
        QTRY_VERIFY(networkIdle(app));
        QVERIFY(eventsDrained());
    }

    // The three tiles of the documents tab open these screens; pictures of
    // the stock-in with lines, the orders under an order's sheet, and a
    // draft, in both looks, with DORVEXA_SCREENSHOTS set.
    void screens_data()
    {
        // "shown" is the object name of an item that must be visible before the page counts as
        // ready. Line names count from 0, so "stockOpLine_2" is the third of the lines added in
        // screens().
        QTest::addColumn<QString>("imports");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("stock-in") << "import Dorvexa.StockOps"
                                  << "OprixodScreen { anchors.fill: parent }"
                                  << "stockOpLine_2";
        // The sheet is laid over the page directly instead of being opened by a route, so it
        // starts without an order. Its object name lets screens() find it and fill it in.
        QTest::newRow("orders")
            << "import Dorvexa.SupplierOrders"
            << "SupplierOrdersScreen { anchors.fill: parent }\n"
               "SupplierOrderSheet { objectName: \"shownSheet\"; anchors.left: parent.left;"
               " anchors.right: parent.right; anchors.bottom: parent.bottom;"
               " height: parent.height * 0.75 }"
            << "sheetLine_1";
        QTest::newRow("draft") << "import Dorvexa.SupplierOrders"
                               << "SupplierOrderDraftScreen { anchors.fill: parent; supplierId: \"cp-s2\";"
                                  " supplierName: \"Musaffo Sut Kombinati\" }"
                               << "draftLine_0";
    }
    void screens()
    {
        QFETCH(QString, imports);
        QFETCH(QString, page);
        QFETCH(QString, shown);
        DemoFixture d;
        AppContext &app = *d.app;
        const QList<Product> products = ownerAtFirstPoint(d);
        // The stock-in picture uses the products at 0, 1 and 2, so fewer than three would run past
        // the end of the list.
        QVERIFY(products.size() >= 3);
        // Makes sure there are orders to show: the first one fills the sheet, and "sheetLine_1"
        // needs it to have at least two lines.
        await(SupplierOrderEndpoints::of(app).runAutoReorder());
        const records::ListRead<SupplierOrder> orders =
            await(SupplierOrderEndpoints::of(app).supplierOrders());
        QVERIFY(orders && !orders->isEmpty());
        const std::optional<SupplierOrderDetail> detail =
            await(SupplierOrderEndpoints::of(app).supplierOrderDetail(orders->first().id));
        QVERIFY(detail && detail->lines.size() >= 2);

        QmlHarness qml;
        app.attach(&qml.engine);
        // The tiles do not depend on the data row, so they are tried under the first one only.
        // Popping after each click returns to depth 1, from which the next tile must again reach
        // 2.
        if (QString(QTest::currentDataTag()) == "stock-in") {
            // The tiles open the screens by route.
            QQuickItem *tab =
                qml.load("import Dorvexa.Documents\nDocumentsScreen { width: 600; height: 2000 }");
            QVERIFY(tab);
            auto &nav = app.get<Navigator>();
            for (const auto &[row, route] :
                 {std::pair{6, Routes::SupplierOrders}, std::pair{16, Routes::Writeoff},
                  std::pair{17, Routes::StockIn}}) {
                QTRY_VERIFY(qml.find("docTile" + QString::number(row)));
                qml.click(qml.find("docTile" + QString::number(row)));
                QTRY_COMPARE(nav.depth(), 2);
                QCOMPARE(nav.routes().last().url, Routes::url(route));
                nav.pop();
            }
        }
        // One callback serves the three data rows: it looks for the pages by object name and
        // leaves alone what it does not find. The draft needs nothing from it, as it loads by its
        // supplierId.
        screenshotsInBothThemes(
            qml, imports, page, "demo-" + QString(QTest::currentDataTag()),
            [&](QQuickWindow *w) {
                QQuickItem *root = w->contentItem();
                if (QQuickItem *p = findItem(root, "oprixodScreen")) {
                    auto *s = p->property("screenState").value<StockOpScreenState *>();
                    QTRY_VERIFY_WITH_TIMEOUT(!s->loading(), DemoFixture::kWaitMs);
                    for (int i = 0; i < 3; ++i)
                        s->addLine(products.at(i));
                    s->setQuantity(0, "12");
                    s->setCost(0, "8500");
                    s->setQuantity(1, "2,5");
                    s->setCost(1, "14000");
                    // The third character is the letter o, so the text is no number and save() has
                    // a cost to mark.
                    s->setCost(2, "1o00");
                    s->setComment("Yetkazib beruvchidan qaytgan tovar");
                    s->save(); // marks the mistyped cost
                }
                if (QQuickItem *sheet = findItem(root, "shownSheet")) {
                    QTRY_VERIFY_WITH_TIMEOUT(findItem(root, "orderRow_0"), DemoFixture::kWaitMs);
                    // Uses the function that turns a detail into sheet properties, so the picture
                    // shows a real order. Each key is copied except "snapFractions".
                    const QVariantMap props = supplierorders::sheetProperties(*detail);
                    for (auto it = props.begin(); it != props.end(); ++it)
                        if (it.key() != "snapFractions")
                            sheet->setProperty(it.key().toUtf8(), it.value());
                }
                // The item may not exist yet, so the null test precedes isVisible(), and both are
                // evaluated again on each retry.
                QTRY_VERIFY_WITH_TIMEOUT(findItem(root, shown) && findItem(root, shown)->isVisible(),
                                         DemoFixture::kWaitMs);
                // Waits for a frame drawn after the changes above, so that the picture does not
                // show the state before them.
                QVERIFY(nextFrame(w));
            },
            800);
        QTRY_VERIFY(networkIdle(app));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_purchasing_demo

using test_purchasing_demo::PurchasingDemoTest;
// Generates the main() that runs the private slots, calling each _data slot for the rows of its
// test. The .moc include must follow because a Q_OBJECT class declared in a .cpp file needs its
// meta-object code in the same file.
QTEST_MAIN(PurchasingDemoTest)
#include "test_purchasing_demo.moc"
