/*
 * Follows a reorder proposal from the server's answer to a saved and sent order, with a fake
 * server supplying the answers. The tests give the state a supplier, await init() to read the
 * draft, edit lines by index with text as a user types it, and start saveTask(). That task posts
 * the order, reports in a snack and, once an order exists, asks in a dialog whether to send it.
 * The requests the fake server recorded show what was really sent. The last test repeats the
 * reading inside the loaded QML page.
 */
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/supplierorders/supplier_order_draft_screen_state.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "supplier_orders_fixture.h"
#include "test_context.h"

#include <QJsonObject>
#include <QtTest>

// The draft of an order to one supplier: reading it, saving or sending
// it, and the page in a window.
namespace test_supplier_order_draft {
using supplierorderstest::obj;
using supplierorderstest::reply;

namespace {

// A draft for "s1": two lines, warehouse "w1" unless `warehouse` is false.
QJsonObject draft(bool telegram, bool warehouse = true)
{
    // The second line lacks name, quantity and price on purpose, so that the tests can see what
    // stands in for them: "—", 1 and 0.
    QJsonObject d = obj(R"({"supplier":{"id":"s1","name":"Baraka"},"items":[
        {"productId":"p1","name":"Un","available":4,"minStock":10.25,"quantity":2.5,"price":333.5},
        {"productId":"p2","available":0,"minStock":3}]})");
    // value() returns a copy, so the changed supplier must be inserted again for the draft to
    // carry the flag.
    QJsonObject supplier = d.value("supplier").toObject();
    supplier.insert("hasTelegram", telegram);
    d.insert("supplier", supplier);
    if (warehouse)
        d.insert("warehouse", QJsonObject{{"id", "w1"}, {"name", "Asosiy"}});
    return d;
}

} // namespace

