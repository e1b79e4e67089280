/*
 * Drives the stock-in and write-off page against a fake server and checks the requests it sends,
 * the snackbar words, the route stack and the text on screen. The non-window tests build a
 * TestContext, select a retail point and set canned replies as they need them, then call a
 * StockOpScreenState directly. There, picker, scanner and dialog are played by the test, which
 * pops their routes with an answer. The window tests load the QML page and reach the same state
 * class through its screenState property. Replies have to be in place before the call that asks
 * for them, and init() is awaited before a save.
 */
#include "../support/shell_window.h"
#include "backoffice/pos_session_controller.h"
#include "catalogue/local_catalogue.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/settings.h"
#include "core/snackbar.h"
#include "data/db/app_database.h"
#include "features/stockops/stock_op_screen_state.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

const QUrl kOprixod(QStringLiteral("qrc:/qt/qml/Dorvexa/StockOps/OprixodScreen.qml"));
const QUrl kHistory(QStringLiteral("qrc:/qt/qml/Dorvexa/Documents/DocHistoryScreen.qml"));

// Malformed JSON, or JSON whose top level is not an object, gives an empty object here and no
// error, so a typo in a literal shows up only as a failed comparison later.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The point "P" with warehouse `warehouse` selected; its local catalogue
// holds "Oq non" (p1, barcode 4780001) and "Guruch" (p2, in kg).
void selectPoint(TestContext &t, const QString &warehouse)
{
    // Registered ahead of selectPoint() below, so that a shift lookup made during the selection
    // finds an answer: 404, no shift.
    t.server.on("GET", "/api/retail-shifts", FakeReply::json(404, QJsonObject{{"error", "Smena yo'q"}}));
    ProductsCompanion bread = ProductsCompanion::insert("p1", "P", "Oq non");
    bread.barcode = QString("4780001");
    ProductsCompanion rice = ProductsCompanion::insert("p2", "P", "Guruch");
    rice.unit = QString("kg");
    // The point and its products are stored before the point is selected. The products carry the
    // same point id "P", which ties them to it for barcode lookups.
    await(t->get<AppDatabase>().upsertPoints({RetailPointsCompanion::insert("P", "Chilonzor", warehouse)}));
    await(t->get<AppDatabase>().replaceProducts("P", {bread, rice}));
    await(t->get<PosSessionController>().selectPoint(
        RetailPoint{"P", "Chilonzor", warehouse, {}, {}, {}, {}, {}}));
}

// Answers the warehouse list with the ids in the order given, wrapped in "data". That order
// decides the index a test expects: with {"w1", "w2"}, "w2" sits at index 1.
void serveWarehouses(TestContext &t, const QStringList &ids)
{
    QJsonArray list;
    for (const QString &id : ids)
        list.append(QJsonObject{{"id", id}, {"name", "Ombor " + id}});
    t.server.on("GET", "/api/warehouses", FakeReply::json(QJsonObject{{"data", list}}));
}

// Built in memory and not read from the catalogue, so a test can add a line without a database
// lookup. The point id matches the one selectPoint() stores; fields not set here keep their
// defaults.
Product product(const QString &id, const QString &name, const QString &unit = "dona")
{
    Product p;
    p.id = id;
    p.pointId = "P";
    p.name = name;
    p.unit = unit;
    return p;
}

