/*
 * Checks the supplier-order endpoints from both sides: the HTTP request an operation sends, and
 * the result it makes of a given reply. run() turns an operation name into one endpoint call,
 * waits for it and renders the result as JSON, so the rows can state expected results as plain
 * text. The table slots fill in the rows, and the slots that use them hand run() to the shared
 * checkers. A new operation needs a branch in run(), a place in allOps and rows in both tables.
 */
#include "backoffice/supplier_order_endpoints.h"
#include "endpoint_rows.h"
#include "record_json.h"

namespace test_supplier_order_endpoints {
using namespace rows;

namespace {
// Expected when the network fails, for the draft read and most writes; runAutoReorder expects the
// shorter "Tarmoq xatosi" instead.
const QString net = QStringLiteral("Tarmoq xatosi — internet kerak");
// An answer that cannot be read is the server's fault, not the network's.
const QString server = WriteRule::kServer;

// The records as rows state them; optional fields only when set.
QJsonObject ofOrder(const SupplierOrder &o)
{
    // These five members are written even if the reply left them out: an order read from
    // {"id":"O1"} shows number "", supplier "", items 0 and total 0.
    QJsonObject out{{"id", o.id},
                    {"number", o.number},
                    {"supplier", o.supplierName},
                    {"items", o.itemCount},
                    {"total", o.total}};
    recordjson::put(out, "status", o.status);
    recordjson::put(out, "date", o.date);
    return out;
}
// Null stands for a failed read and [] for an empty list, so a row can tell the two apart.
QJsonValue ofOrders(const records::ListRead<SupplierOrder> &read)
{
    if (!read)
        return QJsonValue::Null;
    QJsonArray out;
    for (const SupplierOrder &o : *read)
        out.append(ofOrder(o));
    return out;
}
// Lines become arrays in the order name, quantity, price, total. "lines" is inserted even when
// there are none, so a bare order is expected with "lines":[].
QJsonValue ofDetail(const std::optional<SupplierOrderDetail> &d)
{
    if (!d)
        return QJsonValue::Null;
    QJsonObject out = ofOrder(d->order);
    QJsonArray lines;
    for (const SupplierOrderLine &l : d->lines)
        lines.append(QJsonArray{l.name, l.quantity, l.price, l.total});
    out.insert("lines", lines);
    return out;
}
// As a write's result: {"ok", "error"} and the draft read.
QJsonValue ofDraft(const DraftRead &read)
{
    // Without a draft the read has failed and read.error holds the text. Giving this read the
    // shape of a write lets its rows use ok() and err() too.
    if (!read.draft)
        return QJsonObject{{"ok", false}, {"error", read.error}};
    QJsonObject draft{{"hasTelegram", read.draft->hasTelegram}};
    recordjson::put(draft, "warehouseId", read.draft->warehouseId);
    QJsonArray lines;
    // The values are told apart by position alone: ["P1","Un",2,5,3,900] means 2 available, a
    // minimum of 5, and 3 to order at 900. A new order here must be followed in the rows.
    for (const ReorderLine &l : read.draft->lines)
        lines.append(QJsonArray{l.productId, l.name, l.available, l.minStock, l.quantity, l.price});
    draft.insert("lines", lines);
    return QJsonObject{{"ok", true}, {"error", QJsonValue::Null}, {"draft", draft}};
}

// The arguments are fixed here, so the paths, queries and bodies in requests_data() have to agree
// with them.
QJsonValue run(TestContext &t, const QString &op)
{
    // Unencoded, the slash would split the id into two path segments; the request rows therefore
    // expect O%2F1.
    const QString id = QStringLiteral("O/1");
    if (op == "supplierOrders")
        return ofOrders(await(SupplierOrderEndpoints::of(t.ctx()).supplierOrders()));
    if (op == "supplierOrderDetail")
        return ofDetail(await(SupplierOrderEndpoints::of(t.ctx()).supplierOrderDetail(id)));
    if (op == "runAutoReorder")
        return toJson(await(SupplierOrderEndpoints::of(t.ctx()).runAutoReorder()));
    // This id travels in the query, where a slash does not end a segment, so its row expects a
    // plain S/1.
    if (op == "reorderDraft")
        return ofDraft(await(SupplierOrderEndpoints::of(t.ctx()).reorderDraft("S/1")));
    // The braces fill the input in order: counterparty, warehouse, then one item, 10 of P1 at
    // 12000.
    if (op == "createSupplierOrder")
        return toJson(await(SupplierOrderEndpoints::of(t.ctx()).createSupplierOrder(
            {"C1", "W1", {DocItemInput{"P1", 10, 12000}}})));
    if (op == "sendSupplierOrderTelegram")
        return toJson(await(SupplierOrderEndpoints::of(t.ctx()).sendSupplierOrderTelegram({id})));
    if (op == "receiveSupplierOrder")
        return toJson(await(SupplierOrderEndpoints::of(t.ctx()).receiveSupplierOrder({id})));
    // qFatal() ends the program, so a mistyped name in a row cannot pass as a null result. It does
    // not return, hence no return statement after it.
    qFatal("unknown operation %s", qPrintable(op));
}

// Used for the malformed replies only. An operation left out here still compiles and passes, but
// is not tried against them.
const QStringList allOps{"supplierOrders",      "supplierOrderDetail", "runAutoReorder",
                         "reorderDraft",        "createSupplierOrder", "sendSupplierOrderTelegram",
                         "receiveSupplierOrder"};
} // namespace

// Qt Test pairs slots by name: it calls requests_data() first, then requests() once for each row,
// and likewise for outcomes. Renaming one slot of a pair breaks the link.
class SupplierOrderEndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row gives the operation, method, path, query and body, in that order. The body stays empty
    // for the POSTs that say all they need in the path.
    void requests_data()
    {
        addRequestColumns();

        QTest::newRow("orders") << "supplierOrders"
                                << "GET"
                                << "/api/supplier-orders"
                                << ""
                                << "";
        QTest::newRow("one order") << "supplierOrderDetail"
                                   << "GET"
                                   << "/api/supplier-orders/O%2F1"
                                   << ""
                                   << "";
        QTest::newRow("auto reorder") << "runAutoReorder"
                                      << "POST"
                                      << "/api/supplier-orders/auto-reorder"
                                      << ""
                                      << "";
        QTest::newRow("draft") << "reorderDraft"
                               << "GET"
                               << "/api/supplier-orders/reorder-draft"
                               << "supplierId=S/1"
                               << "";
        // The two raw literals are joined by the compiler into one JSON text. The supplier goes
        // out as counterpartyId, and the item carries no total.
        QTest::newRow("create") << "createSupplierOrder"
                                << "POST"
                                << "/api/supplier-orders"
                                << ""
                                << R"({"counterpartyId":"C1","warehouseId":"W1",)"
                                   R"("items":[{"productId":"P1","quantity":10,"price":12000}]})";
        QTest::newRow("send by Telegram") << "sendSupplierOrderTelegram"
                                          << "POST"
                                          << "/api/supplier-orders/O%2F1/send-telegram"
                                          << ""
                                          << "";
        QTest::newRow("receive") << "receiveSupplierOrder"
                                 << "POST"
                                 << "/api/supplier-orders/O%2F1/receive"
                                 << ""
                                 << "";
    }
    void requests() { checkRequest(run); }

