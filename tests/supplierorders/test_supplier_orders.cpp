/*
 * Exercises the supplier orders list and what starts from it: opening an order's sheet, receiving,
 * sending, the automatic run and a new order through its draft. serveOrder() or a canned reply
 * sets up the fake server, the screen state loads, and its tasks are started without being
 * awaited, because they stop at a sheet or dialog. The test reads that route's properties, pops it
 * with the user's answer and only then awaits the task. Snacks, recorded requests and their keys
 * show what came of it. Some tests load the QML as well, to check that it shows what the state
 * says.
 */
#include "backoffice/records/customer.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/supplierorders/supplier_order_draft_screen_state.h"
#include "features/supplierorders/supplier_orders_screen_state.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlProperty>
#include <QtTest>

namespace test_supplier_orders {
namespace {

// The sheet is told from other routes by this address, which has to be the one openDetailTask
// pushes.
const QUrl kSheet(QStringLiteral("qrc:/qt/qml/Dorvexa/SupplierOrders/SupplierOrderSheet.qml"));

// Text that does not parse gives an empty object without an error, so a slip in a literal shows up
// only as a failed check later on.
QJsonObject obj(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Sends the body exactly as written, so a test can also answer with JSON of the wrong shape;
// FakeReply::json is used where the value is built in code.
FakeReply reply(int status, const QString &body)
{
    return FakeReply::text(status, body.toUtf8(), "application/json");
}

// One order "o1" of the supplier "Baraka" with the status given (none: absent).
void serveOrder(TestContext &t, const QString &status)
{
    // The total ends in .5 to show how amounts are rounded, and the date is in UTC so that its
    // conversion to local time is tested too.
    QJsonObject order = obj(R"({"id":"o1","number":7,"counterparty":{"name":"Baraka"},
        "date":"2026-03-05T09:07:09Z","_count":{"items":2},"total":1234567.5})");
    // An empty status leaves the key out altogether, which is how the "none" row tests an order
    // without one.
    if (!status.isEmpty())
        order.insert("status", status);
    t.server.on("GET", "/api/supplier-orders", FakeReply::json(QJsonObject{{"data", QJsonArray{order}}}));
    // A copy, so the items added here do not appear in the list's answer. The first item has no
    // total and must be worked out as 2.5 × 100; the second sends 45, which differs from 1 × 40,
    // so a test can tell which of the two is used.
    QJsonObject detail = order;
    detail.insert("items", QJsonDocument::fromJson(R"([{"name":"Un","quantity":2.5,"price":100},
        {"quantity":1,"price":40,"total":45}])")
                               .array());
    t.server.on("GET", "/api/supplier-orders/o1", FakeReply::json(QJsonObject{{"data", detail}}));
}

// Converts with the time zone of the machine running the test, as the screen does, so the expected
// text holds wherever the test runs.
QString localTime(const char *iso)
{
    return QDateTime::fromString(iso, Qt::ISODate).toLocalTime().toString("dd.MM.yyyy HH:mm:ss");
}

// A draft for "s1": two lines, warehouse "w1" unless `warehouse` is false.
QJsonObject draft(bool telegram, bool warehouse = true)
{
    // p2 has no name, quantity or price, which lets the draft tests check the values shown in
    // their place.
    QJsonObject d = obj(R"({"supplier":{"id":"s1","name":"Baraka"},"items":[
        {"productId":"p1","name":"Un","available":4,"minStock":10.25,"quantity":2.5,"price":333.5},
        {"productId":"p2","available":0,"minStock":3}]})");
    // The supplier read here is a copy; without the second insert the flag would never reach the
    // draft.
    QJsonObject supplier = d.value("supplier").toObject();
    supplier.insert("hasTelegram", telegram);
    d.insert("supplier", supplier);
    // Leaving the warehouse out is what makes a save stop with "Ombor topilmadi" in
    // draftRefusals().
    if (warehouse)
        d.insert("warehouse", QJsonObject{{"id", "w1"}, {"name", "Asosiy"}});
    return d;
}

} // namespace

