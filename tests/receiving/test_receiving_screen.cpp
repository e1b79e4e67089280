/*
 * Drives ReceivingScreenState, the model behind the goods-receiving editor, against a fake server
 * and a local database, first as a bare object, then inside the real window and for theme
 * pictures. A test scripts its replies, and where needed the selected point and its products,
 * before init() runs, because init() reads the lists and picks the defaults from them. After that
 * it works the state through its setters, keys or dialog answers and compares the texts the state
 * gives out. Answers arrive asynchronously, so checks on them wait, and a test that must show
 * nothing changed first lets the late answers in.
 */
#include "../data/db/db_fixture.h"
#include "../sales/sales_fixture.h"
#include "../support/shell_window.h"
#include "backoffice/pos_session_controller.h"
#include "catalogue/catalogue_routes.h"
#include "core/dialogs.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/settings.h"
#include "data/db/app_database.h"
#include "features/receiving/receiving_screen_state.h"
#include "features/receiving/supplier_payment_screen_state.h"
#include "qml_harness.h"
#include "test_context.h"
#include "ui/kit_dialogs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace test_receiving_screen {
namespace {

QJsonObject obj(const char *json)
{
    // Malformed text or a root that is not an object gives an empty object here, not a test
    // failure, so a typo in a fixture shows up only as missing fields further on.
    return QJsonDocument::fromJson(json).object();
}

void selectPoint(TestContext &t, const QString &warehouse, const QList<ProductsCompanion> &rows = {})
{
    // The shift route is registered before the point is selected, so a shift lookup set off by the
    // selection finds an answer: 404, no shift.
    t.server.on("GET", "/api/retail-shifts", FakeReply::json(404, QJsonObject{{"error", "Smena yo'q"}}));
    await(t->get<AppDatabase>().upsertPoints({RetailPointsCompanion::insert("P", "Chilonzor", warehouse)}));
    // The point and its products are in the local database before the selection, and the product
    // rows must carry the point id "P", as row() gives them.
    await(t->get<AppDatabase>().replaceProducts("P", rows));
    await(t->get<PosSessionController>().selectPoint(
        RetailPoint{"P", "Chilonzor", warehouse, {}, {}, {}, {}, {}}));
}

void serveWarehouses(TestContext &t, const QStringList &ids)
{
    // An empty id list still produces a successful answer with an empty "data" array, which is a
    // different case from a list that could not be read.
    QJsonArray list;
    for (const QString &id : ids)
        list.append(QJsonObject{{"id", id}, {"name", "Ombor " + id}});
    t.server.on("GET", "/api/warehouses", FakeReply::json(QJsonObject{{"data", list}}));
}

void serveCurrencies(TestContext &t)
{
    // USD has no symbol on purpose: its label has to fall back to the code, while UZS shows
    // "so'm". The rate is so'm for one unit, so 12650 so'm make 1 USD.
    t.server.on("GET", "/api/currencies",
                FakeReply::json(obj("{\"data\":[{\"code\":\"UZS\",\"rate\":1,\"symbol\":\"so'm\","
                                    "\"isDefault\":true},{\"code\":\"USD\",\"rate\":12650}]}")));
}

ProductsCompanion row(const QString &id, const QString &name, double available)
{
    // The unit stays unset, and the search then shows "dona"; a test that needs another unit sets
    // it on the returned row.
    ProductsCompanion p = ProductsCompanion::insert(id, "P", name);
    p.available = available;
    return p;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own TestContext, so replies, recorded requests and
// stored rows do not pass from one to the next.
class ReceivingScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The five reads in their order, and the proposed number; a list that
    // could not be read proposes none and the empty field says why.
    void loadingOrderAndNumber_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("receivings");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("note");
        const QString unread = "Keyingi raqamni o'qib bo'lmadi";
        // The largest number stands in the middle, so taking the last one (10) or the count (4)
        // would fail: 12 + 1 = 13.
        QTest::newRow("largest plus one") << 200 << R"({"data":[{"number":7},{"number":12},{"number":9}]})"
                                          << "13"
                                          << "";
        // A list that was read and is empty is no failure: numbering starts at 1 and there is no
        // note.
        QTest::newRow("none") << 200 << R"({"data":[]})"
                              << "1"
                              << "";
        QTest::newRow("server error") << 500 << "{}"
                                      << "" << unread;
        // Status 200 is not enough: "data" must be an array, so this object counts as unread.
        QTest::newRow("no list") << 200 << R"({"data":{"number":4}})"
                                 << "" << unread;
        // One bad element spoils the whole list. Proposing 5 from the readable 4 could repeat a
        // number hidden in the element that was not understood.
        QTest::newRow("an element no object") << 200 << R"({"data":[{"number":4},7]})"
                                              << "" << unread;
    }
    void loadingOrderAndNumber()
    {
        QFETCH(int, status);
        QFETCH(QString, receivings);
        TestContext t;
        serveWarehouses(t, {"w1"});
        // Only warehouses and receivings get a scripted reply; the other three reads are left
        // without one, which the checks on failed lists below depend on.
        t.server.on("GET", "/api/receivings", FakeReply::json(status, obj(receivings.toUtf8())));
        ReceivingScreenState s(t.ctx());
        // The state reports loading from construction on, before init() is called, so a page bound
        // to it never shows an unloaded form as ready.
        QVERIFY(s.loading());
        await(s.init());
        QVERIFY(!s.loading());
        QTEST(s.number(), "number");
        QTEST(s.numberNote(), "note");
        // A number typed in ends the note.
        const QString proposed = s.number();
        s.setNumber("20");
        QCOMPARE(s.numberNote(), "");
        // The note follows the field and not the history of edits: in the unread rows the proposal
        // is empty, so putting it back brings the note back; in the read rows there is no note
        // either way.
        s.setNumber(proposed);
        QTEST(s.numberNote(), "note");
        QStringList paths;
        for (const RecordedRequest &r : t.server.requests)
            paths << r.path;
        // The whole list is compared, so this fixes the order and also proves that a new document
        // without lines sends no other request, such as one for stock or cost.
        QCOMPARE(paths, QStringList({"/api/warehouses", "/api/receivings", "/api/currencies",
                                     "/api/legal-entities", "/api/users"}));
        // Failed lists offer no choice and the currency reads "so'm".
        QCOMPARE(s.currencyEntries().size(), 0);
        QCOMPARE(s.currencyLabel(), "so'm");
        QCOMPARE(s.legalEntityIndex(), -1);
        // Neither the proposed number nor a number typed and then restored counts as a change.
        QVERIFY(!s.dirty());
        QVERIFY(s.tryLeave());
    }

