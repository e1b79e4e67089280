/*
 * Drives InventoryScreenState, the state of the stock count page, against a fake server and a
 * local product database, first as a bare object and later through the QML page. A typical test
 * selects a point with its warehouse and local products, serves the warehouse list, and only then
 * creates the state and awaits init(). Lines then come in by addLine, a search hit or a scan,
 * counts are typed as text, and saving turns them into numbers for one POST. Results are read from
 * the line rows, the recorded requests, the snackbar and the navigator's depth, where 1 is the
 * root alone and 2 the root with the page.
 */
#include "../data/db/db_fixture.h"
#include "../support/bound_field.h"
#include "../support/shell_window.h"
#include "backoffice/pos_session_controller.h"
#include "catalogue/catalogue_routes.h"
#include "catalogue/local_catalogue.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/settings.h"
#include "core/snackbar.h"
#include "data/db/app_database.h"
#include "features/inventory/inventory_screen_state.h"
#include "inventory_fixture.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using inventorytest::product;
using inventorytest::selectPoint;
using inventorytest::serveWarehouses;

namespace {

const QUrl kInventory(QStringLiteral("qrc:/qt/qml/Dorvexa/Inventory/InventoryScreen.qml"));

// Text that does not parse, or whose top level is not an object, gives an empty object, so a typo
// in an expected body shows up as a failed comparison and not as a parse error.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Builds a product for the local database. Barcode and article default to no value, so a test
// gives them just where it scans, searches or shows them.
ProductsCompanion row(const QString &id, const QString &name, double available,
                      std::optional<QString> barcode = std::nullopt,
                      std::optional<QString> article = std::nullopt)
{
    ProductsCompanion p = ProductsCompanion::insert(id, "P", name);
    p.available = available;
    p.barcode = barcode;
    p.article = article;
    return p;
}

// Keeps the order of the lines, so one comparison checks both which products are on the count and
// where they stand.
QStringList names(const QList<InventoryLineRow> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.name;
    return out;
}

} // namespace

