#include "backoffice/records/customer.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/supplierorders/supplier_order_draft_screen_state.h"
#include "features/supplierorders/supplier_orders_screen_state.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "supplier_orders_fixture.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlProperty>
#include <QtTest>

namespace test_supplier_orders {
using supplierorderstest::obj;
using supplierorderstest::reply;

namespace {

const QUrl kSheet(QStringLiteral("qrc:/qt/qml/Dorvexa/SupplierOrders/SupplierOrderSheet.qml"));

// One order "o1" of the supplier "Baraka" with the status given (none: absent).
void serveOrder(TestContext &t, const QString &status)
{
    QJsonObject order = obj(R"({"id":"o1","number":7,"counterparty":{"name":"Baraka"},
        "date":"2026-03-05T09:07:09Z","_count":{"items":2},"total":1234567.5})");
    if (!status.isEmpty())
        order.insert("status", status);
    t.server.on("GET", "/api/supplier-orders", FakeReply::json(QJsonObject{{"data", QJsonArray{order}}}));
    QJsonObject detail = order;
    detail.insert("items", QJsonDocument::fromJson(R"([{"name":"Un","quantity":2.5,"price":100},
        {"quantity":1,"price":40,"total":45}])")
                               .array());
    t.server.on("GET", "/api/supplier-orders/o1", FakeReply::json(QJsonObject{{"data", detail}}));
}

QString localTime(const char *iso)
{
    return QDateTime::fromString(iso, Qt::ISODate).toLocalTime().toString("dd.MM.yyyy HH:mm:ss");
}

} // namespace

class SupplierOrdersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The status decides the row's label and colour, and whether the sheet
    // offers sending and receiving or only the chip.
    void statuses_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<bool>("open");
        QTest::newRow("draft") << "DRAFT"
                               << "Yangi"
                               << "warning" << true;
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
        QCOMPARE(row.subtitle, localTime("2026-03-05T09:07:09Z") + " · 2 ta mahsulot");
        QCOMPARE(row.amount, QString("1\u00A0234\u00A0568 so'm"));
        QTEST(row.statusLabel, "label");
        QTEST(row.statusTone, "tone");

        auto opening = s.openDetailTask(0);
        auto &nav = t->get<Navigator>();
        QTRY_COMPARE(nav.routes().last().url, kSheet);
        const QVariantMap sheet = nav.routes().last().properties;
        QCOMPARE(sheet.value("title").toString(), "Buyurtma #7");
        QFETCH(QString, label);
        QCOMPARE(sheet.value("subtitle").toString(), "Baraka · " + label);
        QTEST(sheet.value("isOpen").toBool(), "open");
        QCOMPARE(sheet.value("totalText").toString(), QString("Jami: 1\u00A0234\u00A0568 so'm"));
        const QVariantList lines = sheet.value("lines").toList();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).toMap().value("subtitle").toString(), "3 × 100 so'm"); // 2.5 shown whole
        QCOMPARE(lines.at(0).toMap().value("total").toString(), "250 so'm");        // quantity × price
        QCOMPARE(lines.at(1).toMap().value("name").toString(), "—");
        QCOMPARE(lines.at(1).toMap().value("total").toString(), "45 so'm");
        nav.pop(); // dismissed: nothing follows
        await(std::move(opening));
        QVERIFY(eventsDrained());
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(t.server.requests.size(), 2);

        // The sheet in a window: the actions of an open order, else the chip.
        QmlWarnings warnings;
        QmlHarness qml;
        QQuickItem *item =
            qml.load("import Dorvexa.SupplierOrders\nSupplierOrderSheet { width: 600; height: 500 }");
        QVERIFY(item);
        for (auto it = sheet.begin(); it != sheet.end(); ++it)
            item->setProperty(it.key().toUtf8(), it.value());
        QFETCH(bool, open);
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
        const QJsonObject order = obj(R"({"id":"o1","number":7,"counterparty":{"name":"Baraka"},
            "_count":{"items":"1"},"total":"12500.00"})");
        t.server.on("GET", "/api/supplier-orders", FakeReply::json(QJsonObject{{"data", QJsonArray{order}}}));
        QJsonObject detail = order;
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
        nav.pop();
        await(std::move(opening));
    }

    // A list that did not come is an error with "Qayta urinish", never an
    // empty list; a refusal that carries a list still shows it.
    void listReads_data()
    {
        QTest::addColumn<FakeReply>("answer");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << reply(200, R"({"data":[]})") << "empty" << 0;
        QTest::newRow("server fault") << reply(500, R"({"error":"x"})") << "failed" << 0;
        QTest::newRow("no data") << reply(200, R"({})") << "failed" << 0;
        QTest::newRow("not a list") << reply(200, R"({"data":{"id":"o1"}})") << "failed" << 0;
        QTest::newRow("order without id") << reply(200, R"({"data":[{"number":1}]})") << "failed" << 0;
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
        QTEST(int(s.records().items().size()), "rows");
        QVERIFY(!s.busy());
        if (s.status() == "ready") {
            QCOMPARE(s.records().items().at(0).title, "—");
            QCOMPARE(s.records().items().at(0).statusLabel, "Yangi");
        }
    }

    // Receiving, sending and the automatic run: what is asked, what is
    // sent, the words shown, and whether the list is read again.
    void actions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<FakeReply>("serverReply");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<bool>("reloads");
        QTest::newRow("receive") << "receive" << true << reply(201, R"({"data":{"number":31}})")
                                 << "Kirim #31 yaratildi — qoldiq oshdi" << true;
        QTest::newRow("receive, no number") << "receive" << true << reply(200, R"({"data":{}})")
                                            << "Kirim # yaratildi — qoldiq oshdi" << true;
        QTest::newRow("receive refused")
            << "receive" << true << reply(400, R"({"error":"Yopilgan"})") << "Yopilgan" << false;
        QTest::newRow("receive bare refusal")
            << "receive" << true << reply(400, R"({})") << "Kirim qilinmadi" << false;
        QTest::newRow("receive declined")
            << "receive" << false << reply(201, R"({"data":{"number":31}})") << "" << false;
        QTest::newRow("send") << "send" << true << reply(200, R"({"data":{"sent":true}})")
                              << "Barakaga Telegram orqali yuborildi" << false;
        QTest::newRow("send not sent")
            << "send" << true << reply(200, R"({"data":{"sent":false}})") << "Yuborilmadi" << false;
        QTest::newRow("send refused")
            << "send" << true << reply(400, "{\"error\":\"Telegram yo'q\"}") << "Telegram yo'q" << false;
        QTest::newRow("send server fault")
            << "send" << true << reply(502, R"({})") << "Server xatosi — keyinroq urinib ko'ring" << false;
        QTest::newRow("auto, nothing") << "auto" << true << reply(200, R"({"data":{"orders":0}})")
                                       << "Kam/qolmagan mahsulot yo'q — buyurtma tayyorlanmadi" << true;
        QTest::newRow("auto, no data") << "auto" << true << reply(200, R"({})")
                                       << "Kam/qolmagan mahsulot yo'q — buyurtma tayyorlanmadi" << true;
        QTest::newRow("auto, two") << "auto" << true << reply(200, R"({"data":{"orders":2,"items":7}})")
                                   << "2 ta buyurtma tayyorlandi (7 ta mahsulot)" << true;
        QTest::newRow("auto, server fault")
            << "auto" << true << reply(500, R"({})") << "Server xatosi — keyinroq urinib ko'ring" << false;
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
        const QString path = action == "auto"      ? "/api/supplier-orders/auto-reorder"
                             : action == "receive" ? "/api/supplier-orders/o1/receive"
                                                   : "/api/supplier-orders/o1/send-telegram";
        t.server.on("POST", path, serverReply);
        auto &nav = t->get<Navigator>();
        SupplierOrdersScreenState s(t.ctx());
        await(s.load());
        QCoro::Task<> running = action == "auto" ? s.autoReorderTask() : s.openDetailTask(0);
        if (action != "auto")
            QVERIFY(answer(t, kSheet, action));
        if (action != "send") {
            QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::ConfirmDialog));
            const QVariantMap q = nav.routes().last().properties;
            if (action == "auto") {
                QCOMPARE(q.value("title").toString(), "Avtomatik buyurtma");
                QCOMPARE(q.value("confirmText").toString(), "Tayyorlash");
            } else {
                QCOMPARE(q.value("title").toString(), "Buyurtmadan kirim");
                QCOMPARE(q.value("confirmText").toString(), "Kirim qilish");
                QCOMPARE(q.value("confirmFocused").toBool(), true);
            }
            QCOMPARE(q.value("cancelText").toString(), "Bekor");
            nav.pop(agree);
        }
        await(std::move(running));
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(!s.busy());
        QCOMPARE(nav.depth(), 1);
        QFETCH(QString, message);
        QCOMPARE(t.server.count("POST", path), agree ? 1 : 0);
        if (agree)
            QVERIFY(t.server.requestsTo("POST", path).last().hasHeader("Idempotency-Key"));
        QCOMPARE(t->get<Snackbar>().history().isEmpty() ? QString() : lastSnack(t->get<Snackbar>()), message);
        QFETCH(bool, reloads);
        QCOMPARE(t.server.count("GET", "/api/supplier-orders"), reloads ? 2 : 1);
    }

    // An action pressed again after its answer was lost goes out with the
    // same key; pressed again after an answer, it is a new action.
    void actionKeysAfterLostAnswer_data()
    {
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
        const auto keyOfLast = [&] {
            return t.server.requestsTo("POST", path).last().header("Idempotency-Key");
        };

        t.server.on("POST", path, FakeReply::drop());
        press();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(t.server.count("POST", path) > 0);
        const QByteArray lost = keyOfLast();
        QVERIFY(!lost.isEmpty());
        t.server.on("POST", path, answered);
        press();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(keyOfLast(), lost);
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

        auto dismissed = s.newOrderTask();
        QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::SupplierSheet));
        const QVariantMap picker = nav.routes().last().properties;
        QCOMPARE(picker.value("creatable").toBool(), false);
        QCOMPARE(picker.value("suppliersOnly").toBool(), true);
        QCOMPARE(picker.value("placeholderText").toString(), "Yetkazib beruvchi — qidirish...");
        nav.pop();
        await(std::move(dismissed));
        QCOMPARE(nav.depth(), 1);

        for (const QVariant &result : {QVariant(), QVariant(true)}) {
            auto ordering = s.newOrderTask();
            QVERIFY(answer(t, Routes::url(Routes::SupplierSheet),
                           QVariantMap{{"id", "s1"}, {"name", "Baraka"}, {"balance", 0}}));
            QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::SupplierOrderDraft));
            QCOMPARE(nav.routes().last().properties.value("supplierId").toString(), "s1");
            QCOMPARE(nav.routes().last().properties.value("supplierName").toString(), "Baraka");
            nav.pop(result);
            await(std::move(ordering));
        }
        QCOMPARE(t.server.count("GET", "/api/supplier-orders"), 2);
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
        const auto attached = [](QQuickItem *item, const char *name) {
            return QQmlProperty::read(item, QString::fromLatin1(name), qmlContext(item));
        };
        const auto hover = [&qml](QQuickItem *item) {
            QTest::mouseMove(&qml.window, QPoint(1, 1));
            QTest::mouseMove(&qml.window,
                             item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        };
        hover(autoRun);
        QTRY_VERIFY(autoRun->property("hovered").toBool());
        auto *tip = attached(autoRun, "ToolTip.toolTip").value<QObject *>();
        QVERIFY(tip);
        QTRY_VERIFY(tip->property("opened").toBool());
        QCOMPARE(tip->property("text").toString(), "Avtomatik buyurtma (kam/qolmagan qoldiq)");

        // The refresh button has no tooltip to show: the one shown goes.
        QCOMPARE(attached(refresh, "ToolTip.text").toString(), QString());
        hover(refresh);
        QTRY_VERIFY(refresh->property("hovered").toBool());
        QTRY_VERIFY(!tip->property("visible").toBool());
        QCOMPARE(attached(refresh, "Accessible.name").toString(), "Yangilash");
        QVERIFY2(warnings.messages.isEmpty(), qPrintable(warnings.messages.join('\n')));
    }
};

} // namespace test_supplier_orders

using test_supplier_orders::SupplierOrdersTest;
QTEST_MAIN(SupplierOrdersTest)
#include "test_supplier_orders.moc"