    void warehouseDefault_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("pointWarehouse");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("chosen");
        // The default from the settings wins over the point's warehouse as long as the server
        // lists it.
        QTest::newRow("default listed") << "wX"
                                        << "w2" << QStringList{"w1", "wX"} << "wX";
        // A default the server does not list is passed over. The point's warehouse is then taken
        // even though w2 is not in the list either.
        QTest::newRow("default unlisted, point's") << "wX"
                                                   << "w2" << QStringList{"w1"} << "w2";
        // Without a default or a point, the first listed warehouse is chosen.
        QTest::newRow("neither") << ""
                                 << "" << QStringList{"w1", "w3"} << "w1";
        QTest::newRow("nothing") << ""
                                 << "" << QStringList{} << "";
    }
    void warehouseDefault()
    {
        QFETCH(QString, preferred);
        QFETCH(QString, pointWarehouse);
        QFETCH(QStringList, listed);
        TestContext t;
        // Both sources are in place before init(), which makes the choice. An empty column means
        // that the step is skipped altogether: no default stored, or no point selected.
        if (!preferred.isEmpty())
            await(t->get<SettingsController>().setDefaultWarehouse(preferred, "Nomi"));
        if (!pointWarehouse.isEmpty())
            selectPoint(t, pointWarehouse);
        serveWarehouses(t, listed);
        ReceivingScreenState s(t.ctx());
        await(s.init());
        QTEST(s.warehouseId(), "chosen");
    }

    // Labels, a switch to USD and back that keeps the prices, and the
    // accepted-by user when the signed-in one is not listed.
    void currencies()
    {
        TestContext t;
        salestest::signIn(t, "OWNER", "Aziz");
        serveWarehouses(t, {"w1"});
        serveCurrencies(t);
        // The list holds only another user, so nobody is preselected as the one who accepted the
        // goods, while enteredBy() still gives the signed-in name.
        t.server.on("GET", "/api/users", FakeReply::json(obj(R"({"data":[{"id":"other","name":"Vali"}]})")));
        // The main entity stands second, so choosing simply the first one would fail.
        t.server.on("GET", "/api/legal-entities",
                    FakeReply::json(
                        obj(R"({"data":[{"id":"le1","name":"A"},{"id":"le2","name":"B","isMain":true}]})")));
        ReceivingScreenState s(t.ctx());
        await(s.init());
        QCOMPARE(s.currencyCode(), "UZS");
        QCOMPARE(s.currencyLabel(), "so'm");
        QCOMPARE(s.currencyEntries().at(0).name, "UZS (so'm)");
        QCOMPARE(s.currencyEntries().at(1).name, "USD");
        QCOMPARE(s.acceptedById(), "");
        QCOMPARE(s.legalEntityId(), "le2");
        QCOMPARE(s.enteredBy(), "Aziz");

        Product a;
        a.id = "a";
        a.name = "Oq non";
        t.server.on("GET", "/api/products/a/cost", FakeReply::json(obj(R"({"cost":0})")));
        // The line is awaited up to the end of its cost read before the price is typed, so the
        // typed price is the last word here; addingLines() covers the other order.
        await(s.addLine(a));
        s.editPrice(0, "1000");
        Product b;
        b.id = "b";
        b.name = "Choy";
        t.server.on("GET", "/api/products/b/cost", FakeReply::json(obj(R"({"cost":0})")));
        await(s.addLine(b));
        s.editPrice(1, "24000");
        // The prices are divided by the rate and shown with two decimals: 1000 / 12650 = 0.079,
        // shown as 0.08, and 24000 / 12650 = 1.897, shown as 1.90.
        s.onCurrencyChanged("USD");
        QCOMPARE(s.lineRows().at(0).priceText, "0.08");
        QCOMPARE(s.lineRows().at(1).priceText, "1.90");
        QCOMPARE(s.currencyLabel(), "USD");
        // Coming back must not start from the rounded texts: 0.08 × 12650 would give 1012 and 1.90
        // × 12650 would give 24035 instead of the amounts typed.
        s.onCurrencyChanged("UZS");
        QCOMPARE(s.lineRows().at(0).priceText, "1000");
        QCOMPARE(s.lineRows().at(1).priceText, "24000");
        // Both lines have the starting quantity of 1, so the total is 1000 + 24000.
        QCOMPARE(s.grandTotal(), 25000.0);
        QCOMPARE(s.grandTotalText(), "25 000 so'm");
        settleNetwork(t);
    }

    // A stored USD document: prices in its currency, its date in local time,
    // and the leave guard against the loaded state.
    void storedDocument()
    {
        TestContext t;
        serveWarehouses(t, {"w1", "w2"});
        serveCurrencies(t);
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        ReceivingScreenState s(t.ctx());
        // The document is handed over before init(), which loads around it. Its stored price is in
        // so'm and its own rate of 12000 differs from the 12650 in the currency list, which shows
        // below which rate is used. The second item has no product and no price, to cover a sparse
        // line.
        s.setInitial(obj(R"({"id":"r1","number":5,"date":"2024-03-05T07:30:00Z","warehouseId":"w2",
            "counterpartyId":"s1","counterparty":{"name":"Baraka"},"currency":"USD","rate":12000,
            "comment":"eslatma","items":[{"productId":"p1","product":{"name":"Choy","unit":"kg"},
            "quantity":3,"price":24000},{"productId":"p2","quantity":1}]})")
                         .toVariantMap());
        QVERIFY(!s.isNew());
        await(s.init());
        QCOMPARE(s.number(), "5");
        QCOMPARE(s.warehouseId(), "w2");
        // 07:30 UTC reads 12:30, so the test needs a local time zone five hours ahead of UTC.
        QCOMPARE(s.dateText(), "05.03.2024 12:30");
        QCOMPARE(s.currencyCode(), "USD");
        QCOMPARE(s.supplier()->name, "Baraka");
        QCOMPARE(s.comment(), "eslatma");
        QCOMPARE(s.lineRows().size(), 2);
        // The document's rate applies: 24000 / 12000 = 2. The rate of the list would give 1.90.
        // The total is 3 × 2 = 6.
        QCOMPARE(s.lineRows().at(0).priceText, "2");
        QCOMPARE(s.lineRows().at(0).totalText, "6");
        // An empty stock answer is what a failed read gives: no figure is made up.
        QTRY_COMPARE(s.lineRows().at(0).stockText, "Qoldiq o'qilmadi");
        // An item without its product keeps its line and shows a dash for the name.
        QCOMPARE(s.lineRows().at(1).name, "—");
        QVERIFY(!s.dirty());
        QVERIFY(s.tryLeave());

        // A change and back leaves freely.
        s.editQty(0, "4");
        // The guard compares values with the loaded state instead of remembering that an edit took
        // place, so typing the old quantity again clears it.
        QVERIFY(s.dirty());
        s.editQty(0, "3");
        QVERIFY(!s.dirty());

        // A change asks; "Bekor" stays, "Saqlamasdan chiqish" closes with no request.
        s.setComment("boshqa");
        // Reads still under way must end before the count is taken, or a late one would look like
        // a request caused by leaving.
        settleNetwork(t);
        const int requests = int(t.server.requests.size());
        // tryLeave() answers at once: false means "not now", and the question is then asked on its
        // own. The caller has to try again after the answer, as done below.
        QVERIFY(!s.tryLeave());
        QVERIFY(answer(t, Routes::url(Routes::ConfirmDialog), false));
        QVERIFY(s.dirty());
        QVERIFY(!s.tryLeave());
        auto &nav = t->get<Navigator>();
        QTRY_COMPARE(nav.routes().last().properties.value("secondText").toString(), "Saqlamasdan chiqish");
        QCOMPARE(nav.routes().last().properties.value("title").toString(), "Hujjat saqlanmagan");
        QVERIFY(answer(t, Routes::url(Routes::ConfirmDialog), "second"));
        // Leaving without saving drops the dirty state, so the next tryLeave() passes without a
        // second question.
        QTRY_VERIFY(!s.dirty());
        QVERIFY(s.tryLeave());
        QCOMPARE(int(t.server.requests.size()), requests);
        settleNetwork(t);
    }

    // A cancelled time keeps the time of day; seconds become 0.
    void dateAndTime()
    {
        TestContext t;
        serveWarehouses(t, {"w1"});
        ReceivingScreenState s(t.ctx());
        s.setInitial(obj(R"({"id":"r1","date":"2024-03-05T07:30:45Z"})").toVariantMap());
        await(s.init());
        // The task is started but not awaited yet, because it waits for the two dialogs; awaiting
        // it here would block before either could be answered.
        auto pick = s.pickDateTimeTask();
        QVERIFY(answer(t, KitDialogs::datePickerUrl(), QDate(2024, 4, 1).startOfDay()));
        // An empty answer stands for a cancelled time picker. The chosen day is still applied, and
        // 12:30 comes from the stored 07:30:45 UTC.
        QVERIFY(answer(t, KitDialogs::timePickerUrl(), QVariant()));
        await(std::move(pick));
        QCOMPARE(s.dateText(), "01.04.2024 12:30");
        QCOMPARE(s.dateTime().time().second(), 0);
    }

    // 45 matches give 30 rows, the first selected, and the create entry;
    // the keys walk them; Enter on the entry opens the product form.
    void searchAndKeys()
    {
        TestContext t;
        QList<ProductsCompanion> rows;
        for (int i = 0; i < 45; ++i)
            rows << row(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')),
                        QStringLiteral("Choy %1").arg(i), 1);
        selectPoint(t, "w1", rows);
        serveWarehouses(t, {"w1"});
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        ReceivingScreenState s(t.ctx());
        await(s.init());
        // The return value tells whether the key was taken; false leaves it to whoever handles it
        // next.
        QVERIFY(!s.searchKey(Qt::Key_Down)); // nothing to walk
        // The spaces around the text are trimmed and case is ignored: the names begin with "Choy"
        // and the create entry below quotes "choy".
        s.setSearch(" choy ");
        QTRY_COMPARE(s.hitRows().size(), 30);
        QCOMPARE(s.selectedHit(), 0);
        QCOMPARE(s.createText(), "«choy» — yangi mahsulot yaratish");
        // Up on the first row is taken but does not move, so the selection does not wrap round to
        // the end.
        QVERIFY(s.searchKey(Qt::Key_Up));
        QCOMPARE(s.selectedHit(), 0);
        // Forty presses are more than the list has places. Rows take 0 to 29 and the create entry
        // 30, where the selection stops, still taking the key.
        for (int i = 0; i < 40; ++i)
            QVERIFY(s.searchKey(Qt::Key_Down));
        QCOMPARE(s.selectedHit(), 30);
        QVERIFY(!s.searchKey(Qt::Key_A));
        QVERIFY(s.searchKey(Qt::Key_Return));
        auto &nav = t->get<Navigator>();
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, ProductRoutes::productCreateScreen());
        QCOMPARE(nav.routes().last().properties.value("initialName").toString(), "choy");
        // The reply is registered before the form closes, because closing it with true makes the
        // screen fetch the products of the point again.
        t.server.on("GET", "/api/retail-pos/products", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        nav.pop(true);
        QTRY_COMPARE(t.server.count("GET", "/api/retail-pos/products"), 1);
        QCOMPARE(t.server.requestsTo("GET", "/api/retail-pos/products").at(0).queryValue("pointId"), "P");
        settleNetwork(t);
    }

    // Adding a line: "1" / cost / cost; a price typed before the answer
    // stays; Enter on a product already on the document adds nothing.
    void addingLines()
    {
        TestContext t;
        // The local quantities 3 and 2 differ from the stock answer on purpose, so the subtitles
        // show which source is in use.
        ProductsCompanion kg = row("p1", "Guruch", 3);
        kg.unit = "kg";
        selectPoint(t, "w1", {kg, row("p2", "Guruch oq", 2)});
        serveWarehouses(t, {"w1"});
        serveCurrencies(t);
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(obj(R"({"data":{"p1":12.5}})")));
        t.server.on("GET", "/api/products/p1/cost", FakeReply::json(obj(R"({"cost":4500})")));
        t.server.on("GET", "/api/products/p2/cost", FakeReply::json(obj(R"({"cost":700})")));
        ReceivingScreenState s(t.ctx());
        await(s.init());
        QSignalSpy focus(&s, &ReceivingScreenState::focusLine);
        s.setSearch("guruch");
        QTRY_COMPARE(s.hitRows().size(), 2);
        // The server's 12.5 replaces the local 3. p2 is missing from an answer that does hold
        // data, so it reads 0 and not its local 2; only an answer with nothing in it counts as
        // unread, as in storedDocument().
        QTRY_VERIFY(s.hitRows().at(0).subtitle.contains("Qoldiq: 12.50 kg"));
        QVERIFY(s.hitRows().at(1).subtitle.contains("Qoldiq: 0 dona"));
        // Enter adds the selected hit, clears the search and asks once for the focus to go to the
        // new line. The cost comes later, so the price is waited for.
        QVERIFY(s.searchKey(Qt::Key_Enter));
        QCOMPARE(s.search(), "");
        QCOMPARE(focus.size(), 1);
        QCOMPARE(s.lineRows().at(0).qtyText, "1");
        QTRY_COMPARE(s.lineRows().at(0).priceText, "4500");
        QCOMPARE(s.lineRows().at(0).totalText, "4500");
        // The cost is asked for in the currency of the document.
        QCOMPARE(t.server.requestsTo("GET", "/api/products/p1/cost").at(0).queryValue("currency"), "UZS");

        s.setSearch("guruch");
        QTRY_COMPARE(s.hitRows().size(), 2);
        QVERIFY(s.hitRows().at(0).onDocument);
        QVERIFY(s.searchKey(Qt::Key_Return)); // taken, nothing added, nothing cleared
        QCOMPARE(s.lineRows().size(), 1);
        QCOMPARE(s.search(), "guruch");

        // addHit() puts the line in at once, before the cost answer, which leaves room to type 650
        // first.
        s.addHit(1);
        s.editPrice(1, "650");
        QTRY_COMPARE(t.server.count("GET", "/api/products/p2/cost"), 1);
        // The request having been counted does not mean its answer was handled. Without draining
        // the events, the check could pass before the cost of 700 had a chance to overwrite the
        // price.
        QVERIFY(eventsDrained());
        QCOMPARE(s.lineRows().at(1).priceText, "650");
        s.removeLine(0);
        QCOMPARE(s.lineRows().size(), 1);
        // Lines are addressed by position, so after the removal p2 moves from index 1 to 0.
        QCOMPARE(s.lineRows().at(0).productId, "p2");
        settleNetwork(t);
    }

    // A stock answer for a warehouse no longer chosen is dropped.
    void staleStockDropped()
    {
        TestContext t;
        selectPoint(t, "w1", {row("p1", "Guruch", 3)});
        serveWarehouses(t, {"w1", "w2"});
        int calls = 0;
        // The first answer is held back for 300 ms so that it arrives after the second, the order
        // in which an old figure could overwrite a new one.
        t.server.on("GET", "/api/retail-pos/stock", [&calls](const RecordedRequest &) {
            ++calls;
            FakeReply r = FakeReply::json(obj(calls == 1 ? R"({"data":{"p1":99}})" : R"({"data":{"p1":7}})"));
            if (calls == 1)
                r.delayMs = 300;
            return r;
        });
        ReceivingScreenState s(t.ctx());
        await(s.init());
        s.setSearch("guruch");
        // The first request must be out before the warehouse changes; otherwise the delayed answer
        // might belong to w2 and the test would prove nothing.
        QTRY_COMPARE(calls, 1);
        s.chooseWarehouse("w2");
        QTRY_COMPARE(calls, 2);
        QTRY_VERIFY(s.hitRows().at(0).subtitle.contains("Qoldiq: 7 dona"));
        // Once the delayed answer is out and its events are handled, the 7 is checked again: a
        // state that accepted late answers would show 99 by now.
        QTRY_COMPARE(t.server.heldBack(), 0);
        QVERIFY(eventsDrained());
        QVERIFY(s.hitRows().at(0).subtitle.contains("Qoldiq: 7 dona"));
    }

    // In the real window: lines from the search, a typed total, letters
    // refused, and Escape through the three-button question.
    void inTheWindow()
    {
        TestContext t;
        shell::serveBackground(t);
        shell::servePoints(t, {"A"});
        t.server.on("GET", "/api/retail-pos/products", FakeReply::json(obj(R"({"data":[
            {"id":"p1","name":"Oq non","available":24,"barcode":"4780001234567","article":"ON-1"},
            {"id":"p2","name":"Sut 1 l","available":12.5}]})")));
        serveWarehouses(t, {"w-A"});
        serveCurrencies(t);
        t.server.on("GET", "/api/products/p1/cost", FakeReply::json(obj(R"({"cost":0})")));
        const auto window = openShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        // The search works on the local products, so both must have arrived there before the page
        // opens.
        QTRY_COMPARE(shell::localProducts(t, "A").size(), 2);
        auto &nav = t->get<Navigator>();
        // Collecting starts before the page is pushed, so warnings from building it are caught as
        // well.
        QmlWarnings warnings;
        auto page = nav.push(Routes::url(Routes::Receiving));
        QTRY_VERIFY(w.find("receivingSearch"));
        QVERIFY(nextFrame(w.window));
        w.find("receivingSearch")->forceActiveFocus();
        QmlHarness::typeText(w.window, "Oq non");
        QTRY_VERIFY(w.find("receivingHit_0"));
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(w.find("receivingLine_0"));
        auto *line = w.find("receivingLine_0");
        // Each field wraps the item that really takes the keys and exposes it as "input"; focus,
        // text and selection are read from that inner item, within the first line only.
        const auto input = [&](const char *name) {
            return findItem(line, name)->property("input").value<QQuickItem *>();
        };
        QTRY_VERIFY(input("qtyField")->hasActiveFocus());
        // The starting quantity is selected, so typing 3 replaces the 1 instead of adding to it.
        QCOMPARE(input("qtyField")->property("selectedText").toString(), "1");
        QmlHarness::typeText(w.window, "3x");
        QTRY_COMPARE(input("qtyField")->property("text").toString(), "3");
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(input("totalField")->hasActiveFocus());
        QTest::keyClick(w.window, Qt::Key_A, Qt::ControlModifier);
        QmlHarness::typeText(w.window, "1000");
        // A typed total sets the price, rounded to two decimals: 1000 / 3 = 333.33. The field
        // being edited keeps the typed 1000, but the grand total already counts 3 × 333.33 =
        // 999.99.
        QTRY_COMPARE(input("priceField")->property("text").toString(), "333.33");
        QCOMPARE(input("totalField")->property("text").toString(), "1000");
        QCOMPARE(w.find("grandTotal")->property("text").toString(), "999,99 so'm");
        // Once the focus leaves the total field, it shows the computed 999.99 instead of what was
        // typed.
        input("priceField")->forceActiveFocus();
        QTRY_COMPARE(input("totalField")->property("text").toString(), "999.99");
        QCOMPARE(w.find("grandTotal")->property("text").toString(), "999,99 so'm");

        QTest::keyClick(w.window, Qt::Key_Escape);
        QTRY_VERIFY(w.find("confirmTitle"));
        QCOMPARE(w.find("confirmTitle")->property("text").toString(), "Hujjat saqlanmagan");
        // The confirm button holds the focus when the question opens, so Enter would pick it and
        // not the way out that loses the changes.
        QTRY_VERIFY(w.find("confirmButton")->hasActiveFocus());
        QVERIFY(w.clickNamed("cancelButton"));
        QTRY_VERIFY(!w.find("confirmTitle"));
        QVERIFY(w.find("receivingScreen"));
        QTest::keyClick(w.window, Qt::Key_Escape);
        QTRY_VERIFY(w.find("secondButton"));
        // Counted with the question open and just before the choice, so the later comparison
        // covers only what leaving does.
        const qsizetype requests = shell::screenRequests(t);
        QVERIFY(w.clickNamed("secondButton"));
        QTRY_VERIFY(!w.find("receivingScreen"));
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(shell::screenRequests(t), requests);
        QVERIFY2(warnings.messages.isEmpty(), qPrintable(warnings.messages.join('\n')));
    }

    // The editor with three lines, wide and narrow, in light and dark:
    // DORVEXA_SCREENSHOTS=<folder>.
    void screenshots_data()
    {
        QTest::addColumn<int>("width");
        // Width 0 means that the screen fills the window; another value fixes its width inside a
        // plain Item.
        QTest::newRow("wide") << 0;
        QTest::newRow("narrow") << 600;
    }
    void screenshots()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DORVEXA_SCREENSHOTS not set");
        QFETCH(int, width);
        TestContext t;
        salestest::signIn(t, "OWNER", "Aziz");
        ProductsCompanion rice = row("p3", "Guruch lazer 1 kg", 40);
        rice.unit = "kg";
        selectPoint(t, "w1", {row("p1", "Oq non", 24), row("p2", "Sut 1 l", 12.5), rice});
        serveWarehouses(t, {"w1", "w2"});
        serveCurrencies(t);
        t.server.on("GET", "/api/legal-entities",
                    FakeReply::json(obj(R"({"data":[{"id":"le1","name":"Baraka MChJ"}]})")));
        t.server.on("GET", "/api/users", FakeReply::json(obj(R"({"data":[{"id":"u1","name":"Aziz"}]})")));
        for (const char *id : {"p1", "p2", "p3"})
            t.server.on("GET", QString("/api/products/%1/cost").arg(id),
                        FakeReply::json(obj(R"({"cost":4500})")));
        QmlHarness qml;
        const QString body = width == 0 ? QString("ReceivingScreen { anchors.fill: parent }")
                                        : QString("Item { anchors.fill: parent; ReceivingScreen { width: %1; "
                                                  "height: parent.height } }")
                                              .arg(width);
        screenshotsInBothThemes(
            qml, "import Dorvexa.Receiving", body, width == 0 ? "receiving_wide" : "receiving_narrow",
            [](QQuickWindow *window) {
                auto *page = findItem(window, "receivingScreen");
                QVERIFY(page);
                // The page creates its own state, so the callback fetches it from the page and
                // waits for its loading to end before working it.
                auto *s = page->property("screenState").value<ReceivingScreenState *>();
                QTRY_VERIFY(!s->loading());
                s->setSearch("non");
                // The wait for a single hit has to come before each addHit(0): index 0 of the
                // previous result would add the wrong product.
                QTRY_COMPARE(s->hitRows().size(), 1);
                s->addHit(0);
                s->setSearch("sut");
                QTRY_COMPARE(s->hitRows().size(), 1);
                s->addHit(0);
                s->setSearch("guruch");
                QTRY_COMPARE(s->hitRows().size(), 1);
                s->addHit(0);
                // The cost of the last line is awaited before the edits, so it cannot arrive in
                // the middle of them or be missing from the picture.
                QTRY_COMPARE(s->lineRows().at(2).priceText, "4500");
                s->editQty(1, "12");
                s->editTotal(2, "1000");
                // "u" matches the second and third product but not the first, which leaves an open
                // list of two hits already on the document.
                s->setSearch("u");
                QTRY_COMPARE(s->hitRows().size(), 2);
            },
            1100);
    }

    // The supplier sheet, the payment page and a stored receiving with its
    // supplier and payments cards, in light and dark: DORVEXA_SCREENSHOTS=<folder>.
    void supplierAndPaymentScreenshots()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DORVEXA_SCREENSHOTS not set");
        TestContext t;
        salestest::signIn(t, "OWNER", "Aziz");
        selectPoint(t, "w1");
        serveWarehouses(t, {"w1"});
        serveCurrencies(t);
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        // A negative, a positive and a zero balance, so the picture shows all three forms of a
        // row.
        t.server.on("GET", "/api/counterparties", FakeReply::json(obj(R"({"data":[
            {"id":"s1","name":"Baraka Savdo","type":"SUPPLIER","phone":"+998 90 123 45 67","balance":-1500000},
            {"id":"s2","name":"Musaffo Sut Kombinati","type":"SUPPLIER","balance":2500.5},
            {"id":"s3","name":"Agro Trade","type":"SUPPLIER","balance":0}]})")));
        QmlHarness qml;
        screenshotsInBothThemes(qml, "import Dorvexa.Products",
                                "SupplierSheet { anchors.bottom: parent.bottom; width: parent.width; height: "
                                "parent.height * 0.75; "
                                "suppliersOnly: true; placeholderText: \"Yetkazib beruvchi — qidirish...\" }",
                                "supplier_sheet", [&t](QQuickWindow *window) {
                                    QTRY_VERIFY(findItem(window, "supplierList"));
                                    // The picture is taken after this callback, so the rows must
                                    // have been answered by then.
                                    QTRY_VERIFY(networkIdle(t));
                                });

        screenshotsInBothThemes(
            qml, "import Dorvexa.Receiving",
            "SupplierPaymentScreen { anchors.fill: parent; balance: -1500000; "
            "receivingId: \"r1\"; amount: 250000.5 }",
            "supplier_payment", [&t](QQuickWindow *window) {
                auto *page = findItem(window, "supplierPaymentScreen");
                QVERIFY(page);
                Customer c;
                c.id = "s1";
                c.name = "Baraka Savdo";
                c.phone = "+998 90 123 45 67";
                // The supplier is a C++ value type, so it is set from here and not in the QML text
                // above; the name on the page shows that it arrived.
                page->setProperty("supplier", QVariant::fromValue(c));
                QTRY_COMPARE(findItem(window, "paySupplierName")->property("text").toString(),
                             "Baraka Savdo");
                auto *s = page->property("screenState").value<SupplierPaymentScreenState *>();
                // The two codes come from serveCurrencies(), so the wait ends once that list was
                // read.
                QTRY_COMPARE(s->currencyCodes().size(), 2);
                QTRY_VERIFY(networkIdle(t));
            });

        screenshotsInBothThemes(
            qml, "import Dorvexa.Receiving",
            R"(ReceivingScreen { anchors.fill: parent; initial: ({"id":"r1","number":7,"total":1000000,
                "date":"2024-03-05T07:30:00Z","warehouseId":"w1","counterpartyId":"s1",
                "counterparty":{"name":"Baraka Savdo"},"items":[{"productId":"p1","product":{"name":"Oq non"},
                "quantity":200,"price":5000}],"allocations":[
                {"id":"a1","amount":400000,"payment":{"id":"pay1","number":18,"type":"OUTGOING",
                 "date":"2024-03-06T07:30:00Z","comment":"avans","amount":400000}},
                {"id":"a2","amount":350000.5,"payment":{"id":"pay2","number":19,"type":"OUTGOING",
                 "date":"2024-03-08T09:00:00Z","amount":350000.5}}]}) })",
            "receiving_stored",
            [&t](QQuickWindow *window) {
                auto *page = findItem(window, "receivingScreen");
                QVERIFY(page);
                auto *s = page->property("screenState").value<ReceivingScreenState *>();
                QTRY_VERIFY(!s->loading());
                QTRY_VERIFY(findItem(window, "paymentRow1"));
                // The stock read ends before the window goes.
                QTRY_VERIFY(networkIdle(t));
            },
            1100);
    }
};

} // namespace test_receiving_screen

using test_receiving_screen::ReceivingScreenTest;
// The macro writes main() and takes the plain class name, which the using line brings out of the
// namespace. The class is declared in a source file, so the moc output has to be included here
// after it.
QTEST_MAIN(ReceivingScreenTest)
#include "test_receiving_screen.moc"
