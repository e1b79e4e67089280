/*
 * Checks the JSON that write calls put on the wire, above all the order of its keys. A table maps
 * the name of a write to a call with fixed arguments; sent() runs one such call in a fresh
 * context, against a server that answers 200 {}, and hands back the last request recorded. The
 * key-order and exact-body tests both take that path, so a new write needs an entry in the table
 * and at least one row naming it. OrderedJson, the writer beneath the bodies, is tested on its
 * own, without any request.
 */
#include "backoffice/cash_endpoints.h"
#include "backoffice/chat_repository.h"
#include "backoffice/counterparty_endpoints.h"
#include "backoffice/json_key_order.h"
#include "backoffice/ordered_json.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "backoffice/report_endpoints.h"
#include "backoffice/sales_endpoints.h"
#include "backoffice/staff_endpoints.h"
#include "backoffice/stock_doc_endpoints.h"
#include "backoffice/supplier_order_endpoints.h"
#include "backoffice/task_endpoints.h"
#include "device/device_repository.h"
#include "endpoint_rows.h"
#include "test_context.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <limits>

namespace test_request_bodies {
// Write bodies go out with their fields in the order the back office lists
// them: the writer keeps the order it is given, and every write gives it.
namespace {
using Write = std::function<void(AppContext &, const QString &dir)>;

// Shared by the documents that carry items. The quantity is whole and the price has a fraction, so
// the exact body shows both forms: "quantity":2.0 and "price":1500.5.
const QList<DocItemInput> lines{{QStringLiteral("p1"), 2, 1500.5}};

// The receiving both its create and its update send.
GoodsDocument receiving(const QString &id, const QString &comment)
{
    GoodsDocument d;
    // Empty for the create and "r1" for the update. Neither expected body has an id key, so it
    // must not leak into the JSON.
    d.id = id;
    d.counterpartyId = "cp1";
    d.warehouseId = "w1";
    d.number = 12;
    d.date = "2025-03-05T04:00:00.000Z";
    d.currency = QStringLiteral("USD");
    d.legalEntityId = QStringLiteral("le1");
    d.acceptedById = QStringLiteral("u1");
    // The update passes an empty comment and its row still expects the comment key, so empty text
    // must be sent rather than dropped.
    d.comment = comment;
    // The document holds its own line type, so the shared lines are converted. The keys expected
    // for an item stay productId, quantity, price.
    d.items = GoodsDocumentLine::of(lines);
    return d;
}

// Writes a four-byte file for the calls that read an image from disk and returns its path. The
// tests look only at the keys built around the image, so the file need not be a picture that can
// be decoded. The path is returned even if the file could not be opened.
QString photo(const QString &dir)
{
    const QString path = dir + QStringLiteral("/chek.png");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArrayLiteral("\x89PNG"));
    return path;
}

// Sets 16 fields, while the createProduct row expects 20 keys. The others, unit, retailPrice,
// autoBarcode and retailCurrencyCode, must appear in the body without being set here.
NewProduct fullProduct()
{
    NewProduct p;
    p.name = "Non";
    p.salePrice = 5000;
    p.article = "A1";
    p.barcode = "478";
    p.buyCurrencyCode = "USD";
    p.buyPrice = 3;
    p.countryCode = "UZ";
    p.description = "Issiq";
    p.extraBarcodes = QStringList{"479"};
    p.groupId = "g1";
    p.initialQuantity = 4;
    p.minStock = 1;
    p.productNumber = 7;
    p.saleCurrencyCode = "UZS";
    p.supplierId = "s1";
    p.weight = 0.5;
    return p;
}

// Leaves the three prices, retailCurrencyCode and minStock unset, yet the updateProductFull row
// expects their keys. An unset field of this update therefore must not vanish from the body.
ProductUpdate fullUpdate()
{
    ProductUpdate u;
    u.name = "Non";
    u.article = "A1";
    u.barcode = "478";
    u.buyCurrencyCode = "USD";
    u.countryCode = "UZ";
    u.description = "Issiq";
    u.groupId = "g1";
    u.productNumber = 7;
    u.saleCurrencyCode = "UZS";
    u.supplierId = "s1";
    u.unit = "kg";
    u.weight = 0.5;
    return u;
}

// Each write with every optional field given, so every key shows.
const QHash<QString, Write> &writes()
{
    // Built on first use and then kept, so the reference returned stays valid. The calls capture
    // nothing and take the context as an argument, which lets each test run them in a context of
    // its own. The names are the ones used in the data rows.
    static const QHash<QString, Write> all{
        // counterparties and payments
        {"createCounterparty",
         [](AppContext &c, const QString &) {
             await(
                 CounterpartyEndpoints::of(c).createCounterparty("Ali", QStringLiteral("+998"), "SUPPLIER"));
         }},
        {"updateCounterparty",
         [](AppContext &c, const QString &) {
             await(CounterpartyEndpoints::of(c).updateCounterparty("c1", "Ali", "+998"));
         }},
        {"createCustomer",
         [](AppContext &c, const QString &) {
             // No type is passed here, but the row expects a type key after name, so the endpoint
             // has to supply it.
             await(CounterpartyEndpoints::of(c).createCustomer(
                 NewCustomer{"Ali", QStringLiteral("+998"), QStringLiteral("a@b.uz"), "Ali",
                             QStringLiteral("/u/a.png"), QStringLiteral("Valiyev"), QStringLiteral("ali")}));
         }},
        {"sendDebtReminder",
         [](AppContext &c, const QString &) { await(CounterpartyEndpoints::of(c).sendDebtReminder("c1")); }},
        {"paySupplier",
         [](AppContext &c, const QString &) {
             // The amount paid and the part set against the receiving differ on purpose: 250000
             // and 100000 land in different places of the exact body, so swapping them would show.
             await(CounterpartyEndpoints::of(c).paySupplier(
                 SupplierPayment{"c1", 250000, QStringLiteral("Naqd"), QStringLiteral("r1"), 100000,
                                 QStringLiteral("UZS"), QStringLiteral("2025-03-05")}));
         }},
        {"repayDebt",
         [](AppContext &c, const QString &) { await(CounterpartyEndpoints::of(c).repayDebt("c1", 250000)); }},
        {"createPayment",
         [](AppContext &c, const QString &) {
             // Only one amount is given. The exact body expects it twice, as the payment and as
             // the allocation to r1, so the whole sum goes to that receiving.
             await(CounterpartyEndpoints::of(c).createPayment("OUTGOING", "c1", 250000,
                                                              QStringLiteral("Naqd"), QStringLiteral("r1")));
         }},
        {"updatePayment",
         [](AppContext &c, const QString &) {
             await(CounterpartyEndpoints::of(c).updatePayment("pay1", 5000, "Izoh"));
         }},
        {"allocatePayment",
         [](AppContext &c, const QString &) {
             await(CounterpartyEndpoints::of(c).allocatePayment("pay1", "r1", 5000));
         }},
        // receivings, stock operations, inventories, supplier orders
        {"createReceiving",
         [](AppContext &c, const QString &) {
             await(ReceivingEndpoints::of(c).createReceiving(receiving({}, QStringLiteral("Izoh"))));
         }},
        {"updateReceiving",
         [](AppContext &c, const QString &) {
             await(ReceivingEndpoints::of(c).updateReceiving(receiving(QStringLiteral("r1"), QStringLiteral(""))));
         }},
        {"createReceipt",
         [](AppContext &c, const QString &) {
             // The leading flag is the only difference from the write-off call below. Both bodies
             // have the same top-level keys, so the rows do not tell the two apart by the value of
             // type.
             await(StockDocEndpoints::of(c).createStockOp({false, "w1", "Izoh", lines}));
         }},
        {"createWriteoff",
         [](AppContext &c, const QString &) {
             await(StockDocEndpoints::of(c).createStockOp({true, "w1", "Izoh", lines}));
         }},
        {"createInventory",
         [](AppContext &c, const QString &) {
             // The line is given as count first and product second, while the body must list
             // productId before actual.
             await(StockDocEndpoints::of(c).createInventory({"w1", "Izoh", {InventoryLine{3, "p1"}}}));
         }},
        {"scanReceiving",
         [](AppContext &c, const QString &dir) {
             await(ReceivingEndpoints::of(c).scanReceiving({photo(dir)}));
         }},
        {"createSupplierOrder",
         [](AppContext &c, const QString &) {
             await(SupplierOrderEndpoints::of(c).createSupplierOrder({"cp1", "w1", lines}));
         }},
        // sales, returns, shifts
        {"updateSale",
         [](AppContext &c, const QString &) {
             // The counterparty comes first in the struct but fourth in the body, so the body's
             // order cannot be taken from the order of the struct's values.
             await(SalesEndpoints::of(c).updateSale("s1",
                                                    SaleEdit{QStringLiteral("cp1"), lines, 9, 3000, "CASH"}));
         }},
        {"createReturn",
         [](AppContext &c, const QString &) {
             // The arguments run in the reverse of the body, which must read shiftId, saleId,
             // items.
             await(SalesEndpoints::of(c).createReturn(lines, QStringLiteral("s1"), "sh1"));
         }},
        {"updateRetailReturn",
         [](AppContext &c, const QString &) {
             await(SalesEndpoints::of(c).updateRetailReturn("r1",
                                                            ReturnEdit{QStringLiteral("Izoh"), lines, "s1"}));
         }},
        {"enqueuePrint",
         [](AppContext &c, const QString &) { await(SalesEndpoints::of(c).enqueuePrint("s1")); }},
        {"closeShift",
         [](AppContext &c, const QString &) { await(SalesEndpoints::of(c).closeShift("sh1", 100)); }},
        // products
        {"createProduct",
         [](AppContext &c, const QString &) { await(ProductEndpoints::of(c).createProduct(fullProduct())); }},
        {"updateProductFull",
         [](AppContext &c, const QString &) {
             await(ProductEndpoints::of(c).updateProductFull("p1", fullUpdate()));
         }},
        {"bulkUpdateProducts",
         [](AppContext &c, const QString &) {
             // Five values go in, but besides ids the row expects only groupId, salePrice,
             // minStock and archived. One of the two flags therefore gets no key of its own.
             await(ProductEndpoints::of(c).bulkUpdateProducts(
                 {"p1", "p2"}, BulkProductEdit{true, false, QStringLiteral("g1"), 2, 5000}));
         }},
        {"enqueueLabelPrint",
         [](AppContext &c, const QString &) {
             // One value of the item is missing, yet the row for "payload items 0" still expects
             // name, barcode, price and count, so a missing value must keep its key.
             await(ProductEndpoints::of(c).enqueueLabelPrint(
                 {LabelJobItem{"Non", std::nullopt, 5000, 2}},
                 LabelJobLayout{1, 30, 1, 0, 0, 1, 40, true, "Do'kon"}));
         }},
        // cash and currencies
        {"cashInOut",
         [](AppContext &c, const QString &) {
             // The flag has no key in the body: the row expects accountId, amount and comment
             // alone.
             await(CashEndpoints::of(c).cashInOut("a1", "Izoh", true, 5000));
         }},
        {"createExpense",
         [](AppContext &c, const QString &) {
             await(CashEndpoints::of(c).createExpense("a1", "Ijara", "Mart", 5000));
         }},
        {"updateCurrencyRate",
         [](AppContext &c, const QString &) {
             await(CashEndpoints::of(c).updateCurrencyRate("cur1", 12650));
         }},
        // users, salary, attendance, organisation
        {"updateMyProfile",
         [](AppContext &c, const QString &) {
             await(StaffEndpoints::of(c).updateMyProfile("Ali", "+998", "Kassir"));
         }},
        {"changePassword",
         [](AppContext &c, const QString &) {
             await(StaffEndpoints::of(c).changePassword("eski12", "yangi12"));
         }},
        {"createUser",
         [](AppContext &c, const QString &) {
             // The last argument is left empty, but salaryWarehouseId is still expected at the end
             // of the body.
             await(StaffEndpoints::of(c).createUser("a@b.uz", "Ali", "parol12", QStringLiteral("Kassir"),
                                                    "CASHIER", 2.5, std::nullopt));
         }},
        {"updateUser",
         [](AppContext &c, const QString &) {
             await(StaffEndpoints::of(c).updateUser("u1", QStringLiteral("Ali"), QStringLiteral("parol12"),
                                                    "Kassir", "CASHIER", 2.5, QStringLiteral("w1")));
         }},
        {"paySalary",
         [](AppContext &c, const QString &) { await(StaffEndpoints::of(c).paySalary("u1", 5000)); }},
        {"saveWorkSession",
         [](AppContext &c, const QString &) {
             await(StaffEndpoints::of(c).saveWorkSession("u1", "2025-03-05", "09:00", "18:00"));
         }},
        {"updateOrgSettings low stock",
         [](AppContext &c, const QString &) {
             // Only the fields set on the change may reach the body, so this entry yields two keys
             // and the attendance entry below yields four. A field set to false counts as set and
             // is sent.
             OrgSettingsChange change;
             change.lowStockNotify = true;
             change.lowStockEmail = false;
             await(StaffEndpoints::of(c).updateOrgSettings(change));
         }},
        {"updateOrgSettings attendance",
         [](AppContext &c, const QString &) {
             OrgSettingsChange change;
             change.geoAttendance = true;
             change.workLat = 41.3;
             change.workLng = 69.2;
             change.workRadiusM = 150;
             await(StaffEndpoints::of(c).updateOrgSettings(change));
         }},
        // tasks
        {"createTask",
         [](AppContext &c, const QString &) {
             await(TaskEndpoints::of(c).createTask(QStringLiteral("c1"),
                                                   QStringLiteral("2025-03-05T10:00:00"), "HIGH",
                                                   "Qo'ng'iroq", QStringLiteral("Ertaga"), "NEW"));
         }},
        {"updateTask",
         [](AppContext &c, const QString &) {
             // Empty text and an explicit null both have to stay in the body: the row expects
             // description and dueDate between title and status. Leaving out a key would need an
             // undefined value instead.
             await(TaskEndpoints::of(c).updateTask("t1", "DONE", QStringLiteral("Qo'ng'iroq"),
                                                   QStringLiteral(""), QJsonValue(QJsonValue::Null),
                                                   QStringLiteral("LOW")));
         }},
        // assistant
        {"askAssistant",
         [](AppContext &c, const QString &dir) {
             // The photo is created before the call, in the test's directory, because the endpoint
             // is given only its path.
             await(ReportEndpoints::of(c).askAssistant({{"user", "Salom"}}, photo(dir)));
         }},
        {"executeAssistantAction",
         [](AppContext &c, const QString &) {
             await(ReportEndpoints::of(c).executeAssistantAction(QJsonObject{{"type", "create_task"}}));
         }},
        // chat, calls, devices
        {"openDm", [](AppContext &c, const QString &) { await(c.get<ChatRepository>().openDm("u1", {})); }},
        {"createGroup",
         [](AppContext &c, const QString &) { await(c.get<ChatRepository>().createGroup("G", {"u1"}, {})); }},
        {"send",
         [](AppContext &c, const QString &) { await(c.get<ChatRepository>().send("c1", "x", "TEXT", {})); }},
        {"sendMedia",
         [](AppContext &c, const QString &) {
             await(c.get<ChatRepository>().sendMedia(
                 "c1", ChatMediaMessage{"audio", "/u/a.m4a", 3000, "VOICE", QStringLiteral("x")}, {}));
         }},
        {"scheduleMessage",
         [](AppContext &c, const QString &) {
             // The message kind is not among the arguments, though the row expects kind right
             // after text, so the repository adds it.
             await(c.get<ChatRepository>().scheduleMessage("c1", QStringLiteral("2025-03-05T10:00:00Z"), true,
                                                           "x", {}));
         }},
        {"reactMessage",
         [](AppContext &c, const QString &) { await(c.get<ChatRepository>().reactMessage("m1", "+1", {})); }},
        {"renameGroup",
         [](AppContext &c, const QString &) { await(c.get<ChatRepository>().renameGroup("c1", "G", {})); }},
        {"addMembers",
         [](AppContext &c, const QString &) { await(c.get<ChatRepository>().addMembers("c1", {"u2"}, {})); }},
        {"leaveGroup",
         [](AppContext &c, const QString &) { await(c.get<ChatRepository>().leaveGroup("c1", {})); }},
        {"postSignal",
         [](AppContext &c, const QString &) {
             await(c.get<ChatRepository>().postSignal("c1", "call1", "offer", QStringLiteral("{}"),
                                                      QStringLiteral("u2"), {}));
         }},
        {"heartbeat", [](AppContext &c, const QString &) { await(c.get<DeviceRepository>().heartbeat()); }},
    };
    return all;
}

// The one request a write sent, with every route answering 200 {}.
RecordedRequest sent(const QString &write)
{
    // A new context for each call keeps the recorded requests of one write apart from those of
    // another.
    TestContext t;
    rows::answerAll(t.server, FakeReply::json(QJsonObject{}));
    // An unknown name would give an empty std::function here, and calling that throws. keyOrder
    // therefore checks the name before it gets this far.
    writes().value(write)(t.ctx(), t.dir.path());
    settleNetwork(t);
    // The last request is taken as the write, so a write that sends something afterwards would be
    // judged by the wrong body. If nothing was sent, the blank request has an empty body, which
    // the callers' checks reject.
    return t.server.requests.isEmpty() ? RecordedRequest{} : t.server.last();
}
} // namespace