// Each slot makes its own TestContext, so canned answers, recorded requests and snacks do not
// carry over from one test or data row to the next.
class SupplierOrderDraftTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the draft shows of the server's proposal, or why there is none.
    void draftLoading_data()
    {
        // An empty "failure" means the draft must be shown; otherwise it is the exact text to
        // appear in place of the lines.
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("failure");
        QTest::newRow("draft") << FakeReply::json(QJsonObject{{"data", draft(true)}}) << "";
        QTest::newRow("server's error")
            << reply(404, R"({"error":"Yetkazib beruvchi topilmadi"})") << "Yetkazib beruvchi topilmadi";
        // Without an error text in the answer, a 400 gets the draft's own words, while the 500
        // below gets the general words for a server fault.
        QTest::newRow("bare refusal") << reply(400, R"({})") << "Qoralama olinmadi";
        QTest::newRow("no data") << reply(200, R"({})") << "Qoralama olinmadi";
        // One line without a productId spoils the whole draft; it is not dropped silently from the
        // list.
        QTest::newRow("line without product")
            << reply(200, R"({"data":{"items":[{"name":"Un"}]}})") << "Qoralama olinmadi";
        QTest::newRow("server fault") << reply(500, R"({})") << "Server xatosi — keyinroq urinib ko'ring";
    }

    void draftLoading()
    {
        QFETCH(FakeReply, answer);
        TestContext t;
        t.server.on("GET", "/api/supplier-orders/reorder-draft", answer);
        SupplierOrderDraftScreenState s(t.ctx());
        s.setSupplier("s1", "Baraka");
        // The title comes from the name passed in, so it is there before the server has been
        // asked.
        QCOMPARE(s.title(), "Buyurtma: Baraka");
        await(s.init());
        QCOMPARE(
            t.server.requestsTo("GET", "/api/supplier-orders/reorder-draft").last().queryValue("supplierId"),
            "s1");
        QVERIFY(!s.loading());
        QTEST(s.failure(), "failure");
        if (!s.failure().isEmpty()) {
            QVERIFY(s.lineRows().isEmpty());
            return;
        }
        QCOMPARE(s.heading(), "Kam/qolmagan mahsulotlar (2)");
        // Quantity and price are filled in with two decimals (2.5 as "2.50"), while the stock text
        // keeps only the decimals a figure has: 4 stays "4" and 10.25 stays "10.25".
        QCOMPARE(s.lineRows().at(0).qtyText, "2.50");
        QCOMPARE(s.lineRows().at(0).priceText, "333.50");
        QCOMPARE(s.lineRows().at(0).stockText, "Qoldiq: 4 · min: 10.25");
        QCOMPARE(s.lineRows().at(1).name, "—");
        QCOMPARE(s.lineRows().at(1).qtyText, "1");
        QCOMPARE(s.lineRows().at(1).priceText, "0");

        // Totals follow the typing, rounded only for display.
        s.setQuantity(0, "3");
        // 3 × 333.5 = 1000.5, shown as 1 001 with a no-break space between the thousands.
        QCOMPARE(s.lineRows().at(0).totalText, QString("1\u00A0001 so'm"));
        // The comma reads as a decimal point, and the second line's quantity is 1, so it adds 1.5.
        // Adding up rounded lines would give 1001 + 2 = 1003; the expected 1 002 shows that only
        // the sum is rounded.
        s.setPrice(1, "1,5");
        QCOMPARE(s.totalText(), QString("1\u00A0002 so'm")); // 1000.5 + 1.5
        s.setQuantity(1, "1..5");                            // no number: 0
        QCOMPARE(s.totalText(), QString("1\u00A0001 so'm"));
        QVERIFY(!s.empty());
        s.removeLine(1);
        QCOMPARE(s.heading(), "Kam/qolmagan mahsulotlar (1)");
        s.removeLine(0);
        QVERIFY(s.empty());
        QCOMPARE(s.emptyText(), "Barakada kam/qolmagan mahsulot yo'q — buyurtma kerak emas.");
    }

    // Saving: what is refused before sending, the order's body, the
    // answer's words, the offer to send, and the page closing with true
    // once an order exists whatever follows.
    void draftSaving_data()
    {
        // One row is one course of a save: the answer to the order, the snack after it, the user's
        // choice, the answer to the sending and the snack that remains at the end.
        QTest::addColumn<bool>("telegram");
        QTest::addColumn<FakeReply>("created");
        QTest::addColumn<QString>("saved");   // the words after the save
        QTest::addColumn<QVariant>("choice"); // the answer to the offer; invalid: not asked
        QTest::addColumn<FakeReply>("sent");
        QTest::addColumn<QString>("last");
        // Both the status 201 and the id count: the rows below take away one at a time and expect
        // a failure. The number appears only in the words.
        const FakeReply ok = reply(201, R"({"data":{"id":"o1","number":5}})");
        // A successful answer to the sending. Rows that expect no sending carry it just to fill
        // the column.
        const FakeReply none = reply(200, R"({"data":{"sent":true}})");
        // A 200 that carries an error text is a refusal, and the server's words are shown as they
        // are.
        QTest::newRow("refused in a 200") << true << reply(200, "{\"error\":\"Narx yo'q\"}") << "Narx yo'q"
                                          << QVariant() << none << "Narx yo'q";
        QTest::newRow("bare 200") << true << reply(200, R"({"data":{"id":"o1"}})") << "Buyurtma saqlanmadi"
                                  << QVariant() << none << "Buyurtma saqlanmadi";
        QTest::newRow("created without id") << true << reply(201, R"({"data":{"number":5}})") << "Saqlanmadi"
                                            << QVariant() << none << "Saqlanmadi";
        QTest::newRow("server fault") << true << reply(500, R"({})") << "Server xatosi — keyinroq urinib ko'ring"
                                      << QVariant() << none << "Server xatosi — keyinroq urinib ko'ring";
        QTest::newRow("later") << true << ok << "Buyurtma #5 saqlandi" << QVariant(false) << none
                               << "Buyurtma #5 saqlandi";
        QTest::newRow("sent") << true << ok << "Buyurtma #5 saqlandi" << QVariant(true) << none
                              << "Barakaga Telegram orqali yuborildi";
        // A supplier without a bot can still be sent to; only the question in the dialog differs,
        // not the snack afterwards.
        QTest::newRow("bot-less, sent") << false << ok << "Buyurtma #5 saqlandi" << QVariant(true) << none
                                        << "Barakaga Telegram orqali yuborildi";
        // Here and in the next row the order already exists when the sending fails. The failure is
        // the last snack, yet the page must still close with true.
        QTest::newRow("send failed") << true << ok << "Buyurtma #5 saqlandi" << QVariant(true)
                                     << reply(400, R"({})") << "Yuborilmadi";
        QTest::newRow("send lost") << false << ok << "Buyurtma #5 saqlandi" << QVariant(true)
                                   << reply(503, R"({})") << "Server xatosi — keyinroq urinib ko'ring";
    }

    void draftSaving()
    {
        QFETCH(bool, telegram);
        QFETCH(FakeReply, created);
        QFETCH(FakeReply, sent);
        TestContext t;
        t.server.on("GET", "/api/supplier-orders/reorder-draft",
                    FakeReply::json(QJsonObject{{"data", draft(telegram)}}));
        t.server.on("POST", "/api/supplier-orders", created);
        t.server.on("POST", "/api/supplier-orders/o1/send-telegram", sent);
        auto &nav = t->get<Navigator>();
        // Puts the draft's route on the navigator so that the save has a page to close; the task
        // kept here later yields the value it closed with.
        auto page = nav.push(Routes::url(Routes::SupplierOrderDraft));
        SupplierOrderDraftScreenState s(t.ctx());
        s.setSupplier("s1", "Baraka");
        await(s.init());
        s.setQuantity(1, ""); // left out
        auto saving = s.saveTask();
        // saveTask() may go on to wait for the dialog, so the test waits for the request itself
        // and does not await the task yet.
        QTRY_COMPARE(t.server.count("POST", "/api/supplier-orders"), 1);
        // The whole body is compared: p2, whose quantity was cleared, must be absent, and p1 must
        // keep the proposal's figures unrounded.
        QCOMPARE(t.server.requestsTo("POST", "/api/supplier-orders").last().json.toObject(),
                 obj(R"({"counterpartyId":"s1","warehouseId":"w1","items":[
                     {"productId":"p1","quantity":2.5,"price":333.5}]})"));
        QVERIFY(t.server.requestsTo("POST", "/api/supplier-orders").last().hasHeader("Idempotency-Key"));
        QFETCH(QVariant, choice);
        // An invalid choice marks the rows where the save fails. No dialog opens, so the task can
        // be awaited at once.
        if (!choice.isValid()) {
            await(std::move(saving));
            QTEST(lastSnack(t->get<Snackbar>()), "saved");
            QVERIFY(!s.saving());
            QCOMPARE(nav.depth(), 2); // stays, as typed
            QCOMPARE(s.lineRows().at(0).qtyText, "2.50");
            return;
        }
        QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::ConfirmDialog));
        QTEST(lastSnack(t->get<Snackbar>()), "saved");
        const QVariantMap q = nav.routes().last().properties;
        QCOMPARE(q.value("title").toString(), "Telegram orqali yuborish");
        // The two escapes in the text for a supplier without a bot are the Cyrillic letters U+0433
        // and U+0430. They look much like part of the word but are compared exactly, so Latin
        // letters in their place would not match.
        QCOMPARE(q.value("text").toString(),
                 telegram ? QString("Barakaga buyurtma Telegram orqali yuborilsinmi?")
                          : QString("Baraka botga ulanmagan — buyurtma egaga (hodimlarga) bot\u0433\u0430 "
                                    "yuboriladi. Yuborilsinmi?"));
        QCOMPARE(q.value("confirmText").toString(), "Ha, yuborish");
        QCOMPARE(q.value("cancelText").toString(), "Keyinroq");
        QCOMPARE(q.value("confirmFocused").toBool(), true);
        nav.pop(choice);
        await(std::move(saving));
        // Completes only when the save has popped the draft's route. Declining or a failed sending
        // must give true as well, since the opener needs to know that an order exists.
        const QVariant closed = await(std::move(page));
        QCOMPARE(Navigator::plain(closed), QVariant(true));
        QCOMPARE(t.server.count("POST", "/api/supplier-orders/o1/send-telegram"), choice.toBool() ? 1 : 0);
        QTEST(lastSnack(t->get<Snackbar>()), "last");
    }

    // Refused before anything is sent.
    void draftRefusals()
    {
        TestContext t;
        t.server.on("GET", "/api/supplier-orders/reorder-draft",
                    FakeReply::json(QJsonObject{{"data", draft(true, false)}}));
        SupplierOrderDraftScreenState s(t.ctx());
        s.setSupplier("s1", "Baraka");
        await(s.init());
        await(s.saveTask());
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Ombor topilmadi");
        // Replaces the answer for the same path. A second state is made because the first has
        // already read the draft without a warehouse.
        t.server.on("GET", "/api/supplier-orders/reorder-draft",
                    FakeReply::json(QJsonObject{{"data", draft(true)}}));
        SupplierOrderDraftScreenState z(t.ctx());
        z.setSupplier("s1", "Baraka");
        await(z.init());
        // "0" and "," both amount to a quantity of zero, so no line is left to order.
        z.setQuantity(0, "0");
        z.setQuantity(1, ",");
        await(z.saveTask());
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Kamida bitta mahsulot qoldiring");
        // Covers both refusals, as the two states share one server.
        QCOMPARE(t.server.count("POST", "/api/supplier-orders"), 0);
    }

    // The draft in a window: the band of a bot-less supplier, the lines, the
    // empty view once the last line goes; the failure view has no retry.
    void draftInTheWindow()
    {
        TestContext t;
        t.server.on("GET", "/api/supplier-orders/reorder-draft",
                    FakeReply::json(QJsonObject{{"data", draft(false)}}));
        QmlWarnings warnings;
        QmlHarness qml;
        QQuickItem *page =
            qml.load("import Dorvexa.SupplierOrders\nSupplierOrderDraftScreen { width: 700; height: "
                     "600; supplierId: \"s1\"; supplierName: \"Baraka\" }");
        QVERIFY(page);
        // Takes the state the page made for itself, so that the calls below change what the window
        // shows.
        auto *s = page->property("screenState").value<SupplierOrderDraftScreenState *>();
        QTRY_VERIFY(!s->loading());
        QVERIFY(findItem(page, "telegramWarning")->isVisible());
        // The lines are created some time after the data has arrived, so their items are waited
        // for.
        QTRY_VERIFY(findItem(page, "draftLine_1"));
        QCOMPARE(findItem(findItem(page, "draftLine_0"), "lineStock")->property("text").toString(),
                 "Qoldiq: 4 · min: 10.25");
        s->removeLine(1);
        s->removeLine(0);
        QTRY_VERIFY(findItem(page, "draftEmpty")->isVisible());
        QCOMPARE(findItem(page, "draftEmptyText")->property("text").toString(),
                 "Barakada kam/qolmagan mahsulot yo'q — buyurtma kerak emas.");

        // The first page has had its answer; only the page loaded next reads the draft again and
        // gets the 500.
        t.server.on("GET", "/api/supplier-orders/reorder-draft", reply(500, "{}"));
        QQuickItem *failed = qml.load("import Dorvexa.SupplierOrders\nSupplierOrderDraftScreen { width: 700; "
                                      "height: 600; supplierId: \"s1\"; supplierName: \"Baraka\" }");
        QVERIFY(failed);
        QTRY_VERIFY(findItem(failed, "draftFailure")->isVisible());
        QCOMPARE(findItem(failed, "draftFailureText")->property("text").toString(),
                 "Server xatosi — keyinroq urinib ko'ring");
        // Passes whether the failure view has no retry item at all or keeps one hidden.
        QVERIFY(!findItem(failed, "stateRetry") || !findItem(failed, "stateRetry")->isVisible());
        QVERIFY2(warnings.messages.isEmpty(), qPrintable(warnings.messages.join('\n')));
    }
};

} // namespace test_supplier_order_draft

using test_supplier_order_draft::SupplierOrderDraftTest;
// Supplies the main() for the class; the .moc include after it is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(SupplierOrderDraftTest)
#include "test_supplier_order_draft.moc"
