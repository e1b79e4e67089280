/*
 * Runs each write twice, as a user pressing the button again would, and checks whether the second
 * press repeats the first action or starts a new one. A table row names the write, the scripted
 * reply, the expected text and whether the key is kept; madeWrites() turns the name into a call
 * with fixed input. One RetryKey hands out the key for both presses and must settle the first
 * result in between. The fake server's record of requests and of handled writes then shows whether
 * the work was done once or twice.
 */
#include "backoffice/counterparty_endpoints.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "backoffice/reply.h"
#include "backoffice/sales_endpoints.h"
#include "backoffice/stock_doc_endpoints.h"
#include "backoffice/supplier_order_endpoints.h"
#include "fake_back_office.h"
#include "test_context.h"

#include <QtTest>
#include <functional>

namespace test_unreadable_writes {
namespace {
// Shared by the receiving, stock, supplier order and return calls; the tests look at replies, so
// the content only has to be a valid line.
const QList<DocItemInput> items{{QStringLiteral("p1"), 2, 1000}};

// The writes whose reply carries values the server made, each as one call.
using Made = std::function<WriteResult(AppContext &, const ActionKey &)>;

// The id is left empty for a new document; an update passes one, and "rc1" comes back in the path
// /api/receivings/rc1 that its table row expects.
GoodsDocument receivingDoc(const QString &id = {})
{
    GoodsDocument d;
    d.id = id;
    d.counterpartyId = "c1";
    d.warehouseId = "w1";
    d.date = "2025-03-05";
    d.items = GoodsDocumentLine::of(items);
    return d;
}

// The names must match the "write" column of the table exactly. An unknown name yields an empty
// function, which the test catches before calling it.
const QHash<QString, Made> &madeWrites()
{
    // Built on the first call and kept for the whole run, so returning a reference is sound.
    static const QHash<QString, Made> all{
        {"createReceiving",
         [](AppContext &c, const ActionKey &k) {
             return await(ReceivingEndpoints::of(c).createReceiving(receivingDoc(), k));
         }},
        {"updateReceiving",
         [](AppContext &c, const ActionKey &k) {
             return await(ReceivingEndpoints::of(c).updateReceiving(receivingDoc("rc1"), k));
         }},
        {"createReceipt",
         [](AppContext &c, const ActionKey &k) {
             // The leading flag is all that separates this call from the write-off below: both
             // post to /api/stock-ops, false here and true there.
             return await(StockDocEndpoints::of(c).createStockOp({false, "w1", "", items}, k));
         }},
        {"createWriteoff",
         [](AppContext &c, const ActionKey &k) {
             return await(StockDocEndpoints::of(c).createStockOp({true, "w1", "", items}, k));
         }},
        {"createInventory",
         [](AppContext &c, const ActionKey &k) {
             return await(StockDocEndpoints::of(c).createInventory({"w1", "", {InventoryLine{3, "p1"}}}, k));
         }},
        {"createSupplierOrder",
         [](AppContext &c, const ActionKey &k) {
             return await(SupplierOrderEndpoints::of(c).createSupplierOrder({"c1", "w1", items}, k));
         }},
        {"receiveSupplierOrder",
         [](AppContext &c, const ActionKey &k) {
             // The order id becomes part of the path, /api/supplier-orders/o1/receive, so it has
             // to agree with the table row.
             return await(SupplierOrderEndpoints::of(c).receiveSupplierOrder({"o1"}, k));
         }},
        {"runAutoReorder",
         [](AppContext &c, const ActionKey &k) {
             return await(SupplierOrderEndpoints::of(c).runAutoReorder({}, k));
         }},
        {"createReturn",
         [](AppContext &c, const ActionKey &k) {
             return await(SalesEndpoints::of(c).createReturn(items, QStringLiteral("s1"), "sh1", k));
         }},
        {"createCounterparty",
         [](AppContext &c, const ActionKey &k) {
             return await(
                 CounterpartyEndpoints::of(c).createCounterparty("Ali", std::nullopt, "CUSTOMER", k));
         }},
        {"createCustomer",
         [](AppContext &c, const ActionKey &k) {
             NewCustomer n;
             n.name = "Ali";
             return await(CounterpartyEndpoints::of(c).createCustomer(n, k));
         }},
        {"createProduct",
         [](AppContext &c, const ActionKey &k) {
             NewProduct p;
             p.name = "Non";
             return await(ProductEndpoints::of(c).createProduct(p, k));
         }},
    };
    return all;
}

} // namespace

class UnreadableWritesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A success status says the server did the write. When its answer cannot
    // be read (a created number or total of another kind, a body that is no
    // object), the user reads the server's text, never the network's, and
    // pressing again is the same action: the same key, which the server
    // answers from what it kept, so the write is done once. A refusal is an
    // answer the next press does not repeat.
    void aSuccessThatCannotBeReadKeepsItsKey_data()
    {
        // In each row "kept" is true for a 200 or 201 whose body cannot be read and false for a
        // 400 or 403. A new row has to follow the status in the same way, not the text.
        QTest::addColumn<QString>("write");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("kept");
        const QString server = WriteRule::kServer;
        const auto json = [](int status, const char *body) {
            return FakeReply::text(status, body, "application/json");
        };
        const QString receivings = "/api/receivings";
        // The id is readable here, yet one field of the wrong kind makes the whole reply
        // unreadable; no partly filled success is returned.
        QTest::newRow("receiving, number a word")
            << "createReceiving" << QByteArray("POST") << receivings
            << json(201, R"({"data":{"id":"r9","number":"yetti","total":5}})") << server << true;
        QTest::newRow("receiving, total a word")
            << "createReceiving" << QByteArray("POST") << receivings
            << json(201, R"({"data":{"id":"r9","number":7,"total":"besh"}})") << server << true;
        QTest::newRow("receiving, data a list") << "createReceiving" << QByteArray("POST") << receivings
                                                << json(201, R"({"data":[1]})") << server << true;
        QTest::newRow("receiving, body no object")
            << "createReceiving" << QByteArray("POST") << receivings << json(201, "[1]") << server << true;
        // A 400 with an error text passes that text to the user and gives up the key, since the
        // server has answered and did not do the write.
        QTest::newRow("receiving, refused")
            << "createReceiving" << QByteArray("POST") << receivings
            << json(400, R"({"error":"Yopilgan davr"})") << "Yopilgan davr" << false;
        // The same text as for an unreadable success, but the key is dropped: the status decides
        // about the key, and the body only about the wording.
        QTest::newRow("receiving, refused with no object")
            << "createReceiving" << QByteArray("POST") << receivings << json(400, "[1]") << server << false;
        // A flag is not accepted as a number, so true must not slip through as 1.
        QTest::newRow("receiving edited, number a flag")
            << "updateReceiving" << QByteArray("PUT") << "/api/receivings/rc1"
            << json(200, R"({"data":{"id":"rc1","number":true}})") << server << true;
        QTest::newRow("stock-in, number a word")
            << "createReceipt" << QByteArray("POST") << "/api/stock-ops"
            << json(201, R"({"data":{"number":"N12"}})") << server << true;
        QTest::newRow("write-off, number an object")
            << "createWriteoff" << QByteArray("POST") << "/api/stock-ops"
            << json(200, R"({"data":{"number":{"n":12}}})") << server << true;
        // For a 403 the user reads a fixed text; the server's "x" is not shown.
        QTest::newRow("write-off, refused") << "createWriteoff" << QByteArray("POST") << "/api/stock-ops"
                                            << json(403, R"({"error":"x"})") << "Ruxsat yo'q" << false;
        QTest::newRow("inventory, number a word")
            << "createInventory" << QByteArray("POST") << "/api/inventories"
            << json(201, R"({"data":{"number":"N3"}})") << server << true;
        QTest::newRow("supplier order, number a word")
            << "createSupplierOrder" << QByteArray("POST") << "/api/supplier-orders"
            << json(201, R"({"data":{"id":"o1","number":"N5"}})") << server << true;
        // The text looks like an order id but is still refused, because "data" has to be an
        // object.
        QTest::newRow("supplier order, data a text")
            << "createSupplierOrder" << QByteArray("POST") << "/api/supplier-orders"
            << json(201, R"({"data":"o1"})") << server << true;
        QTest::newRow("order received, number a word")
            << "receiveSupplierOrder" << QByteArray("POST") << "/api/supplier-orders/o1/receive"
            << json(201, R"({"data":{"number":"N31"}})") << server << true;
        // The readable count of 3 items does not rescue the reply when the other count is a word.
        QTest::newRow("automatic orders, count a word")
            << "runAutoReorder" << QByteArray("POST") << "/api/supplier-orders/auto-reorder"
            << json(200, R"({"data":{"orders":"ikki","items":3}})") << server << true;
        QTest::newRow("return, number a word")
            << "createReturn" << QByteArray("POST") << "/api/retail-returns"
            << json(201, R"({"data":{"number":"Q4"}})") << server << true;
        QTest::newRow("counterparty, balance a word")
            << "createCounterparty" << QByteArray("POST") << "/api/counterparties"
            << json(201, R"({"data":{"id":"c9","name":"Ali","balance":"ortiq"}})") << server << true;
        // All fields present are of the right kind; what makes this reply unreadable is the
        // missing id of the new customer.
        QTest::newRow("customer, no id") << "createCustomer" << QByteArray("POST") << "/api/counterparties"
                                         << json(201, R"({"data":{"name":"Ali"}})") << server << true;
        QTest::newRow("product, data a list") << "createProduct" << QByteArray("POST") << "/api/products"
                                              << json(201, R"({"data":[]})") << server << true;
    }
    // Take "receiving, number a word": the 201 keeps the key, the second press sends the same one,
    // and the server handles one write. With "receiving, refused" the 400 retires the key, the
    // second press carries a new one, and the server handles two.
    void aSuccessThatCannotBeReadKeepsItsKey()
    {
        QFETCH(QString, write);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        QFETCH(QString, said);
        QFETCH(bool, kept);
        TestContext t;
        // Makes the server answer a key it has seen from its stored reply; without this the
        // handled count would be 2 even for a kept key.
        t.server.honourKeys = true;
        t.server.on(method, path, reply);
        // value() returns a copy, and binding it to a const reference keeps that copy alive to the
        // end of the test.
        const Made &op = madeWrites().value(write);
        QVERIFY(op);
        RetryKey action;
        // Both attempts pass the same form text, so a change of key can only come from settling
        // the first result.
        const ActionKey first = action.forAttempt("the same form");
        const WriteResult once = op(t.ctx(), first);
        QVERIFY(once.hasError());
        QCOMPARE(once.errorText(), said);
        QCOMPARE(once.keepsKey(), kept);
        // This has to come between the two attempts: it is the step that tells the RetryKey
        // whether to hold the key or let it go.
        action.settle(once);
        const ActionKey second = action.forAttempt("the same form");
        QCOMPARE(second == first, kept);
        const WriteResult again = op(t.ctx(), second);
        QCOMPARE(again.errorText(), said);
        const QList<RecordedRequest> sent = t.server.requestsTo(method, path);
        // Two requests go out in both cases. A kept key does not suppress the second one; it is
        // the server that recognises the repeat.
        QCOMPARE(sent.size(), 2);
        // Compares the headers as received, so a key that is kept in memory but not sent would be
        // noticed.
        QCOMPARE(sent.at(0).header("Idempotency-Key") == sent.at(1).header("Idempotency-Key"), kept);
        // Done once when the key was kept; a refusal acted on each time.
        QCOMPARE(t.server.handled(method, path), kept ? 1 : 2);
    }
};

} // namespace test_unreadable_writes

using test_unreadable_writes::UnreadableWritesTest;
// No page is loaded here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(UnreadableWritesTest)
#include "test_unreadable_writes.moc"