class RequestBodiesTest : public QObject
{
    Q_OBJECT
private slots:
    void writer_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");
        // The value is written out when the row is added, not when the test runs. That is why the
        // same object can be changed between rows without altering the earlier ones.
        const auto row = [](const char *name, const OrderedJson &v, const QByteArray &expected) {
            QTest::newRow(name) << v.toJson() << expected;
        };
        OrderedJson o = OrderedJson::object();
        o.add("z", 1).add("a", 2).add("m", 3);
        row("members in the order added", o, R"({"z":1,"a":2,"m":3})");
        // Replaces the 2 under "a" but leaves it between z and m instead of moving it to the end.
        o.add("a", "b");
        row("a key added again keeps its place", o, R"({"z":1,"a":"b","m":3})");
        // The key is already there with the value 1, so adding an undefined value takes it out of
        // the object.
        o.add("z", OrderedJson());
        row("an undefined value leaves its key out", o, R"({"a":"b","m":3})");
        OrderedJson nested = OrderedJson::object();
        OrderedJson list = OrderedJson::array();
        // Three values are appended but two are written: the undefined one in the middle leaves no
        // gap and no null, while the explicit null under "y" is kept.
        list.append(OrderedJson::object().add("y", nullptr).add("x", true))
            .append(OrderedJson())
            .append(false);
        nested.add("list", list).add("empty", OrderedJson::object()).add("none", OrderedJson::array());
        row("nested objects and lists", nested,
            R"({"list":[{"y":null,"x":true},false],"empty":{},"none":[]})");
        // The fraction keeps doubles apart from integers, which are written bare, as the 1 under
        // "z" above.
        row("a whole double keeps a fraction", 5000.0, "5000.0");
        // Uses as many digits as are needed to read back the same double, so the usual rounding
        // error of this sum stays visible.
        row("a double as its shortest digits", 0.1 + 0.2, "0.30000000000000004");
        row("a negative fraction", -2.5, "-2.5");
        row("a large double", 1e20, "1e+20");
        // JSON has no token for infinity, and writing one would make the whole body unreadable.
        row("what JSON cannot hold", std::numeric_limits<double>::infinity(), "null");
        // This is 2^53 + 1, which a double cannot hold; passing through one would change the last
        // digit to 2.
        row("an integer", qint64(9007199254740993), "9007199254740993");
        // The quote and the backslash are escaped, the slash is left alone. JSON permits either
        // form for a slash, so this pins the one the writer uses.
        row("quote, backslash, slash", QStringLiteral("a\"b\\c/d"), "\"a\\\"b\\\\c/d\"");
        row("short escapes", QStringLiteral("\b\f\n\r\t"), "\"\\b\\f\\n\\r\\t\"");
        row("other control characters", QString(QChar(1)) + QChar(0x1f) + QChar(0x7f),
            "\"\\u0001\\u001f\x7f\"");
        row("UTF-8 as it is", QStringLiteral("Oʻzbek ёқ 😀"), "\"Oʻzbek ёқ 😀\"");
        row("a list of texts", OrderedJson::texts({"a", "b"}), R"(["a","b"])");
        // The spaces around the value are trimmed, but the one after the comma and the order of b
        // before a survive, as the text is not parsed and written again.
        row("text kept as written", *OrderedJson::raw(R"( {"b":1, "a":[2]} )"), R"({"b":1, "a":[2]})");
        row("undefined writes nothing", OrderedJson(), "");
    }
    void writer()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        QCOMPARE(written, expected);
    }

    // Every character of a text reads back through the JSON parser.
    void textsReadBack()
    {
        // Covers U+0000 to U+024F, which takes in NUL, the control characters, the quote, the
        // backslash and letters of two UTF-8 bytes.
        QString all;
        for (char16_t c = 0; c < 0x250; ++c)
            all += QChar(c);
        // Adds a character outside the 16-bit range, stored as a surrogate pair, and the line
        // separator, which JSON allows unescaped.
        all += QStringLiteral("😀\u2028");
        OrderedJson o = OrderedJson::object();
        // Using the text as key and value at once checks that keys are escaped in the same way as
        // values.
        o.add(all, all);
        const QJsonObject back = QJsonDocument::fromJson(o.toJson()).object();
        QCOMPARE(back.value(all).toString(), all);
        // Checks the direct conversion as well, which does not depend on the parser above.
        QCOMPARE(o.toJsonValue(), QJsonValue(QJsonObject{{all, all}}));
    }

    // Raw text goes into a body unchanged, so an empty, cut-off or doubled value would break the
    // JSON around it. A single bare number is one complete value and is accepted.
    void rawRefusesWhatIsNotOneValue()
    {
        for (const QByteArray &text :
             {QByteArray(), QByteArray("{"), QByteArray("1 2"), QByteArray("{}{}"), QByteArray("<html>")})
            QVERIFY2(!OrderedJson::raw(text), text.constData());
        QCOMPARE(OrderedJson::raw("5")->toJson(), QByteArray("5"));
    }

    // Equal bodies give equal content; another order or value, another.
    void keyContent()
    {
        // Both fields get the same amount, so swapping the two names changes nothing but the order
        // of the keys.
        const auto body = [](const char *first, const char *second, double amount) {
            OrderedJson o = OrderedJson::object();
            o.add(first, amount).add(second, amount);
            return o.keyContent();
        };
        QCOMPARE(body("a", "b", 1), body("a", "b", 1));
        QVERIFY(body("a", "b", 1) != body("b", "a", 1));
        QVERIFY(body("a", "b", 1) != body("a", "b", 2));
        QCOMPARE(DocItemInput::keyContent(lines), DocItemInput::keyContent(lines));
        QVERIFY(DocItemInput::keyContent(lines) != DocItemInput::keyContent({}));
    }

    // The keys the fake back office read from each write's body, in the order
    // they came, at a path inside it ("" the body itself).
    void keyOrder_data()
    {
        // The path column is a list of steps separated by spaces: "allocations 0" means the field
        // allocations, then its first element. The keys column lists what must be found there,
        // also separated by single spaces.
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("keys");
        const auto row = [](const QString &write, const QString &path, const QString &keys) {
            // The path is part of the row name, so rows for the same write stay distinct and a
            // failure says which object was wrong, as in "createPayment allocations 0".
            QTest::newRow(qPrintable(path.isEmpty() ? write : write + ' ' + path)) << write << path << keys;
        };
        // One constant for the writes that send product lines, so they are held to the same item
        // layout.
        const QString item = "productId quantity price";
        row("createCounterparty", "", "name type phone");
        row("updateCounterparty", "", "name phone");
        row("createCustomer", "", "name type phone firstName lastName email telegramUsername imageUrl");
        row("sendDebtReminder", "", "counterpartyId");
        row("paySupplier", "", "type counterpartyId amount currency date comment allocations");
        row("paySupplier", "allocations 0", "receivingId amount");
        row("repayDebt", "", "type counterpartyId amount");
        row("createPayment", "", "type counterpartyId amount comment allocations");
        row("createPayment", "allocations 0", "receivingId amount");
        row("updatePayment", "", "amount comment");
        row("allocatePayment", "", "receivingId amount");
        row("createReceiving", "",
            "counterpartyId warehouseId paid number date currency legalEntityId acceptedById comment items");
        row("createReceiving", "items 0", item);
        // Same order as the create, but without paid, which only a new receiving sends.
        row("updateReceiving", "",
            "counterpartyId warehouseId number date currency legalEntityId acceptedById comment items");
        row("updateReceiving", "items 0", item);
        row("createReceipt", "", "type warehouseId comment items");
        row("createReceipt", "items 0", item);
        row("createWriteoff", "", "type warehouseId comment items");
        row("createInventory", "", "warehouseId comment items");
        row("createInventory", "items 0", "productId actual");
        // Checks only the first image; the top level of this body has no row of its own.
        row("scanReceiving", "images 0", "data mediaType");
        row("createSupplierOrder", "", "counterpartyId warehouseId items");
        row("createSupplierOrder", "items 0", item);
        row("updateSale", "", "items paymentType paid counterpartyId discountPercent number");
        row("updateSale", "items 0", item);
        row("createReturn", "", "shiftId saleId items");
        row("createReturn", "items 0", item);
        row("updateRetailReturn", "", "saleId comment items");
        row("updateRetailReturn", "items 0", item);
        row("enqueuePrint", "", "saleId");
        row("closeShift", "", "closingCash");
        row("createProduct", "",
            "name unit salePrice retailPrice buyPrice barcode autoBarcode initialQuantity article groupId "
            "supplierId countryCode minStock weight productNumber description extraBarcodes saleCurrencyCode "
            "buyCurrencyCode retailCurrencyCode");
        row("updateProductFull", "",
            "name article productNumber barcode unit salePrice retailPrice buyPrice saleCurrencyCode "
            "retailCurrencyCode buyCurrencyCode groupId supplierId countryCode description minStock weight");
        row("bulkUpdateProducts", "", "ids groupId salePrice minStock archived");
        row("enqueueLabelPrint", "", "type payload");
        row("enqueueLabelPrint", "payload",
            "items widthMm heightMm offsetXmm offsetYmm storeName showPrice nameScale priceScale "
            "barcodeScale");
        row("enqueueLabelPrint", "payload items 0", "name barcode price count");
        row("cashInOut", "", "accountId amount comment");
        row("createExpense", "", "accountId amount article comment");
        row("updateCurrencyRate", "", "rate");
        row("updateMyProfile", "", "name phone position");
        row("changePassword", "", "currentPassword newPassword");
        row("createUser", "", "name email password role position salaryPercent salaryWarehouseId");
        // Not the order of createUser: email is gone and password moves behind salaryPercent.
        row("updateUser", "", "name role position salaryPercent password salaryWarehouseId");
        row("paySalary", "", "userId amount");
        row("saveWorkSession", "", "userId day checkIn checkOut");
        row("updateOrgSettings low stock", "", "lowStockNotify lowStockEmail");
        row("updateOrgSettings attendance", "", "geoAttendance workLat workLng workRadiusM");
        row("createTask", "", "title description dueDate counterpartyId priority status");
        // Unlike createTask, this body has no counterpartyId and puts status before priority.
        row("updateTask", "", "title description dueDate status priority");
        row("askAssistant", "", "messages image");
        row("askAssistant", "messages 0", "role content");
        row("askAssistant", "image", "data mediaType");
        row("executeAssistantAction", "", "action");
        row("openDm", "", "userId");
        row("createGroup", "", "name memberIds");
        row("send", "", "text kind");
        row("sendMedia", "", "kind attachmentUrl attachmentType durationMs text");
        row("scheduleMessage", "", "text kind scheduledFor sendWhenOnline");
        row("reactMessage", "", "emoji");
        // Renaming, adding members and leaving each put action first, followed by whatever that
        // change needs; leaving needs nothing more.
        row("renameGroup", "", "action name");
        row("addMembers", "", "action memberIds");
        row("leaveGroup", "", "action");
        row("postSignal", "", "callId type payload to");
        row("heartbeat", "", "deviceId name platform");
    }
    void keyOrder()
    {
        QFETCH(QString, write);
        QFETCH(QString, path);
        QFETCH(QString, keys);
        QVERIFY2(writes().contains(write), qPrintable(write));
        const RecordedRequest r = sent(write);
        // Tells a write that sent no body apart from one with the wrong keys, before the body is
        // searched.
        QVERIFY2(!r.body.isEmpty(), r.body.constData());
        // Skipping empty parts turns the path "" into no steps, meaning the body itself; otherwise
        // it would become one step with an empty name. The lists are compared whole, so a missing
        // or extra key fails just like a misplaced one.
        QCOMPARE(jsonKeysInOrder(r.body, path.split(' ', Qt::SkipEmptyParts)), keys.split(' '));
    }

    // The two bodies the back office reads most strictly, byte for byte.
    void exactBodies_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QByteArray>("body");
        // Receiving 12 is an integer and is written bare, while amounts and quantities are doubles
        // and keep their ".0". The paid field is expected as 0.0 although receiving() does not set
        // it.
        QTest::newRow("receiving") << "createReceiving"
                                   << QByteArray(
                                          R"({"counterpartyId":"cp1","warehouseId":"w1","paid":0.0,)"
                                          R"("number":12,"date":"2025-03-05T04:00:00.000Z","currency":"USD",)"
                                          R"("legalEntityId":"le1","acceptedById":"u1","comment":"Izoh",)"
                                          R"("items":[{"productId":"p1","quantity":2.0,"price":1500.5}]})");
        QTest::newRow("payment") << "createPayment"
                                 << QByteArray(
                                        R"({"type":"OUTGOING","counterpartyId":"c1","amount":250000.0,)"
                                        R"("comment":"Naqd","allocations":[{"receivingId":"r1",)"
                                        R"("amount":250000.0}]})");
        QTest::newRow("supplier payment")
            << "paySupplier"
            << QByteArray(R"({"type":"OUTGOING","counterpartyId":"c1","amount":250000.0,"currency":"UZS",)"
                          R"("date":"2025-03-05","comment":"Naqd","allocations":[{"receivingId":"r1",)"
                          R"("amount":100000.0}]})");
        // The type is INCOMING here and OUTGOING for a supplier payment. The caller passes neither
        // to these two calls, so this row guards the direction of the money.
        QTest::newRow("debt repaid") << "repayDebt"
                                     << QByteArray(
                                            R"({"type":"INCOMING","counterpartyId":"c1","amount":250000.0})");
    }
    void exactBodies()
    {
        QFETCH(QString, write);
        QFETCH(QByteArray, body);
        const RecordedRequest r = sent(write);
        QCOMPARE(r.body, body);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        // Only the presence of the action key is checked; its value is not part of what these rows
        // pin down.
        QVERIFY(!r.header(ActionKey::kHeader).isEmpty());
    }
};

} // namespace test_request_bodies

using test_request_bodies::RequestBodiesTest;
// Supplies main() for this test program, which runs the slots of the class named here.
QTEST_MAIN(RequestBodiesTest)
#include "test_request_bodies.moc"