// A new TestContext in each slot keeps the recorded requests and snacks to one data row, which the
// exact counts below depend on.
class SupplierOrdersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The status decides the row's label and colour, and whether the sheet
    // offers sending and receiving or only the chip.
    void statuses_data()
    {
        // "open" tells whether the order can still be acted on: true expects the sheet's two
        // buttons, false the status chip in their place.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<bool>("open");
        QTest::newRow("draft") << "DRAFT"
                               << "Yangi"
                               << "warning" << true;
        // An order without a status is treated like a draft: same label, same tone, still open.
        QTest::newRow("none") << ""
                              << "Yangi"
                              << "warning" << true;
        QTest::newRow("shipped") << "SHIPPED"
                                 << "Qabul qilingan"
                                 << "success" << false;
        QTest::newRow("cancelled") << "CANCELLED"
                                   << "Bekor qilingan"
                                   << "muted" << false;
    }
    void statuses()
    {
        QFETCH(QString, status);
        TestContext t;
        serveOrder(t, status);
        SupplierOrdersScreenState s(t.ctx());
        await(s.load());
        QCOMPARE(s.status(), "ready");
        const SupplierOrderRow row = s.records().items().at(0);
        QCOMPARE(row.number, "7");
        QCOMPARE(row.title, "Baraka");
        // The "2" comes from the "_count" of the list's answer, as the items themselves are sent
        // only with the detail.
        QCOMPARE(row.subtitle, localTime("2026-03-05T09:07:09Z") + " · 2 ta mahsulot");
        // 1234567.5 is rounded up to 1 234 568 and grouped with no-break spaces.
        QCOMPARE(row.amount, QString("1\u00A0234\u00A0568 so'm"));
        QTEST(row.statusLabel, "label");
        QTEST(row.statusTone, "tone");

        // Started but not awaited: the task reads the detail, pushes the sheet and then waits for
        // the pop further down.
        auto opening = s.openDetailTask(0);
        auto &nav = t->get<Navigator>();
        QTRY_COMPARE(nav.routes().last().url, kSheet);
        // A copy, so it can still be used for the sheet in a window after the route has been
        // popped.
        const QVariantMap sheet = nav.routes().last().properties;
        QCOMPARE(sheet.value("title").toString(), "Buyurtma #7");
        QFETCH(QString, label);
        QCOMPARE(sheet.value("subtitle").toString(), "Baraka · " + label);
        QTEST(sheet.value("isOpen").toBool(), "open");
        QCOMPARE(sheet.value("totalText").toString(), QString("Jami: 1\u00A0234\u00A0568 so'm"));
        const QVariantList lines = sheet.value("lines").toList();
        QCOMPARE(lines.size(), 2);
        // The quantity is rounded for display only: the row reads 3 × 100, while its total of 250
        // comes from the unrounded 2.5.
        QCOMPARE(lines.at(0).toMap().value("subtitle").toString(), "3 × 100 so'm"); // 2.5 shown whole
        QCOMPARE(lines.at(0).toMap().value("total").toString(), "250 so'm");        // quantity × price
        QCOMPARE(lines.at(1).toMap().value("name").toString(), "—");
        // The total sent with the line wins over quantity × price, which would be 40.
        QCOMPARE(lines.at(1).toMap().value("total").toString(), "45 so'm");
        nav.pop(); // dismissed: nothing follows
        await(std::move(opening));
        QVERIFY(eventsDrained());
        QCOMPARE(nav.depth(), 1);
        // The two requests are the list and the detail, so closing the sheet sent nothing.
        QCOMPARE(t.server.requests.size(), 2);

        // The sheet in a window: the actions of an open order, else the chip.
        QmlWarnings warnings;
        // Made after the warnings collector, so that messages from loading the QML are caught as
        // well.
        QmlHarness qml;
        QQuickItem *item =
            qml.load("import Dorvexa.SupplierOrders\nSupplierOrderSheet { width: 600; height: 500 }");
        QVERIFY(item);
        // Gives a standalone sheet the same properties the navigator received, so what the state
        // produces is checked against what the sheet shows.
        for (auto it = sheet.begin(); it != sheet.end(); ++it)
            item->setProperty(it.key().toUtf8(), it.value());
        QFETCH(bool, open);
        // Buttons and chip exclude each other: an open order shows both buttons and no chip, a
        // closed one the chip alone.
        QCOMPARE(findItem(item, "receiveButton")->isVisible(), open);
        QCOMPARE(findItem(item, "sendButton")->isVisible(), open);
        QCOMPARE(findItem(item, "statusChip")->isVisible(), !open);
        QVERIFY2(warnings.messages.isEmpty(), qPrintable(warnings.messages.join('\n')));
    }

    // Servers that keep amounts as decimals send them as text: the list and
    // the detail read them as the numbers they are.
    void figuresAsDecimalTexts()
    {
        TestContext t;
        // The count and the total are strings here. "12500.00" has to come out as 12 500, neither
        // as 0 nor as a failed read.
        const QJsonObject order = obj(R"({"id":"o1","number":7,"counterparty":{"name":"Baraka"},
            "_count":{"items":"1"},"total":"12500.00"})");
        t.server.on("GET", "/api/supplier-orders", FakeReply::json(QJsonObject{{"data", QJsonArray{order}}}));
        QJsonObject detail = order;
        // The line sends no total, so its texts must be turned into numbers before multiplying: 2
        // × 6250.00 = 12 500.
        detail.insert("items",
                      QJsonDocument::fromJson(R"([{"name":"Un","quantity":"2","price":"6250.00"}])").array());
        t.server.on("GET", "/api/supplier-orders/o1", FakeReply::json(QJsonObject{{"data", detail}}));
        SupplierOrdersScreenState s(t.ctx());
        await(s.load());
        QCOMPARE(s.status(), "ready");
        QCOMPARE(s.records().items().at(0).amount, QString("12\u00A0500 so'm"));
        auto opening = s.openDetailTask(0);
        auto &nav = t->get<Navigator>();
        QTRY_COMPARE(nav.routes().last().url, kSheet);
        const QVariantMap sheet = nav.routes().last().properties;
        QCOMPARE(sheet.value("totalText").toString(), QString("Jami: 12\u00A0500 so'm"));
        const QVariantList lines = sheet.value("lines").toList();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).toMap().value("total").toString(), QString("12\u00A0500 so'm"));
        // The sheet has to be closed before the await below, since the task ends only when its
        // route does.
        nav.pop();
        await(std::move(opening));
    }

    // A list that did not come is an error with "Qayta urinish", never an
    // empty list; a refusal that carries a list still shows it.
    void listReads_data()
    {
        // "status" is the state's own word for the outcome, and "rows" shows that a failed read
        // leaves no rows behind.
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << reply(200, R"({"data":[]})") << "empty" << 0;
        QTest::newRow("server fault") << reply(500, R"({"error":"x"})") << "failed" << 0;
        QTest::newRow("no data") << reply(200, R"({})") << "failed" << 0;
        // "data" is there but is an object, which must count as a failure and not as a list of one
        // order.
        QTest::newRow("not a list") << reply(200, R"({"data":{"id":"o1"}})") << "failed" << 0;
        // An order without an id fails the whole read. In the same way the last row below has one
        // good order and one bad, and expects no rows at all.
        QTest::newRow("order without id") << reply(200, R"({"data":[{"number":1}]})") << "failed" << 0;
        // The refusal still counts as read because its body holds a usable list: the state is
        // "ready" with one row, despite the 403.
        QTest::newRow("refusal with a list") << reply(403, R"({"data":[{"id":"o1"}]})") << "ready" << 1;
        // A figure that is no number is a malformed answer, never a total of 0.
        QTest::newRow("a total that is no number")
            << reply(200, R"({"data":[{"id":"o1","total":1000},{"id":"o2","total":"besh ming"}]})")
            << "failed" << 0;
    }
    void listReads()
    {
        QFETCH(FakeReply, answer);
        TestContext t;
        t.server.on("GET", "/api/supplier-orders", answer);
        SupplierOrdersScreenState s(t.ctx());
        await(s.load());
        QTEST(s.status(), "status");
        // QTEST needs both sides to be of the same type; the column is an int and size() is not,
        // hence the cast.
        QTEST(int(s.records().items().size()), "rows");
        QVERIFY(!s.busy());
        if (s.status() == "ready") {
            // The only order that gets here has nothing but an id, so title and status must both
            // come from the defaults.
            QCOMPARE(s.records().items().at(0).title, "—");
            QCOMPARE(s.records().items().at(0).statusLabel, "Yangi");
        }
    }

    // Receiving, sending and the automatic run: what is asked, what is
    // sent, the words shown, and whether the list is read again.
    void actions_data()
    {
        // "action" is also the value the sheet is closed with, except for "auto", which does not
        // go through the sheet. "reloads" says whether the list is requested a second time.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<FakeReply>("serverReply");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<bool>("reloads");
        QTest::newRow("receive") << "receive" << true << reply(201, R"({"data":{"number":31}})")
                                 << "Kirim #31 yaratildi — qoldiq oshdi" << true;
        // A missing number does not make a failure of a receipt that went through: the words keep
        // a bare "#" and the list is still read again.
        QTest::newRow("receive, no number") << "receive" << true << reply(200, R"({"data":{}})")
                                            << "Kirim # yaratildi — qoldiq oshdi" << true;
        QTest::newRow("receive refused")
            << "receive" << true << reply(400, R"({"error":"Yopilgan"})") << "Yopilgan" << false;
        QTest::newRow("receive bare refusal")
            << "receive" << true << reply(400, R"({})") << "Kirim qilinmadi" << false;
        // The answer is there, but must not be asked for: declining sends nothing, shows no snack
        // and leaves the list as it is.
        QTest::newRow("receive declined")
            << "receive" << false << reply(201, R"({"data":{"number":31}})") << "" << false;
        QTest::newRow("send") << "send" << true << reply(200, R"({"data":{"sent":true}})")
                              << "Barakaga Telegram orqali yuborildi" << false;
        // The status alone does not decide; a 200 with "sent": false is reported as not sent.
        QTest::newRow("send not sent")
            << "send" << true << reply(200, R"({"data":{"sent":false}})") << "Yuborilmadi" << false;
        QTest::newRow("send refused")
            << "send" << true << reply(400, "{\"error\":\"Telegram yo'q\"}") << "Telegram yo'q" << false;
        QTest::newRow("send server fault")
            << "send" << true << reply(502, R"({})") << "Server xatosi — keyinroq urinib ko'ring" << false;
        // A run that prepared nothing was still answered, so the list is read again just as after
        // one that made orders.
        QTest::newRow("auto, nothing") << "auto" << true << reply(200, R"({"data":{"orders":0}})")
                                       << "Kam/qolmagan mahsulot yo'q — buyurtma tayyorlanmadi" << true;
        // An answer without data counts as zero orders and not as an error.
        QTest::newRow("auto, no data") << "auto" << true << reply(200, R"({})")
                                       << "Kam/qolmagan mahsulot yo'q — buyurtma tayyorlanmadi" << true;
        // "orders" and "items" fill the two figures of the message: 2 orders, 7 products.
        QTest::newRow("auto, two") << "auto" << true << reply(200, R"({"data":{"orders":2,"items":7}})")
                                   << "2 ta buyurtma tayyorlandi (7 ta mahsulot)" << true;
        QTest::newRow("auto, server fault")
            << "auto" << true << reply(500, R"({})") << "Server xatosi — keyinroq urinib ko'ring" << false;
        // A refusal without words of its own gets the short general text, unlike the 500 above,
        // which has its own message.
        QTest::newRow("auto, refusal") << "auto" << true << reply(400, R"({})") << "Xato" << false;
        QTest::newRow("auto declined")
            << "auto" << false << reply(200, R"({"data":{"orders":2}})") << "" << false;
    }
    void actions()
    {
        QFETCH(QString, action);
        QFETCH(bool, agree);
        QFETCH(FakeReply, serverReply);
        TestContext t;
        serveOrder(t, "NEW");
        // Receiving and sending name the order in the path and so need the "o1" that serveOrder
        // provides; the automatic run is not tied to an order.
        const QString path = action == "auto"      ? "/api/supplier-orders/auto-reorder"
                             : action == "receive" ? "/api/supplier-orders/o1/receive"
                                                   : "/api/supplier-orders/o1/send-telegram";
        t.server.on("POST", path, serverReply);
        auto &nav = t->get<Navigator>();
        SupplierOrdersScreenState s(t.ctx());
        await(s.load());
        // Both calls give the same kind of task, so it is started here and awaited in one place,
        // after the routes have been answered.
        QCoro::Task<> running = action == "auto" ? s.autoReorderTask() : s.openDetailTask(0);
        // The sheet closes with the name of the action, which tells the task what to do next.
        if (action != "auto")
            QVERIFY(answer(t, kSheet, action));
        // Sending starts as soon as the sheet closes. Receiving and the automatic run ask once
        // more, so only they have a dialog to answer.
        if (action != "send") {
            QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::ConfirmDialog));
            const QVariantMap q = nav.routes().last().properties;
            if (action == "auto") {
                QCOMPARE(q.value("title").toString(), "Avtomatik buyurtma");
                QCOMPARE(q.value("confirmText").toString(), "Tayyorlash");
            } else {
                QCOMPARE(q.value("title").toString(), "Buyurtmadan kirim");
                QCOMPARE(q.value("confirmText").toString(), "Kirim qilish");
                // Checked for receiving only: there the confirm button has the focus when the
                // dialog opens.
                QCOMPARE(q.value("confirmFocused").toBool(), true);
            }
            QCOMPARE(q.value("cancelText").toString(), "Bekor");
            nav.pop(agree);
        }
        await(std::move(running));
        // Lets a second read of the list finish, so that the counts below are final.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(!s.busy());
        QCOMPARE(nav.depth(), 1);
        QFETCH(QString, message);
        // Exactly one request when agreed, none when declined.
        QCOMPARE(t.server.count("POST", path), agree ? 1 : 0);
        if (agree)
            QVERIFY(t.server.requestsTo("POST", path).last().hasHeader("Idempotency-Key"));
        // lastSnack is called only when there is a snack; an empty history is compared as empty
        // text, which is what the declined rows expect.
        QCOMPARE(t->get<Snackbar>().history().isEmpty() ? QString() : lastSnack(t->get<Snackbar>()), message);
        QFETCH(bool, reloads);
        // The load at the start is one request; reading the list again makes it two.
        QCOMPARE(t.server.count("GET", "/api/supplier-orders"), reloads ? 2 : 1);
    }

    // An action pressed again after its answer was lost goes out with the
    // same key; pressed again after an answer, it is a new action.
    void actionKeysAfterLostAnswer_data()
    {
        // "answered" is the reply given once the server answers again; the first press gets none.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("answered");
        QTest::newRow("receive") << "receive"
                                 << "/api/supplier-orders/o1/receive"
                                 << reply(201, R"({"data":{"number":31}})");
        QTest::newRow("send") << "send"
                              << "/api/supplier-orders/o1/send-telegram"
                              << reply(200, R"({"data":{"sent":true}})");
        QTest::newRow("auto") << "auto"
                              << "/api/supplier-orders/auto-reorder"
                              << reply(200, R"({"data":{"orders":0}})");
    }
    void actionKeysAfterLostAnswer()
    {
        QFETCH(QString, action);
        QFETCH(QString, path);
        QFETCH(FakeReply, answered);
        TestContext t;
        serveOrder(t, "NEW");
        auto &nav = t->get<Navigator>();
        SupplierOrdersScreenState s(t.ctx());
        await(s.load());
        // Plays one whole press of the button, including its dialogs. A failed check inside
        // returns from the lambda alone, so the callers below ask currentTestFailed() before they
        // go on.
        const auto press = [&] {
            QCoro::Task<> running = action == "auto" ? s.autoReorderTask() : s.openDetailTask(0);
            if (action != "auto")
                QVERIFY(answer(t, kSheet, action));
            if (action != "send") {
                QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::ConfirmDialog));
                nav.pop(true);
            }
            await(std::move(running));
            QTRY_VERIFY(networkIdle(t));
        };
        // Reads the header from the latest request to the path, so its value changes with each
        // press that sends something.
        const auto keyOfLast = [&] {
            return t.server.requestsTo("POST", path).last().header("Idempotency-Key");
        };

        // The request reaches the server, but its answer is lost, so the app cannot know whether
        // the action was carried out.
        t.server.on("POST", path, FakeReply::drop());
        press();
        if (QTest::currentTestFailed())
            return;
        // Asks for at least one request and not for exactly one, so the test does not depend on
        // how often a lost request is tried.
        QVERIFY(t.server.count("POST", path) > 0);
        const QByteArray lost = keyOfLast();
        QVERIFY(!lost.isEmpty());
        // From here on the path answers, so the next press repeats the lost action and this time
        // learns the result.
        t.server.on("POST", path, answered);
        press();
        if (QTest::currentTestFailed())
            return;
        // The same key lets a server recognise the repeat and not carry the action out twice, for
        // example receive the same goods again.
        QCOMPARE(keyOfLast(), lost);
        // The press before got its answer, so this one is a new action and must have a key of its
        // own; with the old one it could be taken for a repeat.
        press();
        QVERIFY(keyOfLast() != lost);
        QVERIFY(!keyOfLast().isEmpty());
    }

    // "Buyurtma": the supplier sheet in its plain form, then that supplier's
    // draft; the list is read again only when the draft saved an order.
    void newOrder()
    {
        TestContext t;
        serveOrder(t, "");
        auto &nav = t->get<Navigator>();
        SupplierOrdersScreenState s(t.ctx());
        await(s.load());

        // First round: the picker is closed without a choice, so no draft may open.
        auto dismissed = s.newOrderTask();
        QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::SupplierSheet));
        const QVariantMap picker = nav.routes().last().properties;
        // Neither creating a supplier nor choosing someone who is not one is offered here, because
        // the draft needs the id of an existing supplier.
        QCOMPARE(picker.value("creatable").toBool(), false);
        QCOMPARE(picker.value("suppliersOnly").toBool(), true);
        QCOMPARE(picker.value("placeholderText").toString(), "Yetkazib beruvchi — qidirish...");
        nav.pop();
        await(std::move(dismissed));
        QCOMPARE(nav.depth(), 1);

        // The two ways a draft can close: without a value when nothing was saved, and with true
        // when an order was.
        for (const QVariant &result : {QVariant(), QVariant(true)}) {
            auto ordering = s.newOrderTask();
            // Stands for the supplier picked in the sheet. Its id and name must be handed on to
            // the draft's route.
            QVERIFY(answer(t, Routes::url(Routes::SupplierSheet),
                           QVariantMap{{"id", "s1"}, {"name", "Baraka"}, {"balance", 0}}));
            QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::SupplierOrderDraft));
            QCOMPARE(nav.routes().last().properties.value("supplierId").toString(), "s1");
            QCOMPARE(nav.routes().last().properties.value("supplierName").toString(), "Baraka");
            nav.pop(result);
            await(std::move(ordering));
        }
        // One read from the load at the start and one after the draft that closed with true; the
        // dismissed picker and the draft closed without a value add none.
        QCOMPARE(t.server.count("GET", "/api/supplier-orders"), 2);
    }

    // What the draft shows of the server's proposal, or why there is none.
    void draftLoading_data()
    {
        // Rows with a "failure" text expect no lines at all; the one with an empty text goes on to
        // the checks of the figures.
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("failure");
        QTest::newRow("draft") << FakeReply::json(QJsonObject{{"data", draft(true)}}) << "";
        QTest::newRow("server's error")
            << reply(404, R"({"error":"Yetkazib beruvchi topilmadi"})") << "Yetkazib beruvchi topilmadi";
        // The draft's own words stand in when the server refuses without giving a reason.
        QTest::newRow("bare refusal") << reply(400, R"({})") << "Qoralama olinmadi";
        QTest::newRow("no data") << reply(200, R"({})") << "Qoralama olinmadi";
        // The line has a name but no productId, and that alone makes the answer unusable as a
        // whole.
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
        // Must come before init(), which asks the server for the draft of the supplier set here.
        s.setSupplier("s1", "Baraka");
        QCOMPARE(s.title(), "Buyurtma: Baraka");
        await(s.init());
        // The supplier travels in the query, so the fake server answers on the plain path and the
        // id is checked separately.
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
        // The fields to edit have two decimals, 333.5 as "333.50", whereas the stock text shows 4
        // without any.
        QCOMPARE(s.lineRows().at(0).qtyText, "2.50");
        QCOMPARE(s.lineRows().at(0).priceText, "333.50");
        QCOMPARE(s.lineRows().at(0).stockText, "Qoldiq: 4 · min: 10.25");
        QCOMPARE(s.lineRows().at(1).name, "—");
        // The proposal gave no quantity for p2, so 1 is filled in; its missing price becomes 0,
        // which adds nothing to the total until a price is typed.
        QCOMPARE(s.lineRows().at(1).qtyText, "1");
        QCOMPARE(s.lineRows().at(1).priceText, "0");

        // Totals follow the typing, rounded only for display.
        s.setQuantity(0, "3");
        // 3 × 333.5 = 1000.5, which is rounded up for display.
        QCOMPARE(s.lineRows().at(0).totalText, QString("1\u00A0001 so'm"));
        // The line now adds 1 × 1.5, making 1002 in all. Rounding the lines first would have shown
        // 1 003.
        s.setPrice(1, "1,5");
        QCOMPARE(s.totalText(), QString("1\u00A0002 so'm")); // 1000.5 + 1.5
        s.setQuantity(1, "1..5");                            // no number: 0
        // With the second line at 0, only the 1000.5 of the first is left.
        QCOMPARE(s.totalText(), QString("1\u00A0001 so'm"));
        QVERIFY(!s.empty());
        // Starts with the higher index, so that the remaining line is still found at 0.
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
        // "saved" is checked right after the order's answer and "last" at the end; they differ
        // only where the user agrees to send.
        QTest::addColumn<bool>("telegram");
        QTest::addColumn<FakeReply>("created");
        QTest::addColumn<QString>("saved");   // the words after the save
        QTest::addColumn<QVariant>("choice"); // the answer to the offer; invalid: not asked
        QTest::addColumn<FakeReply>("sent");
        QTest::addColumn<QString>("last");
        // A full success: status 201, an id for the sending and a number for the words. The rows
        // above "later" each lack part of it.
        const FakeReply ok = reply(201, R"({"data":{"id":"o1","number":5}})");
        // Answers the sending with success. In rows where nothing is sent it only fills the
        // column.
        const FakeReply none = reply(200, R"({"data":{"sent":true}})");
        QTest::newRow("refused in a 200") << true << reply(200, "{\"error\":\"Narx yo'q\"}") << "Narx yo'q"
                                          << QVariant() << none << "Narx yo'q";
        // The id alone is not enough; with a 200 in place of a 201 the order counts as not saved.
        QTest::newRow("bare 200") << true << reply(200, R"({"data":{"id":"o1"}})") << "Buyurtma saqlanmadi"
                                  << QVariant() << none << "Buyurtma saqlanmadi";
        // The reverse case: the status is right, but without an id there is no order to send, so
        // this too ends as not saved.
        QTest::newRow("created without id") << true << reply(201, R"({"data":{"number":5}})") << "Saqlanmadi"
                                            << QVariant() << none << "Saqlanmadi";
        QTest::newRow("server fault") << true << reply(500, R"({})") << "Server xatosi — keyinroq urinib ko'ring"
                                      << QVariant() << none << "Server xatosi — keyinroq urinib ko'ring";
        // Declining the offer is no failure: the order stays saved, its snack stays the last one
        // and nothing is sent.
        QTest::newRow("later") << true << ok << "Buyurtma #5 saqlandi" << QVariant(false) << none
                               << "Buyurtma #5 saqlandi";
        QTest::newRow("sent") << true << ok << "Buyurtma #5 saqlandi" << QVariant(true) << none
                              << "Barakaga Telegram orqali yuborildi";
        QTest::newRow("bot-less, sent") << false << ok << "Buyurtma #5 saqlandi" << QVariant(true) << none
                                        << "Barakaga Telegram orqali yuborildi";
        QTest::newRow("send failed") << true << ok << "Buyurtma #5 saqlandi" << QVariant(true)
                                     << reply(400, R"({})") << "Yuborilmadi";
        // The sending fails on the server's side after the order was made, so the general words
        // come last although the save itself succeeded.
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
        // The path holds the id "o1" from the order's answer, so a sending that used another id
        // would not be counted here.
        t.server.on("POST", "/api/supplier-orders/o1/send-telegram", sent);
        auto &nav = t->get<Navigator>();
        // Opens the route the save is to close. Its task is awaited at the end to see the value
        // the page closed with.
        auto page = nav.push(Routes::url(Routes::SupplierOrderDraft));
        SupplierOrderDraftScreenState s(t.ctx());
        s.setSupplier("s1", "Baraka");
        await(s.init());
        s.setQuantity(1, ""); // left out
        // Not awaited yet: after a successful save the task stops at the offer, which has to be
        // answered first.
        auto saving = s.saveTask();
        QTRY_COMPARE(t.server.count("POST", "/api/supplier-orders"), 1);
        // Compared as a whole, so an extra field would fail too. p2 is missing because its
        // quantity was cleared above.
        QCOMPARE(t.server.requestsTo("POST", "/api/supplier-orders").last().json.toObject(),
                 obj(R"({"counterpartyId":"s1","warehouseId":"w1","items":[
                     {"productId":"p1","quantity":2.5,"price":333.5}]})"));
        QVERIFY(t.server.requestsTo("POST", "/api/supplier-orders").last().hasHeader("Idempotency-Key"));
        QFETCH(QVariant, choice);
        // These rows end here: no offer is made, and the page stays open with its lines so that
        // the user can try again.
        if (!choice.isValid()) {
            await(std::move(saving));
            QTEST(lastSnack(t->get<Snackbar>()), "saved");
            QVERIFY(!s.saving());
            QCOMPARE(nav.depth(), 2); // stays, as typed
            QCOMPARE(s.lineRows().at(0).qtyText, "2.50");
            return;
        }
        QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::ConfirmDialog));
        // Checked while the dialog is still open: the save is reported before the user decides
        // about sending.
        QTEST(lastSnack(t->get<Snackbar>()), "saved");
        const QVariantMap q = nav.routes().last().properties;
        QCOMPARE(q.value("title").toString(), "Telegram orqali yuborish");
        // Without a bot the question warns that the message goes to the owner instead. The escaped
        // letters in that text are Cyrillic and have to match exactly.
        QCOMPARE(q.value("text").toString(),
                 telegram ? QString("Barakaga buyurtma Telegram orqali yuborilsinmi?")
                          : QString("Baraka botga ulanmagan — buyurtma egaga (hodimlarga) bot\u0433\u0430 "
                                    "yuboriladi. Yuborilsinmi?"));
        QCOMPARE(q.value("confirmText").toString(), "Ha, yuborish");
        QCOMPARE(q.value("cancelText").toString(), "Keyinroq");
        QCOMPARE(q.value("confirmFocused").toBool(), true);
        nav.pop(choice);
        await(std::move(saving));
        // Closes with true after a declined offer and after a failed sending too, because
        // newOrderTask reads the list again only on true.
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
        // The later answer takes the place of the first, and a new state reads it; the one above
        // keeps its draft without a warehouse.
        t.server.on("GET", "/api/supplier-orders/reorder-draft",
                    FakeReply::json(QJsonObject{{"data", draft(true)}}));
        SupplierOrderDraftScreenState z(t.ctx());
        z.setSupplier("s1", "Baraka");
        await(z.init());
        // Neither line keeps a usable quantity: "0" is zero, and "," holds no digits and counts as
        // zero.
        z.setQuantity(0, "0");
        z.setQuantity(1, ",");
        await(z.saveTask());
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Kamida bitta mahsulot qoldiring");
        // Counted after both attempts, so it shows that neither refusal reached the server.
        QCOMPARE(t.server.count("POST", "/api/supplier-orders"), 0);
    }

    // The automatic run names itself in a tooltip once the pointer rests on
    // it; the refresh button shows none, and a screen reader still reads
    // its name.
    void appBarTooltips()
    {
        TestContext t;
        serveOrder(t, "DRAFT");
        QmlWarnings warnings;
        QmlHarness qml;
        QQuickItem *page =
            qml.load("import Dorvexa.SupplierOrders\nSupplierOrdersScreen { width: 700; height: 600 }");
        QVERIFY(page);
        auto *s = page->property("screenState").value<SupplierOrdersScreenState *>();
        QTRY_VERIFY(!s->loading());
        QQuickItem *autoRun = findItem(page, "autoReorderButton");
        QQuickItem *refresh = findItem(page, "refreshButton");
        QVERIFY(autoRun && refresh);
        // Attached properties such as ToolTip.text cannot be read with property(). QQmlProperty
        // resolves the dotted name, and needs the item's own QML context to know the types its
        // document imports.
        const auto attached = [](QQuickItem *item, const char *name) {
            return QQmlProperty::read(item, QString::fromLatin1(name), qmlContext(item));
        };
        // Goes to the corner of the window first, so the move to the item's centre is a real
        // change of position and makes the item notice the pointer.
        const auto hover = [&qml](QQuickItem *item) {
            QTest::mouseMove(&qml.window, QPoint(1, 1));
            QTest::mouseMove(&qml.window,
                             item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        };
        hover(autoRun);
        QTRY_VERIFY(autoRun->property("hovered").toBool());
        // The attached toolTip is one object shared by the controls of an engine, so the same
        // pointer can be used below to see it disappear.
        auto *tip = attached(autoRun, "ToolTip.toolTip").value<QObject *>();
        QVERIFY(tip);
        // The tooltip opens after a delay, and "opened" turns true only once it is fully shown,
        // hence the retry.
        QTRY_VERIFY(tip->property("opened").toBool());
        QCOMPARE(tip->property("text").toString(), "Avtomatik buyurtma (kam/qolmagan qoldiq)");

        // The refresh button has no tooltip to show: the one shown goes.
        QCOMPARE(attached(refresh, "ToolTip.text").toString(), QString());
        hover(refresh);
        QTRY_VERIFY(refresh->property("hovered").toBool());
        // "visible" stays true while a popup is still closing, so waiting for it to turn false
        // means that the tooltip is really gone.
        QTRY_VERIFY(!tip->property("visible").toBool());
        // Without a tooltip, the accessible name is what still tells a screen reader what the
        // button does.
        QCOMPARE(attached(refresh, "Accessible.name").toString(), "Yangilash");
        QVERIFY2(warnings.messages.isEmpty(), qPrintable(warnings.messages.join('\n')));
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
        // The page's own state object, so that removing lines here is seen in the window.
        auto *s = page->property("screenState").value<SupplierOrderDraftScreenState *>();
        QTRY_VERIFY(!s->loading());
        QVERIFY(findItem(page, "telegramWarning")->isVisible());
        // The items of the lines follow the data with some delay, so the second is waited for
        // before looking into the first.
        QTRY_VERIFY(findItem(page, "draftLine_1"));
        QCOMPARE(findItem(findItem(page, "draftLine_0"), "lineStock")->property("text").toString(),
                 "Qoldiq: 4 · min: 10.25");
        s->removeLine(1);
        s->removeLine(0);
        QTRY_VERIFY(findItem(page, "draftEmpty")->isVisible());
        QCOMPARE(findItem(page, "draftEmptyText")->property("text").toString(),
                 "Barakada kam/qolmagan mahsulot yo'q — buyurtma kerak emas.");

        // Set before the second page is loaded, since that page asks for its draft as soon as it
        // has its supplier.
        t.server.on("GET", "/api/supplier-orders/reorder-draft", reply(500, "{}"));
        QQuickItem *failed = qml.load("import Dorvexa.SupplierOrders\nSupplierOrderDraftScreen { width: 700; "
                                      "height: 600; supplierId: \"s1\"; supplierName: \"Baraka\" }");
        QVERIFY(failed);
        QTRY_VERIFY(findItem(failed, "draftFailure")->isVisible());
        QCOMPARE(findItem(failed, "draftFailureText")->property("text").toString(),
                 "Server xatosi — keyinroq urinib ko'ring");
        // A missing item is accepted as well as a hidden one; the null test must come first for
        // that.
        QVERIFY(!findItem(failed, "stateRetry") || !findItem(failed, "stateRetry")->isVisible());
        // The collector has run since before the first page, so this covers both pages.
        QVERIFY2(warnings.messages.isEmpty(), qPrintable(warnings.messages.join('\n')));
    }
};

} // namespace test_supplier_orders

using test_supplier_orders::SupplierOrdersTest;
// Provides main() for this test program; the .moc file is included afterwards because the class
// with Q_OBJECT is declared here and not in a header.
QTEST_MAIN(SupplierOrdersTest)
#include "test_supplier_orders.moc"