// Holds no fields: what a test needs it builds for itself, so request counts and messages of one
// test do not reach another. A slot with a matching _data slot runs once for each row of it.
class InventoryScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a line shows for a count against a known or unknown expectation.
    void lineFigures_data()
    {
        // expected is ignored when known is false. sign is -1 for a count below the expectation, 1
        // for one above it, and 0 both for equality and for no difference to show.
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QString>("diff");
        QTest::addColumn<int>("sign");
        QTest::newRow("equal") << 5.0 << true << "5"
                               << "Joriy: 5 dona"
                               << "Farq yo'q" << 0;
        QTest::newRow("more") << 5.0 << true << "7"
                              << "Joriy: 5 dona"
                              << "Farq: +2" << 1;
        // The comma is taken as a decimal separator: 2.5 - 5 = -2.5. A figure that is not whole is
        // shown with two decimals and a point.
        QTest::newRow("comma decimals") << 5.0 << true << "2,5"
                                        << "Joriy: 5 dona"
                                        << "Farq: -2.50" << -1;
        // In binary floating point 2.30 - 2.20 comes out slightly under 0.1. The text must still
        // be rounded to +0.10 and the sign must be 1.
        QTest::newRow("float noise") << 2.2 << true << "2.30"
                                     << "Joriy: 2.20 dona"
                                     << "Farq: +0.10" << 1;
        // 0.333333 is shown as 0.33, and whoever types just that figure has counted what the page
        // says. The raw difference of about -0.003 must not appear as one.
        QTest::newRow("typed like the figure") << 0.333333 << true << "0.33"
                                               << "Joriy: 0.33 dona"
                                               << "Farq yo'q" << 0;
        // An empty count is not zero: it gives no difference at all, where a 0 would give -5.
        QTest::newRow("emptied") << 5.0 << true << ""
                                 << "Joriy: 5 dona"
                                 << "" << 0;
        QTest::newRow("no number") << 5.0 << true << "abc"
                                   << "Joriy: 5 dona"
                                   << "" << 0;
        // 1e400 is beyond the largest double, about 1.8e308, so it is handled like text without a
        // number and not as an infinite difference.
        QTest::newRow("overflow") << 5.0 << true << "1e400"
                                  << "Joriy: 5 dona"
                                  << "" << 0;
        // The 0.0 is a filler that the test replaces with nullopt. The count of 4 is a good
        // number, yet without an expectation there is nothing to compare it with.
        QTest::newRow("stock not known") << 0.0 << false << "4"
                                         << "Joriy: … dona"
                                         << "" << 0;
    }
    void lineFigures()
    {
        QFETCH(double, expected);
        QFETCH(bool, known);
        QFETCH(QString, count);
        CountedLine line;
        line.name = "Oq non";
        line.unit = "dona";
        line.countText = count;
        // The row is worked out from the line and the expectation alone, so no context or server
        // is needed. An unknown expectation goes in as nullopt, since 0 would be a real stock
        // figure and give a difference of +4.
        const InventoryLineRow r =
            InventoryLineRow::of(line, known ? std::optional<double>(expected) : std::nullopt);
        QTEST(r.expectedText, "expectedText");
        QTEST(r.diffText, "diff");
        QTEST(r.diffSign, "sign");
    }

    // The body, the answer's texts, and the page closing only on success,
    // without the leave question.
    void saving_data()
    {
        // status and reply are what the fake server answers to the POST; closed tells whether the
        // page is gone afterwards.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closed");
        QTest::newRow("numbered") << 201 << R"({"data":{"number":7}})"
                                  << "Inventarizatsiya #7 saqlandi" << true;
        // A success without a number is still a success: the page closes and the place after #
        // stays empty.
        QTest::newRow("no number") << 200 << R"({"data":{}})"
                                   << "Inventarizatsiya # saqlandi" << true;
        // For 403 the page shows its own text, and the error text in the body is passed over.
        QTest::newRow("refused") << 403 << R"({"error":"Taqiqlangan"})"
                                 << "Ruxsat yo'q" << false;
        // For 400 the server's own error text is shown as it came.
        QTest::newRow("server's error") << 400 << R"({"error":"Mahsulot topilmadi"})"
                                        << "Mahsulot topilmadi" << false;
        // The body is an array, so no error field can be read from it and a general server message
        // is shown.
        QTest::newRow("no error text") << 400 << R"([1])"
                                       << "Server xatosi — keyinroq urinib ko'ring" << false;
        // The body is an object but has no error field. This ends in the page's own "not saved"
        // text and not in the general server message of the row above.
        QTest::newRow("bare refusal") << 409 << R"({})"
                                      << "Inventarizatsiya saqlanmadi" << false;
    }
    void saving()
    {
        TestContext t;
        selectPoint(t, "w1", {row("p1", "Oq non", 3)});
        serveWarehouses(t, {"w1"});
        QFETCH(int, status);
        QFETCH(QString, reply);
        t.server.on("POST", "/api/inventories", FakeReply::text(status, reply.toUtf8(), "application/json"));
        auto &nav = t->get<Navigator>();
        // Gives a successful save a page to close: the depth is 2 from here and falls to 1 when it
        // closes.
        auto page = nav.push(kInventory);
        InventoryScreenState s(t.ctx());
        await(s.init());
        s.addLine(product("p1", "Oq non", 3));
        // A comment of nothing but spaces must not be sent: the body compared below has no comment
        // field.
        s.setComment("   ");
        s.setCount(0, "2,5");
        QVERIFY(!s.tryLeave()); // lines: the question
        // Answers the question with "stay". Left open, it would lie above the page and add one to
        // the depth checked after the save.
        QVERIFY(answer(t, Routes::url(Routes::ConfirmDialog), false));
        await(s.saveTask());
        // The whole body is compared, so an extra field fails the test too. The text "2,5" has to
        // go out as the number 2.5.
        QCOMPARE(t.server.requestsTo("POST", "/api/inventories").last().json.toObject(),
                 obj(R"({"warehouseId":"w1","items":[{"productId":"p1","actual":2.5}]})"));
        QTEST(lastSnack(t->get<Snackbar>()), "message");
        QFETCH(bool, closed);
        // A refusal leaves the page on the stack; the leave question must not appear in either
        // case, as it would make the depth one more.
        QCOMPARE(nav.depth(), closed ? 1 : 2);
        QVERIFY(!s.saving());
        if (!closed) { // all stays for another try
            QCOMPARE(s.lineRows().at(0).countText, "2,5");
            QVERIFY(s.hasUnsaved());
        } else {
            // Once saved, the lines no longer count as unsaved, so leaving is allowed without a
            // question.
            QVERIFY(s.tryLeave());
        }
    }

    // The answer to the save is lost after the server read it: one
    // inventory is recorded and the page says it was saved.
    void lostAnswerSavesOnce()
    {
        TestContext t;
        selectPoint(t, "w1", {row("p1", "Oq non", 3)});
        serveWarehouses(t, {"w1"});
        // The repeat can be told from a new inventory only if the server looks at the request's
        // key, so this is switched on before the save.
        t.server.honourKeys = true;
        t.server.on("POST", "/api/inventories", FakeReply::json(201, obj(R"({"data":{"number":7}})")));
        t.server.dropAfterRead("POST", "/api/inventories");
        auto &nav = t->get<Navigator>();
        auto page = nav.push(kInventory);
        InventoryScreenState s(t.ctx());
        await(s.init());
        s.addLine(product("p1", "Oq non", 3));
        s.setCount(0, "2");
        await(s.saveTask());
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Inventarizatsiya #7 saqlandi");
        // Two requests arrive but one is handled: the first is read and its answer lost, and the
        // second is taken as a repeat of it and still brings number 7. The request count alone
        // could not tell a repeat from a second inventory.
        QCOMPARE(t.server.handled("POST", "/api/inventories"), 1);
        QCOMPARE(t.server.count("POST", "/api/inventories"), 2);
    }

    // An emptied or mistyped count stops the save and marks its line until
    // it holds a number again.
    void countWithoutNumber()
    {
        TestContext t;
        // The point has no local products, which shows that addLine works from the product it is
        // given and does not look it up.
        selectPoint(t, "w1", {});
        serveWarehouses(t, {"w1"});
        t.server.on("POST", "/api/inventories", FakeReply::json(201, obj(R"({"data":{"number":2}})")));
        InventoryScreenState s(t.ctx());
        await(s.init());
        s.addLine(product("a", "Oq non", 4));
        s.addLine(product("b", "Sut", 1.5));
        // A new line starts with the expected figure as its count, so 1.5 is filled in as "1.50"
        // and shows no difference until someone changes it.
        QCOMPARE(s.lineRows().at(1).countText, "1.50");
        QCOMPARE(s.lineRows().at(1).diffText, "Farq yo'q");
        QSignalSpy focus(&s, &InventoryScreenState::focusLine);
        // The second line is spoiled before the first. The signal must still carry 0, which shows
        // that the first bad line in list order gets the focus and not the one emptied first.
        s.setCount(1, "");
        s.setCount(0, ",");
        await(s.saveTask());
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Haqiqiy miqdorni kiriting");
        // Two lines are bad but the signal comes once, for one line can hold the focus; both are
        // marked all the same.
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.at(0).at(0).toInt(), 0);
        QVERIFY(s.lineRows().at(0).marked);
        QVERIFY(s.lineRows().at(1).marked);
        QCOMPARE(t.server.count("POST", "/api/inventories"), 0);
        // The mark goes as soon as the line holds a number again, without waiting for another
        // save.
        s.setCount(0, "4");
        QVERIFY(!s.lineRows().at(0).marked);
        // Zero is a proper count, meaning nothing was found on the shelf. It must be sent as 0 and
        // not be refused like the empty text.
        s.setCount(1, "0");
        await(s.saveTask());
        QCOMPARE(
            t.server.requestsTo("POST", "/api/inventories").last().json.toObject().value("items").toArray(),
            QJsonDocument::fromJson(R"([{"productId":"a","actual":4},{"productId":"b","actual":0}])")
                .array());
    }

    // Search hits, ticks, scans and removal; without a point nothing is searched.
    void addingLines()
    {
        TestContext t;
        QList<ProductsCompanion> rows;
        // Together with the product added below this makes 41 local products, more than the 30
        // that a search shows.
        for (int i = 0; i < 40; ++i)
            rows << row(QString("x%1").arg(i), QString("Mahsulot %1").arg(i), i);
        rows << row("a", "Oq non", 5, QString("4780001"), QString("ON-1"));
        {
            // No point is selected yet. The block ends this state before the point is chosen, so
            // the one made below starts with the point in place.
            InventoryScreenState none(t.ctx());
            none.setSearch("non");
            QVERIFY(eventsDrained());
            auto scan = none.scanAndAdd();
            QVERIFY(eventsDrained());
            // Depth 1 means the scanner page was not even opened: without a point there are no
            // products to match a code with.
            QCOMPARE(t->get<Navigator>().depth(), 1);
        }
        selectPoint(t, "w1", rows);
        serveWarehouses(t, {"w1"});
        InventoryScreenState s(t.ctx());
        await(s.init());

        // Dots alone narrow nothing down, though no name contains them. All 41 products qualify
        // and the list is cut at 30.
        s.setSearch("...");
        QTRY_COMPARE(s.hitRows().size(), 30);
        // The spaces around the word are dropped for the search and for the create text checked
        // below, which quotes a bare «non».
        s.setSearch(" non ");
        QTRY_COMPARE(s.hitRows().size(), 1);
        QCOMPARE(s.hitRows().at(0).subtitle, "Joriy: 5 dona · Art: ON-1 · 4780001");
        QVERIFY(!s.hitRows().at(0).onDocument);
        QCOMPARE(s.createText(), "«non» — yangi mahsulot yaratish");
        // Adding a hit also ends the search: the text, the hits and the create offer are cleared
        // together, ready for the next product.
        s.addHit(0);
        QCOMPARE(names(s.lineRows()), QStringList{"Oq non"});
        QCOMPARE(s.search(), "");
        QVERIFY(s.hitRows().isEmpty());
        QCOMPARE(s.createText(), "");

        s.setSearch("non");
        QTRY_COMPARE(s.hitRows().size(), 1);
        QVERIFY(s.hitRows().at(0).onDocument);
        s.addHit(0); // the tick does nothing
        QCOMPARE(s.search(), "non");
        QCOMPARE(s.lineRows().size(), 1);

        // The scan is started, answered through the scanner page and only then awaited. Awaited
        // first, it would wait for a page that nothing closes.
        auto miss = s.scanAndAdd();
        QVERIFY(answer(t, localcat::scannerScreen(), "999"));
        await(std::move(miss));
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Shtrix-kod topilmadi: 999");
        t->get<Snackbar>().dismiss();
        // This barcode belongs to "Oq non", which is already on the count. A second line would
        // count the product twice, so the scan adds none.
        auto again = s.scanAndAdd();
        QVERIFY(answer(t, localcat::scannerScreen(), "4780001"));
        await(std::move(again));
        QCOMPARE(s.lineRows().size(), 1);
        s.setCount(0, "9");
        s.addLine(product("x1", "Mahsulot 1", 1));
        // Removal goes by position, so after it "Mahsulot 1" moves up to index 0. The hits still
        // belong to the search for "non".
        s.removeLine(0);
        QCOMPARE(names(s.lineRows()), QStringList{"Mahsulot 1"});
        QCOMPARE(s.summary(), "1 ta mahsulot sanaldi");
        QCOMPARE(s.hitRows().at(0).onDocument, false); // the removed line's tick goes
    }

    // A local database that cannot be read says so; the search and the scan bring nothing.
    void localReadFailure()
    {
        TestContext t;
        selectPoint(t, "w1", {row("a", "Oq non", 5, QString("4780001"))});
        serveWarehouses(t, {"w1"});
        InventoryScreenState s(t.ctx());
        await(s.init());
        // The table is dropped after init(), so the failure falls on the search and the scan below
        // and not on the start of the page.
        rawDb(dbPath(t))->exec("DROP TABLE products");
        // Awaited directly, unlike setSearch, so the result can be compared at once without
        // polling.
        await(s.runSearch("non"));
        const QString failed = QString::fromUtf8(localcat::kReadFailed);
        QCOMPARE(t->get<Snackbar>().history(), QStringList{failed});
        auto scan = s.scanAndAdd();
        QVERIFY(answer(t, localcat::scannerScreen(), "4780001"));
        await(std::move(scan));
        // The full history is compared: the scan adds the read failure and nothing else. Saying
        // that the barcode was not found would be untrue, as the products could not be looked at.
        QCOMPARE(t->get<Snackbar>().history(), (QStringList{failed, failed}));
        QVERIFY(s.hitRows().isEmpty());
        QVERIFY(s.lineRows().isEmpty());
    }

    // A product made from the search text reaches the hits after a sync,
    // but is not counted by itself.
    void newProductFromSearch()
    {
        TestContext t;
        selectPoint(t, "w1", {row("a", "Oq non", 5)});
        serveWarehouses(t, {"w1"});
        // The product "n" is on the server but not among the local rows, so it can reach the hits
        // only by a sync.
        t.server.on("GET", "/api/retail-pos/products",
                    FakeReply::json(obj(R"({"data":[{"id":"a","name":"Oq non"},
                                                  {"id":"n","name":"Yangi choy","available":0}]})")));
        InventoryScreenState s(t.ctx());
        await(s.init());
        s.setSearch("  Yangi choy ");
        QVERIFY(eventsDrained());
        // Not awaited yet, because it goes on only when the product page closes. The pop(true)
        // below stands for a user who has created the product.
        auto create = s.createFromSearch();
        auto &nav = t->get<Navigator>();
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, ProductRoutes::productCreateScreen());
        // The page gets the search text without its outer spaces, so they do not end up in the new
        // product's name.
        QCOMPARE(nav.routes().last().properties.value("initialName").toString(), "Yangi choy");
        nav.pop(true);
        await(std::move(create));
        // One request for the products shows that the sync ran once, after the product page had
        // reported success.
        QCOMPARE(t.server.count("GET", "/api/retail-pos/products"), 1);
        QCOMPARE(s.hitRows().size(), 1);
        QCOMPARE(s.hitRows().at(0).name, "Yangi choy");
        QVERIFY(s.lineRows().isEmpty());
    }

    // Leaving asks only while lines are counted; "Bekor" stays, "Chiqish"
    // closes; the history opens titled, without totals.
    void leaveGuardAndHistory()
    {
        TestContext t;
        selectPoint(t, "w1", {});
        serveWarehouses(t, {"w1"});
        auto &nav = t->get<Navigator>();
        auto page = nav.push(kInventory);
        InventoryScreenState s(t.ctx());
        await(s.init());
        s.setComment("Yillik sanoq");
        QVERIFY(s.tryLeave()); // a comment alone leaves freely

        s.openHistory();
        QCOMPARE(nav.routes().last().url, QUrl("qrc:/qt/qml/Dorvexa/Documents/DocHistoryScreen.qml"));
        const QVariantMap props = nav.routes().last().properties;
        QCOMPARE(props.value("title").toString(), "Inventarizatsiya tarixi");
        QCOMPARE(props.value("showTotal").toBool(), false);
        QCOMPARE(props.value("loader").toString(), "inventories");
        // Takes the history page off again, so that the depth of 3 checked below is the root, the
        // page and one question.
        nav.pop();

        s.addLine(product("a", "Oq non", 5));
        QVERIFY(!s.tryLeave());
        QVERIFY(!s.tryLeave()); // one question at a time
        QCOMPARE(nav.depth(), 3);
        QCOMPARE(nav.routes().last().properties.value("title").toString(), "Chiqib ketilsinmi?");
        QCOMPARE(nav.routes().last().properties.value("text").toString(),
                 "Kiritilgan ma'lumotlar saqlanmaydi.");
        QCOMPARE(nav.routes().last().properties.value("confirmText").toString(), "Chiqish");
        QCOMPARE(nav.routes().last().properties.value("cancelText").toString(), "Bekor");
        // The question closes with false, as for "Bekor". The events are then drained so that the
        // state has taken in the answer before it is asked again.
        nav.pop(false);
        QVERIFY(eventsDrained());
        QCOMPARE(nav.depth(), 2);
        // A refused leave must not block later ones: the rule of one question at a time ends with
        // the answer, so a new question opens here.
        QVERIFY(!s.tryLeave());
        QVERIFY(answer(t, Routes::url(Routes::ConfirmDialog), true));
        // The page closes some time after the answer, so the depth is polled and not read once.
        QTRY_COMPARE(nav.depth(), 1);
    }

    // In the real window: three lines by search, Escape through the leave
    // question, and pictures in light and dark.
    void inTheWindow()
    {
        TestContext t;
        shell::serveBackground(t);
        shell::servePoints(t, {"A"});
        t.server.on("GET", "/api/retail-pos/products", FakeReply::json(obj(R"({"data":[
            {"id":"p1","name":"Oq non","available":24,"barcode":"4780001234567","article":"ON-1"},
            {"id":"p2","name":"Sut 1 l","available":12.5,"barcode":"4780001234568"},
            {"id":"p3","name":"Guruch lazer 1 kg","available":40,"unit":"kg"},
            {"id":"p4","name":"Non qoq","available":3}]})")));
        t.server.on("GET", "/api/warehouses",
                    FakeReply::json(obj(R"({"data":[{"id":"w-A","name":"Chilonzor ombori"},
                                                  {"id":"w-B","name":"Markaziy ombor"}]})")));
        const auto window = openShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        // The search reads the local database, so typing has to wait until the sync has stored all
        // four products of the point.
        QTRY_COMPARE(shell::localProducts(t, "A").size(), 4);
        auto &nav = t->get<Navigator>();
        // Set up before the page is pushed, so that warnings raised while it loads are gathered
        // too. They are checked at the very end.
        QmlWarnings warnings;
        auto page = nav.push(kInventory);
        QTRY_VERIFY(w.find("inventorySearch"));

        // Looks the field up anew on each call, so no pointer to a line's item is kept while lines
        // are added.
        const auto count = [&](int line) {
            return findItem(w.find(QString("inventoryLine_%1").arg(line)), "lineCount");
        };
        const auto selected = [&](int line) { return count(line)->property("selectedText").toString(); };
        int line = 0;
        for (const char *text : {"Oq non", "Sut", "Guruch"}) {
            w.find("inventorySearch")->forceActiveFocus();
            QmlHarness::typeText(w.window, text);
            QTRY_VERIFY(w.find("inventoryHit_0"));
            // While the text is typed, hits for its first letters may already be listed. Waiting
            // for a name that starts with the whole text keeps the click from landing on another
            // product.
            QTRY_VERIFY(w.find("inventoryHit_0")->property("name").toString().startsWith(text));
            // The hit must have been laid out and drawn before it is clicked, since a click goes
            // to a place in the window.
            QVERIFY(nextFrame(w.window));
            QVERIFY(w.clickNamed("inventoryHit_0"));
            // The new line's count takes the focus with its figure selected.
            QTRY_VERIFY(w.find(QString("inventoryLine_%1").arg(line)));
            QTRY_VERIFY(count(line)->hasActiveFocus());
            QVERIFY(!w.find("inventoryHit_0"));
            ++line;
        }
        QCOMPARE(w.find("inventorySummary")->property("text").toString(), "3 ta mahsulot sanaldi");
        // The comment box shows the count's comment, typed or set by the program.
        auto *state = w.find("inventoryScreen")->property("screenState").value<InventoryScreenState *>();
        QVERIFY(state);
        typeThenChangeState(
            w.window, w.find("commentField"), "Oy oxiri", [&] { return state->comment(); },
            [&] { state->setComment("Yil oxiri"); }, "Yil oxiri");
        // On focus the whole figure is selected, so typing replaces it. Without the selection "38"
        // would be added to "40" instead of giving 38 - 40 = -2.
        count(2)->forceActiveFocus();
        QVERIFY(eventsDrained());
        QCOMPARE(selected(2), "40");
        QmlHarness::typeText(w.window, "38");
        QTRY_COMPARE(findItem(w.find("inventoryLine_2"), "lineDiff")->property("text").toString(),
                     "Farq: -2");
        count(1)->forceActiveFocus();
        QVERIFY(eventsDrained()); // the selection follows the focus
        QCOMPARE(selected(1), "12.50");
        // 13 - 12.5 = 0.5: the count is typed as a whole number, but the difference still takes
        // two decimals.
        QmlHarness::typeText(w.window, "13");
        QTRY_COMPARE(findItem(w.find("inventoryLine_1"), "lineDiff")->property("text").toString(),
                     "Farq: +0.50");
        w.find("inventorySearch")->forceActiveFocus();
        // Two names contain "no", "Oq non" and "Non qoq", so a second hit appears. The search is
        // left open while the save below is tried.
        QmlHarness::typeText(w.window, "no");
        QTRY_VERIFY(w.find("inventoryHit_1"));
        // An emptied count is refused on save and its line marked.
        count(0)->forceActiveFocus();
        QVERIFY(eventsDrained());
        // One Backspace empties the field because the focus has selected its whole figure.
        QTest::keyClick(w.window, Qt::Key_Backspace);
        QVERIFY(w.clickNamed("saveButton"));
        QTRY_VERIFY(findItem(w.find("inventoryLine_0"), "lineMissing")->isVisible());
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Haqiqiy miqdorni kiriting");
        QCOMPARE(t.server.count("POST", "/api/inventories"), 0);

        QTest::keyClick(w.window, Qt::Key_Escape);
        QTRY_VERIFY(w.find("confirmTitle"));
        QCOMPARE(w.find("confirmTitle")->property("text").toString(), "Chiqib ketilsinmi?");
        // The red "Chiqish" never holds the focus: Enter keeps the page and the count.
        QTRY_VERIFY(w.find("cancelButton")->hasActiveFocus());
        // Enter presses the button that holds the focus, which is "Bekor".
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(!w.find("confirmTitle"));
        QVERIFY(w.find("inventoryScreen"));
        QCOMPARE(w.find("inventorySummary")->property("text").toString(), "3 ta mahsulot sanaldi");
        QCOMPARE(findItem(w.find("inventoryLine_2"), "lineDiff")->property("text").toString(), "Farq: -2");
        QTest::keyClick(w.window, Qt::Key_Escape);
        QTRY_VERIFY(w.find("cancelButton"));
        QVERIFY(w.clickNamed("cancelButton"));
        QTRY_VERIFY(!w.find("confirmTitle"));
        QVERIFY(w.find("inventoryScreen"));
        // The third Escape must ask again after two refusals, and this time the answer closes the
        // page.
        QTest::keyClick(w.window, Qt::Key_Escape);
        QTRY_VERIFY(w.find("confirmButton"));
        QVERIFY(w.clickNamed("confirmButton"));
        QTRY_VERIFY(!w.find("inventoryScreen"));
        QCOMPARE(nav.depth(), 1);
        QVERIFY2(warnings.messages.isEmpty(), qPrintable(warnings.messages.join('\n')));
    }

    // Pictures of a count with three lines and the hits of a search, in
    // light and dark: DORVEXA_SCREENSHOTS=<folder>.
    void screenshots()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DORVEXA_SCREENSHOTS not set");
        TestContext t;
        // Three of the five names contain "non", which gives the three hits waited for below. One
        // of them, "Oq non", is also a line of the count and so appears ticked.
        selectPoint(t, "w1",
                    {row("p1", "Oq non", 24, QString("4780001234567"), QString("ON-1")),
                     row("p2", "Sut 1 l", 12.5, QString("4780001234568")), row("p3", "Guruch lazer 1 kg", 40),
                     row("p4", "Non qoq", 3, {}, QString("NQ-2")),
                     row("p5", "Qora non", 0, QString("4780001234570"))});
        serveWarehouses(t, {"w1", "w2"});
        QmlHarness qml;
        screenshotsInBothThemes(qml, "import Dorvexa.Inventory", "InventoryScreen { anchors.fill: parent }",
                                "inventory", [](QQuickWindow *window) {
                                    // Runs once the page is shown, for each theme. A failed
                                    // QVERIFY in here returns from the lambda alone, not from the
                                    // test.
                                    auto *page = findItem(window, "inventoryScreen");
                                    QVERIFY(page);
                                    auto *s = page->property("screenState").value<InventoryScreenState *>();
                                    QTRY_VERIFY(!s->loading());
                                    s->addLine(product("p1", "Oq non", 24));
                                    s->addLine(product("p2", "Sut 1 l", 12.5));
                                    s->addLine(product("p3", "Guruch lazer 1 kg", 40));
                                    // 13 against 12.5 and 38 against 40 put a surplus and a
                                    // shortage in the picture, next to a first line without a
                                    // difference.
                                    s->setCount(1, "13");
                                    s->setCount(2, "38");
                                    s->setSearch("non");
                                    // The search ends later than setSearch returns, so the hits
                                    // are awaited before the picture is taken.
                                    QTRY_COMPARE(s->hitRows().size(), 3);
                                });
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output is included below; without it
// the program would not link.
QTEST_MAIN(InventoryScreenTest)
#include "test_inventory_screen.moc"
