/*
 * Checks that saving twice after an unreadable success answer changes the server once. Each helper
 * prepares one screen state against the fake server, presses its save the given number of times
 * and waits until the network is idle. The table pairs such a helper with the request it should
 * send and a reply holding one value of the wrong JSON type. The test installs that reply, runs
 * the helper with two presses, and then compares the recorded requests, their keys and the snack
 * bar history.
 */
#include "backoffice/reply.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "data/db/rows.h"
#include "features/inventory/inventory_screen_state.h"
#include "features/receiving/receiving_screen_state.h"
#include "features/receiving/scan_receiving_screen_state.h"
#include "features/stockops/stock_op_screen_state.h"
#include "features/supplierorders/supplier_order_draft_screen_state.h"
#include "features/supplierorders/supplier_orders_screen_state.h"
#include "snack_history.h"
#include "test_context.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <functional>

// One screen made ready to save, then its save pressed `presses` times.
using UnreadSaves = std::function<void(TestContext &, int presses)>;
// Lets the std::function be a test table column. The macro must be used at global scope, which is
// why the type is declared out here and only aliased inside the namespace.
Q_DECLARE_METATYPE(UnreadSaves)

namespace test_unread_saves {
namespace {

using Saves = UnreadSaves;

// Text that does not parse, or is not an object, gives an empty object without any error, so a
// typo in a literal shows up only as missing fields.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Wraps an array in the "data" envelope. As with obj(), malformed text silently becomes an empty
// list.
FakeReply data(const char *json)
{
    return FakeReply::json(QJsonObject{{"data", QJsonDocument::fromJson(json).array()}});
}

// The lists the documents' editors read before they show.
void serveLists(TestContext &t)
{
    t.server.on("GET", "/api/warehouses", data(R"([{"id":"w1","name":"Markaziy"}])"));
    t.server.on("GET", "/api/currencies", data(R"([{"code":"UZS","rate":1,"isDefault":true}])"));
    t.server.on("GET", "/api/legal-entities", data(R"([{"id":"le1","name":"Baraka MChJ","isMain":true}])"));
    t.server.on("GET", "/api/users", data(R"([{"id":"u1","name":"Aziz"}])"));
    // Registered for GET only; the rows that POST to this same path install their own answer.
    t.server.on("GET", "/api/receivings", data(R"([{"id":"r1","number":12}])"));
    t.server.on("GET", "/api/products/p1/cost", FakeReply::json(obj(R"({"cost":0})")));
}

// Fills only the id, name and available quantity; every other field keeps its default.
Product product(const QString &id, const QString &name)
{
    Product p;
    p.id = id;
    p.name = name;
    p.available = 3;
    return p;
}

// Fills in a new receiving by hand: a supplier, then one line of 2 at 1000, which makes the 2000
// that the first row's answer gives as its total.
void newReceiving(TestContext &t, int presses)
{
    ReceivingScreenState s(t.ctx());
    await(s.init());
    Customer supplier;
    supplier.id = "s1";
    supplier.name = "Baraka";
    // The task is started but not awaited yet, since it waits for the supplier sheet. Awaiting it
    // before answer() closes that sheet would leave nobody to close it.
    auto picking = s.pickSupplierTask();
    QVERIFY(answer(t, Routes::url(Routes::SupplierSheet), QVariant::fromValue(supplier)));
    await(std::move(picking));
    await(s.addLine(product("p1", "Oq non")));
    // Index 0 exists only once addLine() has finished, so the edits come after that await.
    s.editQty(0, "2");
    s.editPrice(0, "1000");
    // Each save is awaited before the next, so the second press comes after the unreadable answer
    // has been handled; this is not a double click on a save in progress.
    for (int i = 0; i < presses; ++i)
        await(s.saveTask());
    // Waits while the screen state is still alive, so that requests it left running are answered
    // before it is destroyed.
    QTRY_VERIFY(networkIdle(t));
}

void storedReceiving(TestContext &t, int presses)
{
    ReceivingScreenState s(t.ctx());
    // Given before init(), so the screen opens on the existing document r1 and its save is
    // expected as a PUT to that id. The line of 3 at 1000 agrees with the total of 3000 in the
    // row's answer.
    s.setInitial(obj(R"({"id":"r1","number":5,"date":"2025-03-05T07:30:00Z","warehouseId":"w1",
        "counterpartyId":"s1","counterparty":{"name":"Baraka"},
        "items":[{"productId":"p1","product":{"name":"Oq non"},"quantity":3,"price":1000}]})")
                     .toVariantMap());
    await(s.init());
    for (int i = 0; i < presses; ++i)
        await(s.saveTask());
    QTRY_VERIFY(networkIdle(t));
}

void scannedReceiving(TestContext &t, int presses)
{
    // The reply already names the supplier and a matched product, so this helper picks no supplier
    // and adds no line by hand.
    t.server.on("POST", "/api/assistant/scan-receiving",
                FakeReply::json(QJsonObject{{"data", obj(R"({"supplier":{"id":"s1","name":"Baraka"},
                    "items":[{"matchedProductId":"p1","rawName":"Oq non","quantity":2,"price":1000}]})")}}));
    const QString photo = t.dir.filePath(QStringLiteral("nakladnoy.jpg"));
    QFile file(photo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Any bytes will do, because the fake server's answer does not depend on the picture. Closing
    // the file flushes them before the screen reads it.
    file.write("picture");
    file.close();
    ScanReceivingScreenState s(t.ctx());
    s.setImagePaths({photo});
    await(s.init());
    // Shows that the scan's answer was taken in during init(); without a supplier the saves below
    // would not test what the row is about.
    QVERIFY(s.hasSupplier());
    for (int i = 0; i < presses; ++i)
        await(s.saveTask());
    QTRY_VERIFY(networkIdle(t));
}

Saves stockDocument(const QString &kind)
{
    // kind is captured by value: the function object is kept in the test table and runs long after
    // stockDocument() has returned.
    return [kind](TestContext &t, int presses) {
        StockOpScreenState s(t.ctx());
        s.setKind(kind);
        await(s.init());
        s.addLine(product("p1", "Oq non"));
        for (int i = 0; i < presses; ++i)
            await(s.saveTask());
        QTRY_VERIFY(networkIdle(t));
    };
}

void inventory(TestContext &t, int presses)
{
    InventoryScreenState s(t.ctx());
    await(s.init());
    s.addLine(product("p1", "Oq non"));
    s.setCount(0, "2");
    for (int i = 0; i < presses; ++i)
        await(s.saveTask());
    QTRY_VERIFY(networkIdle(t));
}

void supplierOrder(TestContext &t, int presses)
{
    // The draft brings the order's line, so nothing is added by hand before saving.
    t.server.on("GET", "/api/supplier-orders/reorder-draft",
                FakeReply::json(QJsonObject{{"data", obj(R"({"warehouse":{"id":"w1"},"supplier":{"id":"s1"},
                    "items":[{"productId":"p1","name":"Oq non","quantity":4,"price":900}]})")}}));
    SupplierOrderDraftScreenState s(t.ctx());
    s.setSupplier("s1", "Baraka");
    await(s.init());
    for (int i = 0; i < presses; ++i)
        await(s.saveTask());
    QTRY_VERIFY(networkIdle(t));
}

// The orders screen with one open order "o1".
void serveOrders(TestContext &t)
{
    // The list and the detail request answer with the same order, and it stays "NEW" whatever is
    // posted, so the order can be opened and received a second time.
    const QJsonObject order = obj(R"({"id":"o1","number":7,"status":"NEW","counterparty":{"name":"Baraka"},
        "items":[{"name":"Oq non","quantity":4,"price":900}]})");
    t.server.on("GET", "/api/supplier-orders", FakeReply::json(QJsonObject{{"data", QJsonArray{order}}}));
    t.server.on("GET", "/api/supplier-orders/o1", FakeReply::json(QJsonObject{{"data", order}}));
}

void receivedOrder(TestContext &t, int presses)
{
    serveOrders(t);
    SupplierOrdersScreenState s(t.ctx());
    await(s.load());
    const QUrl sheet(QStringLiteral("qrc:/qt/qml/Dorvexa/SupplierOrders/SupplierOrderSheet.qml"));
    // A press here is the whole path: open the order, choose "receive" in the sheet, then confirm.
    // The key must therefore survive the sheet being closed and opened again.
    for (int i = 0; i < presses; ++i) {
        auto opening = s.openDetailTask(0);
        // The answers follow the order in which the routes open; the confirmation appears only
        // after the sheet has closed with "receive".
        QVERIFY(answer(t, sheet, QStringLiteral("receive")));
        QVERIFY(answer(t, Routes::url(Routes::ConfirmDialog), true));
        await(std::move(opening));
    }
    QTRY_VERIFY(networkIdle(t));
}

void automaticOrders(TestContext &t, int presses)
{
    serveOrders(t);
    SupplierOrdersScreenState s(t.ctx());
    await(s.load());
    // Each run asks for confirmation again, so the dialog is answered inside the loop while the
    // task is waiting on it.
    for (int i = 0; i < presses; ++i) {
        auto running = s.autoReorderTask();
        QVERIFY(answer(t, Routes::url(Routes::ConfirmDialog), true));
        await(std::move(running));
    }
    QTRY_VERIFY(networkIdle(t));
}

} // namespace

// A save the server did, answered with a success status whose values
// cannot be read, is told with the server's text (never the network's, as
// if nothing had reached the server), and saving again from the same screen
// is the same action: it carries the same key, the server answers from what
// it kept, and the document is made once.
class UnreadSavesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every status is 200 or 201, so only the body is at fault: a word, a flag or an object stands
    // where a number belongs.
    void savedAgainIsDoneOnce_data()
    {
        QTest::addColumn<Saves>("saves");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("answer");
        const auto created = [](int status, const char *body) { return FakeReply::json(status, obj(body)); };
        // The cells must have exactly the column's type, so the plain function is wrapped in Saves
        // and the method in QByteArray. A bare string literal is stored as a QString, which suits
        // the path column.
        QTest::newRow("receiving, its number a word")
            << Saves(newReceiving) << QByteArray("POST") << "/api/receivings"
            << created(201, R"({"data":{"id":"r9","number":"N9","total":2000}})");
        QTest::newRow("receiving, its total a word")
            << Saves(newReceiving) << QByteArray("POST") << "/api/receivings"
            << created(201, R"({"data":{"id":"r9","number":9,"total":"ikki ming"}})");
        QTest::newRow("stored receiving, its number a flag")
            << Saves(storedReceiving) << QByteArray("PUT") << "/api/receivings/r1"
            << created(200, R"({"data":{"id":"r1","number":true,"total":3000}})");
        QTest::newRow("receiving from an invoice, its number a word")
            << Saves(scannedReceiving) << QByteArray("POST") << "/api/receivings"
            << created(201, R"({"data":{"id":"r9","number":"N9","total":2000}})");
        // stockDocument() already returns a Saves, so it needs no wrapping.
        QTest::newRow("stock-in, its number a word")
            << stockDocument("RECEIPT") << QByteArray("POST") << "/api/stock-ops"
            << created(201, R"({"data":{"number":"N12"}})");
        QTest::newRow("write-off, its number an object")
            << stockDocument("WRITEOFF") << QByteArray("POST") << "/api/stock-ops"
            << created(200, R"({"data":{"number":{"n":12}}})");
        QTest::newRow("inventory, its number a word")
            << Saves(inventory) << QByteArray("POST") << "/api/inventories"
            << created(201, R"({"data":{"number":"N7"}})");
        QTest::newRow("supplier order, its number a word")
            << Saves(supplierOrder) << QByteArray("POST") << "/api/supplier-orders"
            << created(201, R"({"data":{"id":"o9","number":"N5"}})");
        QTest::newRow("order received, its number a word")
            << Saves(receivedOrder) << QByteArray("POST") << "/api/supplier-orders/o1/receive"
            << created(201, R"({"data":{"number":"N31"}})");
        QTest::newRow("automatic orders, a count a word")
            << Saves(automaticOrders) << QByteArray("POST") << "/api/supplier-orders/auto-reorder"
            << created(200, R"({"data":{"orders":"ikki","items":3}})");
    }
    void savedAgainIsDoneOnce()
    {
        QFETCH(Saves, saves);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(FakeReply, answer);
        TestContext t;
        serveLists(t);
        // Set before the saves, so that a repeated key is answered from what the server kept
        // instead of being handled again.
        t.server.honourKeys = true;
        t.server.on(method, path, answer);
        saves(t, 2);
        // A failed QVERIFY inside a helper returns only from that helper, so the test has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        const QList<RecordedRequest> sent = t.server.requestsTo(method, path);
        QCOMPARE(sent.size(), 2);
        const QByteArray key = sent.at(0).header("Idempotency-Key");
        // Without this check two requests that both lack the header would compare as equal.
        QVERIFY(!key.isEmpty());
        QCOMPARE(sent.at(1).header("Idempotency-Key"), key);
        // Two requests arrived but only one was carried out; the second was answered from the
        // first.
        QCOMPARE(t.server.handled(method, path), 1);
        const QStringList said = t->get<Snackbar>().history();
        // One message for each press: the repeated answer is as unreadable as the first and must
        // be told the same way.
        QCOMPARE(said.count(WriteRule::kServer), 2);
        for (const QString &text : said)
            QVERIFY2(!text.contains(QStringLiteral("internet")), qPrintable(text));
    }
};

} // namespace test_unread_saves

using test_unread_saves::UnreadSavesTest;
// The moc output names the class with its namespace, so it is included at global scope, after the
// namespace has closed.
QTEST_MAIN(UnreadSavesTest)
#include "test_unread_saves.moc"