    // A row gives the operation, the reply as a status with an optional body, and the JSON
    // expected from run(). addOutcomes() takes a good reply with its result, then four
    // expectations for the failures; for the draft these are the reply's own error text, the
    // fallback text, the server error and the network error.
    void outcomes_data()
    {
        addOutcomeColumns();

        // The two reads take the payload whatever the status.
        const QString o1 = R"({"id":"O1","number":"","supplier":"","items":0,"total":0})";
        addOutcomes("supplierOrders", R"(200 {"data":[{"id":"O1"}]})", "[" + o1 + "]", "null", "null", "null",
                    "null");
        QTest::newRow("orders on 403 with data") << "supplierOrders"
                                                 << R"(403 {"data":[{"id":"O1"}]})"
                                                 << "[" + o1 + "]";
        // A single order is not taken as a list of one.
        QTest::newRow("orders: data an object") << "supplierOrders"
                                                << R"(200 {"data":{"id":"O1"}})"
                                                << "null";
        // One record without an id fails the whole read; the good O1 before it is not returned
        // alone.
        QTest::newRow("orders: one without an id") << "supplierOrders"
                                                   << R"(200 {"data":[{"id":"O1"},{"number":2}]})"
                                                   << "null";
        const QString detail = R"({"id":"O1","number":"","supplier":"","items":0,"total":0,"lines":[]})";
        addOutcomes("supplierOrderDetail", R"(200 {"data":{"id":"O1"}})", detail, "null", "null", "null",
                    "null");
        QTest::newRow("order on 404 with data") << "supplierOrderDetail"
                                                << R"(404 {"data":{"id":"O1"}})" << detail;
        QTest::newRow("order: data a list") << "supplierOrderDetail"
                                            << R"(200 {"data":[]})"
                                            << "null";

        const QString zero = R"("orders":0,"items":0)";
        // 2.0 counts as the whole number 2. The failures are expected with both counts at zero,
        // because the result carries them whether it is ok or not.
        addOutcomes("runAutoReorder", R"(200 {"data":{"orders":2.0,"items":7}})",
                    ok(R"("orders":2,"items":7)"), err("E", zero), err("Xato", zero), err("Xato", zero),
                    err("Tarmoq xatosi", zero));
        // Missing data is a success with nothing ordered, while data of the wrong kind, as in the
        // next row, is an error.
        QTest::newRow("auto reorder: no data") << "runAutoReorder"
                                               << "200 {}" << ok(zero);
        QTest::newRow("auto reorder: data a list") << "runAutoReorder"
                                                   << R"(200 {"data":[1]})" << err(server, zero);
        // The 201 is refused although its data is an object; the reply has no error text, so the
        // fallback is expected.
        QTest::newRow("auto reorder: 201") << "runAutoReorder"
                                           << R"(201 {"data":{}})" << err("Xato", zero);
        QTest::newRow("auto reorder: counts as decimal texts")
            << "runAutoReorder"
            << R"(200 {"data":{"orders":"2","items":"7.0"}})" << ok(R"("orders":2,"items":7)");
        // Orders were made, but how many cannot be read: the server's fault, not the network's.
        QTest::newRow("auto reorder: a count that is no number")
            << "runAutoReorder"
            << R"(200 {"data":{"orders":2,"items":"yetti"}})" << err(server, zero);

        // hasTelegram is read from the supplier object. An empty item list is still a good draft,
        // not a failure.
        addOutcomes("reorderDraft", R"(200 {"data":{"supplier":{"hasTelegram":true},"items":[]}})",
                    ok(R"("draft":{"hasTelegram":true,"lines":[]})"), err("E"), err("Qoralama olinmadi"),
                    err(server), err(net));
        // The reply names no supplier, so hasTelegram falls back to false.
        QTest::newRow("draft: a line and the warehouse")
            << "reorderDraft"
            << R"(200 {"data":{"warehouse":{"id":"W1"},"items":[{"productId":"P1","name":"Un",)"
               R"("available":2,"minStock":5,"quantity":3,"price":900}]}})"
            << ok(R"("draft":{"hasTelegram":false,"warehouseId":"W1","lines":[["P1","Un",2,5,3,900]]})");
        // A line without a productId fails the whole draft, with the fallback text and not the
        // server error that list data gives.
        QTest::newRow("draft: a line without a product")
            << "reorderDraft"
            << R"(200 {"data":{"items":[{"name":"Un"}]}})" << err("Qoralama olinmadi");
        QTest::newRow("draft: no data") << "reorderDraft"
                                        << "200 {}" << err("Qoralama olinmadi");
        QTest::newRow("draft: data a list") << "reorderDraft"
                                            << R"(200 {"data":[1]})" << err(server);

        addOutcomes("createSupplierOrder", R"(201 {"data":{"id":"O9","number":3}})",
                    ok(R"("id":"O9","number":3)"), err("E"), err("Buyurtma saqlanmadi"), err(server),
                    err(net));
        // Creating needs a 201: a 200 is refused even when it carries an id, and that id is not
        // passed on.
        QTest::newRow("create: 200 is a refusal")
            << "createSupplierOrder"
            << R"(200 {"data":{"id":"O9"}})" << err("Buyurtma saqlanmadi");
        // The reply's own error text wins over the fallback, even under a 200.
        QTest::newRow("create: 200 with error") << "createSupplierOrder"
                                                << R"(200 {"error":"X"})" << err("X");
        QTest::newRow("create: no data") << "createSupplierOrder"
                                         << "201 {}" << err("Buyurtma saqlanmadi");
        QTest::newRow("create: data a text") << "createSupplierOrder"
                                             << R"(201 {"data":"x"})" << err(server);
        // An empty object is enough for success, and the result then has neither id nor number.
        // Missing data, two rows up, is a refusal.
        QTest::newRow("create: nothing named") << "createSupplierOrder"
                                               << R"(201 {"data":{}})" << ok();

        addOutcomes("sendSupplierOrderTelegram", R"(200 {"data":{"sent":true}})", ok(), err("E"),
                    err("Yuborilmadi"), err(server), err(net));
        // The status alone does not decide: a 200 with sent false means the message did not go
        // out.
        QTest::newRow("telegram: not sent") << "sendSupplierOrderTelegram"
                                            << R"(200 {"data":{"sent":false}})" << err("Yuborilmadi");
        QTest::newRow("telegram: not sent, reason")
            << "sendSupplierOrderTelegram"
            << "200 {\"data\":{\"sent\":false},\"error\":\"Bot yo'q\"}" << err("Bot yo'q");
        // sent must be the boolean true. A text is not converted here, unlike the counts of auto
        // reorder.
        QTest::newRow("telegram: sent is a text") << "sendSupplierOrderTelegram"
                                                  << R"(200 {"data":{"sent":"true"}})" << err("Yuborilmadi");
        QTest::newRow("telegram: no data") << "sendSupplierOrderTelegram"
                                           << "200 {}" << err("Yuborilmadi");
        QTest::newRow("telegram: data a list") << "sendSupplierOrderTelegram"
                                               << R"(200 {"data":[true]})" << err(server);

        addOutcomes("receiveSupplierOrder", R"(201 {"data":{"number":15}})", ok(R"("number":15)"), err("E"),
                    err("Kirim qilinmadi"), err(server), err(net));
        // Unlike create, receiving succeeds without data; the number is just left out of the
        // result.
        QTest::newRow("receive: empty object") << "receiveSupplierOrder"
                                               << "201 {}" << ok();
        // Both 200 and 201 are accepted. A fraction is cut, not rounded: 15.9 gives 15.
        QTest::newRow("receive: 200, fraction") << "receiveSupplierOrder"
                                                << R"(200 {"data":{"number":15.9}})" << ok(R"("number":15)");
        QTest::newRow("receive: data a number") << "receiveSupplierOrder"
                                                << R"(200 {"data":5})" << err(server);
        // With no body at all the fallback text is used; a body that is not JSON, as in the next
        // row, gives the server error even on a 409.
        QTest::newRow("receive: empty refusal") << "receiveSupplierOrder"
                                                << "409" << err("Kirim qilinmadi");
        QTest::newRow("receive: text refusal") << "receiveSupplierOrder"
                                               << "409 nope" << err(server);
    }
    void outcomes() { checkOutcome(run); }

    // Has no table slot, so it runs once and covers the operations in allOps itself.
    void malformedRepliesNeverCrash() { checkMalformed(run, allOps); }
};

} // namespace test_supplier_order_endpoints

using test_supplier_order_endpoints::SupplierOrderEndpointsTest;
// Defines main(), so this source builds as a program of its own. The .moc include after it is
// needed because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(SupplierOrderEndpointsTest)
#include "test_supplier_order_endpoints.moc"