// Picks `p` through the product picker, whose title is checked.
void pick(TestContext &t, StockOpScreenState &s, const Product &p, const QString &title)
{
    // Not awaited yet: the task stays pending until the picker route is popped with a product.
    // Awaiting it here would wait for an answer that only the lines below give.
    auto picking = s.pickAndAdd();
    QTRY_COMPARE(t->get<Navigator>().routes().last().url, localcat::productPickerScreen());
    QCOMPARE(t->get<Navigator>().routes().last().properties.value("title").toString(), title);
    // The popped value is what the picker would return. The await after it lets the state add the
    // line before the caller looks at lineRows().
    t->get<Navigator>().pop(QVariant::fromValue(p));
    await(std::move(picking));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads its columns with QFETCH or QTEST.
class StockOpScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both documents: the body sent, the answer's words, and the page
    // closing only on success, without the leave question.
    void saving_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closed");
        QTest::newRow("stock-in numbered") << "RECEIPT" << 201 << R"({"data":{"number":12}})"
                                           << "Kirim qilindi #12 — qoldiq oshdi" << true;
        // A success without a number still counts as saved: the words keep a bare "#" and the page
        // closes. Status 200 is taken like 201.
        QTest::newRow("stock-in without number") << "RECEIPT" << 200 << R"({"data":{}})"
                                                 << "Kirim qilindi # — qoldiq oshdi" << true;
        // For 403 the page uses its own words, and the server's "Taqiqlangan" is not shown. The
        // 500 row below does the same with its "x".
        QTest::newRow("stock-in refused") << "RECEIPT" << 403 << R"({"error":"Taqiqlangan"})"
                                          << "Ruxsat yo'q" << false;
        QTest::newRow("stock-in server fault") << "RECEIPT" << 500 << R"({"error":"x"})"
                                               << "Server xatosi — keyinroq urinib ko'ring" << false;
        QTest::newRow("write-off numbered") << "WRITEOFF" << 201 << R"({"data":{"number":12}})"
                                            << "Hisobdan chiqarildi #12 — qoldiq kamaydi" << true;
        // An answer with no error text falls back to a sentence that depends on the kind of
        // document.
        QTest::newRow("write-off bare refusal") << "WRITEOFF" << 409 << R"({})"
                                                << "Hisobdan chiqarib bo'lmadi" << false;
        // Here the server's own error text reaches the user unchanged, in contrast to 403 and 500.
        QTest::newRow("write-off server's error")
            << "WRITEOFF" << 400 << R"({"error":"Omborda yetarli emas"})"
            << "Omborda yetarli emas" << false;
    }
    void saving()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, reply);
        TestContext t;
        selectPoint(t, "w1");
        serveWarehouses(t, {"w1"});
        // Sent as raw text with a JSON content type, so the row's body goes out exactly as written
        // in the table.
        t.server.on("POST", "/api/stock-ops", FakeReply::text(status, reply.toUtf8(), "application/json"));
        auto &nav = t->get<Navigator>();
        // Puts the page on the stack at depth 2, so that closing it can be seen as a drop to 1.
        // Only the route is needed; the state below is driven without any QML.
        auto page = nav.push(kOprixod);
        StockOpScreenState s(t.ctx());
        s.setKind(kind);
        await(s.init());
        const bool writeoff = kind == "WRITEOFF";
        const QString pickerTitle = writeoff ? "Mahsulot — hisobdan chiqarish" : "Mahsulot — kirim qilish";
        // Created before the first line is added, so that the signals of the three additions are
        // counted.
        QSignalSpy focus(&s, &StockOpScreenState::focusLine);
        pick(t, s, product("p1", "Oq non"), pickerTitle);
        pick(t, s, product("p1", "Oq non"), pickerTitle); // again: a further line
        s.addLine(product("p2", "Guruch", "kg"));
        QCOMPARE(s.lineRows().size(), 3);
        QCOMPARE(focus.count(), 3);
        // The first argument of focusLine is the row index: the third line added is row 2.
        QCOMPARE(focus.last().at(0).toInt(), 2);
        QCOMPARE(s.lineRows().at(2).qtyLabel, "Miqdor (kg)");
        QCOMPARE(s.lineRows().at(2).qtyText, "1");
        QCOMPARE(s.lineRows().at(2).costText, "0");
        // A decimal comma is accepted: "2,5" goes out as 2.5, while the row keeps the text as
        // typed.
        s.setQuantity(0, "2,5");
        s.setCost(0, "1000");
        s.setCost(1, "");      // sent as 0
        s.setQuantity(2, "0"); // counted in the total, not sent
        s.setCost(2, "700");
        // 2.5 × 1000 + 1 × 0 + 0 × 700 = 2500, shown with a no-break space between the thousands.
        QCOMPARE(s.totalText(), QString("2\u00A0500 so'm"));
        s.setComment("   ");
        await(s.saveTask());

        // The whole body is compared, so an extra key fails too. The line with quantity 0 is left
        // out, the two "p1" lines stay separate, and the comment made only of spaces adds no key.
        QJsonObject expected = obj(R"({"warehouseId":"w1","items":[
            {"productId":"p1","quantity":2.5,"price":1000},{"productId":"p1","quantity":1,"price":0}]})");
        expected.insert("type", kind);
        const RecordedRequest sent = t.server.requestsTo("POST", "/api/stock-ops").last();
        QCOMPARE(sent.json.toObject(), expected);
        QVERIFY(sent.hasHeader("Idempotency-Key"));
        QTEST(lastSnack(t->get<Snackbar>()), "message");
        QFETCH(bool, closed);
        // A successful save pops the page, leaving depth 1. A leave question would have put a
        // dialog on top instead, and a refused save leaves the page at depth 2.
        QCOMPARE(nav.depth(), closed ? 1 : 2); // no question on the way out
        QVERIFY(!s.saving());
        // After a success nothing is left to lose, so leaving is free. After a failure the lines
        // stay with their typed text, and the user can try the save again.
        if (closed) {
            QVERIFY(s.tryLeave());
        } else {
            QCOMPARE(s.lineRows().size(), 3);
            QCOMPARE(s.lineRows().at(0).qtyText, "2,5");
            QVERIFY(s.hasUnsaved());
        }
    }

    // The answer to the save is lost after the server read it: one document
    // is recorded and the page says it was saved.
    void lostAnswerSavesOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("stock-in") << "RECEIPT"
                                  << "Kirim qilindi #12 — qoldiq oshdi";
        QTest::newRow("write-off") << "WRITEOFF"
                                   << "Hisobdan chiqarildi #12 — qoldiq kamaydi";
    }
    void lostAnswerSavesOnce()
    {
        QFETCH(QString, kind);
        TestContext t;
        selectPoint(t, "w1");
        serveWarehouses(t, {"w1"});
        t.server.honourKeys = true;
        t.server.on("POST", "/api/stock-ops", FakeReply::json(201, obj(R"({"data":{"number":12}})")));
        // The request is read and the answer then dropped, so the client cannot tell whether the
        // document was recorded.
        t.server.dropAfterRead("POST", "/api/stock-ops");
        auto page = t->get<Navigator>().push(kOprixod);
        StockOpScreenState s(t.ctx());
        s.setKind(kind);
        await(s.init());
        s.addLine(product("p1", "Oq non"));
        await(s.saveTask());
        QTEST(lastSnack(t->get<Snackbar>()), "message");
        // Two requests arrive but one is handled: a single saveTask() sends again after the lost
        // answer, and the repeat does not record a second document. The words still carry number
        // 12.
        QCOMPARE(t.server.handled("POST", "/api/stock-ops"), 1);
        QCOMPARE(t.server.count("POST", "/api/stock-ops"), 2);
    }

    // A figure that is no number stops the save and marks its field, until
    // it reads as a number again; blanks and zero quantities are no fault.
    void mistypedFigures_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<bool>("qtyMarked");
        QTest::addColumn<bool>("costMarked");
        QTest::addColumn<QString>("message");
        QTest::newRow("cost with a letter") << "1"
                                            << "1o00" << false << true << "Miqdor yoki tannarx noto'g'ri";
        QTest::newRow("quantity with a unit") << "2,5kg"
                                              << "1000" << true << false << "Miqdor yoki tannarx noto'g'ri";
        QTest::newRow("both") << "abc"
                              << "-" << true << true << "Miqdor yoki tannarx noto'g'ri";
        // A zero quantity does not excuse a bad cost. The figures are checked even on a line that
        // would not be sent.
        QTest::newRow("quantity zero") << "0"
                                       << "x" << false << true << "Miqdor yoki tannarx noto'g'ri";
        // Blank reads as zero, so nothing is marked. The line is then dropped, no items remain,
        // and the message asks for a product instead.
        QTest::newRow("blank quantity") << ""
                                        << "5" << false << false << "Kamida bitta mahsulot qo'shing";
        QTest::newRow("zero quantity") << "0"
                                       << "5" << false << false << "Kamida bitta mahsulot qo'shing";
    }
    void mistypedFigures()
    {
        TestContext t;
        selectPoint(t, "w1");
        serveWarehouses(t, {"w1"});
        t.server.on("POST", "/api/stock-ops", FakeReply::json(201, obj(R"({"data":{"number":3}})")));
        // No kind is set, so this runs as a stock-in, as the "Kirim qilindi" words at the end
        // show.
        StockOpScreenState s(t.ctx());
        await(s.init());
        s.addLine(product("p1", "Oq non"));
        QFETCH(QString, qty);
        QFETCH(QString, cost);
        s.setQuantity(0, qty);
        s.setCost(0, cost);
        // Created after addLine(), whose own focusLine signal would otherwise be counted along
        // with the one from the save.
        QSignalSpy focus(&s, &StockOpScreenState::focusLine);
        await(s.saveTask());
        QTEST(lastSnack(t->get<Snackbar>()), "message");
        QTEST(s.lineRows().at(0).qtyMarked, "qtyMarked");
        QTEST(s.lineRows().at(0).costMarked, "costMarked");
        // A mistyped figure or an empty item list stops the save before anything reaches the
        // server.
        QCOMPARE(t.server.count("POST", "/api/stock-ops"), 0);
        QFETCH(bool, qtyMarked);
        QFETCH(bool, costMarked);
        if (qtyMarked || costMarked) {
            QCOMPARE(focus.count(), 1);
            // The second argument is false for the quantity and true for the cost. With both wrong
            // it is false, because the quantity comes first.
            QCOMPARE(focus.at(0).at(1).toBool(), !qtyMarked); // the first wrong field
        }
        // The marks follow the text: correcting the figures clears them at once, before another
        // save. "1500,5" is then sent as 1500.5.
        s.setQuantity(0, "3");
        s.setCost(0, "1500,5");
        QVERIFY(!s.lineRows().at(0).qtyMarked);
        QVERIFY(!s.lineRows().at(0).costMarked);
        await(s.saveTask());
        QCOMPARE(
            t.server.requestsTo("POST", "/api/stock-ops").last().json.toObject().value("items").toArray(),
            QJsonDocument::fromJson(R"([{"productId":"p1","quantity":3,"price":1500.5}])").array());
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Kirim qilindi #3 — qoldiq oshdi");
    }

    // The warehouse: the default one when listed, else the point's even
    // when unlisted, else the first; none blocks the save.
    void warehouseChoice_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("pointWarehouse"); // empty: no point
        QTest::addColumn<bool>("listOk");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("index");
        QTest::newRow("default listed") << "w2"
                                        << "w1" << true << "w2" << 1;
        QTest::newRow("default gone, point's") << "wX"
                                               << "w1" << true << "w1" << 0;
        QTest::newRow("no point, the first") << ""
                                             << "" << true << "w1" << 0;
        // With no list loaded, the default "w2" cannot be confirmed, so the point's "w9" is used.
        // It has no place in the empty list, hence index -1.
        QTest::newRow("none loaded, point's") << "w2"
                                              << "w9" << false << "w9" << -1;
        QTest::newRow("none loaded, no point") << ""
                                               << "" << false << "" << -1;
    }
    void warehouseChoice()
    {
        TestContext t;
        QFETCH(QString, preferred);
        // An empty value leaves the setting unwritten, the case of a user with no default. The
        // setting, like the point, is in place before init() chooses.
        if (!preferred.isEmpty())
            await(t->get<SettingsController>().setDefaultWarehouse(preferred, "Nomi"));
        QFETCH(QString, pointWarehouse);
        if (!pointWarehouse.isEmpty())
            selectPoint(t, pointWarehouse);
        QFETCH(bool, listOk);
        if (listOk)
            serveWarehouses(t, {"w1", "w2"});
        else
            t.server.on("GET", "/api/warehouses", FakeReply::json(500, QJsonObject{}));
        t.server.on("POST", "/api/stock-ops", FakeReply::json(201, obj(R"({"data":{"number":1}})")));
        StockOpScreenState s(t.ctx());
        // The state counts as loading from construction, before init() has started.
        QVERIFY(s.loading());
        await(s.init());
        QVERIFY(!s.loading());
        QTEST(s.warehouseId(), "chosen");
        QTEST(s.warehouseIndex(), "index");
        QCOMPARE(s.warehouseList().size(), listOk ? 2 : 0);
        s.addLine(product("p1", "Oq non"));
        await(s.saveTask());
        QFETCH(QString, chosen);
        // With neither a point nor a list there is nothing to choose, so the save stops and asks
        // for a warehouse. In the other rows the chosen id has to reach the request, also when the
        // list failed to load.
        if (chosen.isEmpty()) {
            QCOMPARE(lastSnack(t->get<Snackbar>()), "Omborni tanlang");
            QCOMPARE(t.server.count("POST", "/api/stock-ops"), 0);
        } else {
            QCOMPARE(t.server.requestsTo("POST", "/api/stock-ops")
                         .last()
                         .json.toObject()
                         .value("warehouseId")
                         .toString(),
                     chosen);
        }
    }

    // Leaving asks only while lines exist; scanning; the history, also
    // while the warehouses load, reads its own type.
    void leavingScanningHistory()
    {
        TestContext t;
        selectPoint(t, "w1");
        FakeReply slow = FakeReply::json(QJsonObject{{"data", QJsonArray{}}});
        // The delay keeps init() pending while the history is opened below.
        slow.delayMs = 300;
        t.server.on("GET", "/api/warehouses", slow);
        t.server.on("GET", "/api/stock-ops", FakeReply::json(obj(R"({"data":[
            {"number":4,"date":"2026-03-05T09:07:09Z","warehouse":{"name":"Asosiy"},
             "_count":{"items":2},"total":2500}]})")));
        auto &nav = t->get<Navigator>();
        auto page = nav.push(kOprixod);
        StockOpScreenState s(t.ctx());
        s.setKind("WRITEOFF");
        // Held without awaiting, so that the checks up to nav.pop() run while the warehouses are
        // still on their way.
        auto starting = s.init();
        QVERIFY(s.loading());
        s.openHistory();
        QCOMPARE(nav.routes().last().url, kHistory);
        QVariantMap props = nav.routes().last().properties;
        QCOMPARE(props.value("title").toString(), "Hisobdan chiqarish tarixi");
        QCOMPARE(props.value("showTotal").toBool(), true);
        QCOMPARE(props.value("loader").toString(), "WRITEOFF");
        nav.pop();
        await(std::move(starting));

        s.setComment("Buzilgan");
        QVERIFY(s.tryLeave()); // a comment alone leaves freely

        // The scan is started, the scanner route is answered with a code, and only then is the
        // task awaited. An unknown code gives a message naming it and adds no line.
        auto miss = s.scanAndAdd();
        QVERIFY(answer(t, localcat::scannerScreen(), "123"));
        await(std::move(miss));
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Shtrix-kod topilmadi: 123");
        QVERIFY(s.lineRows().isEmpty());
        auto hit = s.scanAndAdd();
        // This barcode belongs to "p1" in the catalogue that selectPoint() filled, so the name on
        // the new line comes from there.
        QVERIFY(answer(t, localcat::scannerScreen(), "4780001"));
        await(std::move(hit));
        QCOMPARE(s.lineRows().size(), 1);
        QCOMPARE(s.lineRows().at(0).name, "Oq non");

        // With a line present tryLeave() returns false straight away and puts the question on top.
        // The answer to that dialog decides whether the page closes.
        QVERIFY(!s.tryLeave());
        QCOMPARE(nav.routes().last().properties.value("title").toString(), "Chiqib ketilsinmi?");
        QCOMPARE(nav.routes().last().properties.value("text").toString(),
                 "Kiritilgan ma'lumotlar saqlanmaydi.");
        QCOMPARE(nav.routes().last().properties.value("confirmText").toString(), "Chiqish");
        QCOMPARE(nav.routes().last().properties.value("cancelText").toString(), "Bekor");
        // Refusing removes only the dialog: the depth returns to 2 and the line is kept.
        nav.pop(false); // "Bekor"
        QVERIFY(eventsDrained());
        QCOMPARE(nav.depth(), 2);
        QCOMPARE(s.lineRows().size(), 1);
        s.removeLine(0);
        QVERIFY(s.tryLeave()); // no lines left
        s.addLine(product("p2", "Guruch", "kg"));
        QVERIFY(!s.tryLeave());
        // Confirming closes the dialog and then the page beneath it, from depth 3 down to 1. The
        // second step comes a little later, so the depth is polled.
        QVERIFY(answer(t, Routes::url(Routes::ConfirmDialog), true));
        QTRY_COMPARE(nav.depth(), 1);

        // The history the button opens reads the stock-ins with their totals.
        StockOpScreenState receipt(t.ctx());
        receipt.openHistory();
        props = nav.routes().last().properties;
        QCOMPARE(props.value("title").toString(), "Kirim qilish tarixi");
        nav.pop();
        QmlHarness qml;
        // The screen is built from the title and loader that openHistory() passed, which ties the
        // request below to the button's own properties. Opening the history earlier only pushed
        // routes, so the single GET comes from this screen.
        const QString source = "import Dorvexa.Documents\nDocHistoryScreen { title: \"" +
                               props.value("title").toString() + "\"; loader: \"" +
                               props.value("loader").toString() + "\"; showTotal: true }";
        QQuickItem *history = qml.load(source.toUtf8());
        QVERIFY(history);
        QTRY_COMPARE(t.server.count("GET", "/api/stock-ops"), 1);
        QCOMPARE(t.server.requestsTo("GET", "/api/stock-ops").last().queryValue("type"), "RECEIPT");
    }

    // In a window: the empty text, the new line's "1" focused and selected,
    // the total following the typing, the Escape question.
    void inTheWindow()
    {
        TestContext t;
        selectPoint(t, "w1");
        serveWarehouses(t, {"w1", "w2"});
        // Created before the harness, so that warnings raised while the page loads are collected
        // too.
        QmlWarnings warnings;
        QmlHarness qml;
        QString error;
        auto window = qml.show(R"(
            import QtQuick
            import QtQuick.Controls
            import Dorvexa.StockOps
            ApplicationWindow {
                width: 900; height: 700
                OprixodScreen { anchors.fill: parent }
            })",
                               &error);
        QVERIFY2(window, qPrintable(error));
        auto *page = findItem(window.get(), "oprixodScreen");
        QVERIFY(page);
        // The page makes its own state object. The test works on that one, so what it adds shows
        // up in the window.
        auto *s = page->property("screenState").value<StockOpScreenState *>();
        QTRY_VERIFY(!s->loading());
        QQuickItem *noLines = findItem(window.get(), "noLines");
        QVERIFY(noLines->isVisible());
        QCOMPARE(findItem(window.get(), "saveButton")->property("text").toString(), "Kirim qilish");
        s->addLine(product("p1", "Oq non"));
        QTRY_VERIFY(findItem(window.get(), "stockOpLine_0"));
        QQuickItem *qty = findItem(findItem(window.get(), "stockOpLine_0"), "lineQty");
        QTRY_VERIFY(qty->hasActiveFocus());
        // The starting "1" has to be selected for typing to replace it. Typing "3" beside it would
        // give 13 or 31 and a different total.
        QTRY_COMPARE(qty->property("input").value<QQuickItem *>()->property("selectedText").toString(), "1");
        QVERIFY(!noLines->isVisible());
        QmlHarness::typeText(window.get(), "3");
        QQuickItem *cost = findItem(findItem(window.get(), "stockOpLine_0"), "lineCost");
        cost->forceActiveFocus();
        QVERIFY(eventsDrained());
        // The cost starts as "0"; Backspace clears it before the new digits go in.
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        QmlHarness::typeText(window.get(), "1250");
        // 3 × 1250 = 3750, with the same no-break space between the thousands. It is polled
        // because the label follows the typing through bindings.
        QTRY_COMPARE(findItem(window.get(), "totalText")->property("text").toString(),
                     QString("3\u00A0750 so'm"));
        QVERIFY2(warnings.messages.isEmpty(), qPrintable(warnings.messages.join('\n')));
    }

    // Pictures of a write-off with two lines, one mistyped, in light and
    // dark: DORVEXA_SCREENSHOTS=<folder>.
    void screenshots()
    {
        // Skipped unless a folder is given, so an ordinary run writes no pictures.
        if (screenshotFolder().isEmpty())
            QSKIP("DORVEXA_SCREENSHOTS not set");
        TestContext t;
        selectPoint(t, "w1");
        serveWarehouses(t, {"w1", "w2"});
        QmlHarness qml;
        screenshotsInBothThemes(qml, "import Dorvexa.StockOps", "WriteoffScreen { anchors.fill: parent }",
                                "writeoff", [](QQuickWindow *window) {
                                    auto *page = findItem(window, "writeoffScreen");
                                    QVERIFY(page);
                                    auto *s = page->property("screenState").value<StockOpScreenState *>();
                                    QTRY_VERIFY(!s->loading());
                                    s->addLine(product("p1", "Oq non"));
                                    s->addLine(product("p2", "Guruch", "kg"));
                                    s->setQuantity(0, "2");
                                    s->setCost(0, "4500");
                                    // A letter "o" instead of a zero. The save below stops at this
                                    // figure and marks the field, which is the state wanted in the
                                    // picture.
                                    s->setCost(1, "1o00");
                                    s->save();
                                    // save() is not awaited, so the mark is polled for before the
                                    // picture is taken.
                                    QTRY_VERIFY(s->lineRows().at(1).costMarked);
                                });
    }
};

// Supplies main() for this test program. The .moc include after it is needed because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_MAIN(StockOpScreensTest)
#include "test_stock_op_screens.moc"
