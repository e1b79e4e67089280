/*
 * Table-driven Qt tests of receivings, stock receipts, write-offs and inventories, and of the
 * warehouse and legal entity lists. run() turns an operation name into one endpoint call with
 * fixed arguments and gives its result as JSON. The request rows state what that call must send;
 * the outcome rows pair a status and body with the result it must give. Both name operations
 * exactly as run() spells them, and both go through shared checkers, as does the run over
 * malformed replies.
 */
#include "backoffice/receiving_endpoints.h"
#include "backoffice/stock_doc_endpoints.h"
#include "endpoint_rows.h"
#include "record_json.h"

namespace test_receiving_endpoints {
using namespace rows;

namespace {
// Written out here, so a change of this wording shows up as failing rows. The server text below is
// read from WriteRule and follows any change made there.
const QString net = QStringLiteral("Tarmoq xatosi — internet kerak");
// An answer that cannot be read is the server's fault, not the network's.
const QString server = WriteRule::kServer;

// Must stay in step with linesJson, which is the same two lines as they are sent. Between them
// they cover a fractional price, a fractional quantity and a price of 0.
QList<DocItemInput> lines()
{
    return {DocItemInput{"P1", 2, 1500.5}, DocItemInput{"P2", 0.5, 0}};
}
// The zero price of P2 is expected in the body; it is not left out as if it were unset.
const char *linesJson =
    R"([{"productId":"P1","quantity":2,"price":1500.5},{"productId":"P2","quantity":0.5,"price":0}])";

// A receiving to save, with the optional fields given or not.
GoodsDocument receiving(const QString &id, QList<DocItemInput> items, bool full,
                        std::optional<QString> comment)
{
    // Party, warehouse and date are set in any case. "full" switches number, currency, legal
    // entity and accepting user together, and the comment has a parameter of its own because its
    // absence and its emptiness are different cases.
    GoodsDocument d;
    d.id = id;
    d.counterpartyId = "C1";
    d.warehouseId = "W1";
    d.date = QStringLiteral("2025-03-05T07:00:00.000Z");
    for (const DocItemInput &item : items)
        d.items.append(GoodsDocumentLine{item.productId, item.quantity, item.price, {}, {}, {}});
    if (full) {
        d.number = 7;
        d.currency = QStringLiteral("USD");
        d.legalEntityId = QStringLiteral("L1");
        d.acceptedById = QStringLiteral("U1");
    }
    // There are three states: no value, an empty text and a text. An update sends the empty text
    // but leaves out a missing comment; a creation leaves out the empty one as well.
    d.comment = std::move(comment);
    return d;
}

// A receiving read: its id, or null when none was read.
QJsonValue docJson(const std::optional<GoodsDocument> &d)
{
    // The rows compare nothing but the id, so a change in how the other fields of a receiving are
    // read would not show here.
    return d ? QJsonValue(QJsonObject{{"id", d->id}}) : QJsonValue(QJsonValue::Null);
}

// Runs one operation, named as in the rows ("op" or "op:variant"), with fixed arguments.
QJsonValue run(TestContext &t, const QString &op)
{
    // The slash is deliberate: the path rows expect it as R%2F1, which keeps the id a single
    // segment.
    const QString id = QStringLiteral("R/1");
    if (op == "loadWarehouses") {
        // Built by hand from id and name, so further fields of a warehouse do not reach the
        // comparison.
        QJsonArray out;
        for (const auto &w : await(WarehouseEndpoints::of(t.ctx()).loadWarehouses()))
            out.append(QJsonObject{{"id", w.id}, {"name", w.name}});
        return out;
    }
    if (op == "loadLegalEntities")
        return recordjson::of(await(ReceivingEndpoints::of(t.ctx()).loadLegalEntities()));
    if (op == "loadReceivings")
        return recordjson::of(await(ReceivingEndpoints::of(t.ctx()).loadReceivings()));
    if (op == "loadReceivings:search")
        return recordjson::of(
            await(ReceivingEndpoints::of(t.ctx()).loadReceivings(QStringLiteral("  7 Oy  "))));
    if (op == "loadReceivings:blank")
        return recordjson::of(await(ReceivingEndpoints::of(t.ctx()).loadReceivings(QStringLiteral("   "))));
    if (op == "nextReceivingNumber")
        return toJson(await(ReceivingEndpoints::of(t.ctx()).nextReceivingNumber()));
    if (op == "loadReceiving")
        return docJson(await(ReceivingEndpoints::of(t.ctx()).loadReceiving(id)));
    // The id is empty because the receiving does not exist yet, and the expected body has no id
    // either.
    if (op == "createReceiving")
        return toJson(await(ReceivingEndpoints::of(t.ctx()).createReceiving(
            receiving(QString(), lines(), true, QStringLiteral("note")))));
    if (op == "createReceiving:bare")
        return toJson(await(
            ReceivingEndpoints::of(t.ctx()).createReceiving(receiving(QString(), {}, false, QString()))));
    if (op == "updateReceiving")
        return toJson(await(ReceivingEndpoints::of(t.ctx()).updateReceiving(
            receiving(id, lines(), true, QStringLiteral("note")))));
    if (op == "updateReceiving:emptyComment")
        return toJson(
            await(ReceivingEndpoints::of(t.ctx()).updateReceiving(receiving(id, {}, false, QString()))));
    if (op == "updateReceiving:noComment")
        return toJson(
            await(ReceivingEndpoints::of(t.ctx()).updateReceiving(receiving(id, {}, false, std::nullopt))));
    if (op == "deleteReceiving")
        return toJson(await(ReceivingEndpoints::of(t.ctx()).deleteReceiving(id)));
    // The leading flag picks the kind of operation: false is sent as RECEIPT, true as WRITEOFF.
    // The two share one call and one path.
    if (op == "createReceipt")
        return toJson(await(StockDocEndpoints::of(t.ctx()).createStockOp({false, "W1", "keldi", lines()})));
    if (op == "createReceipt:noComment")
        return toJson(await(StockDocEndpoints::of(t.ctx()).createStockOp({false, "W1", QString(), lines()})));
    if (op == "createWriteoff")
        return toJson(await(StockDocEndpoints::of(t.ctx()).createStockOp({true, "W1", "singan", lines()})));
    if (op == "loadStockOps")
        return recordjson::of(await(StockDocEndpoints::of(t.ctx()).loadStockOps("WRITEOFF")));
    // Designated initializers must follow the order in which the members are declared, so "actual"
    // comes before "productId" here even though the body lists them the other way round.
    if (op == "createInventory")
        return toJson(await(StockDocEndpoints::of(t.ctx()).createInventory(
            {"W1",
             QString(),
             {InventoryLine{.actual = 3, .productId = "P1"},
              InventoryLine{.actual = 0.25, .productId = "P2"}}})));
    if (op == "createInventory:comment")
        return toJson(await(StockDocEndpoints::of(t.ctx()).createInventory({"W1", "oy oxiri", {}})));
    if (op == "loadInventories")
        return recordjson::of(await(StockDocEndpoints::of(t.ctx()).loadInventories()));
    // A misspelt name in a row ends the program at once instead of comparing an empty value.
    // qFatal does not return, so no return statement is needed after it.
    qFatal("unknown operation %s", qPrintable(op));
}

// Kept by hand: an operation added to run() takes part in the malformed-reply test only once it is
// listed here. A name that run() does not know would end the program.
const QStringList allOps{"loadWarehouses", "loadLegalEntities", "loadReceivings",  "nextReceivingNumber",
                         "loadReceiving",  "createReceiving",   "updateReceiving", "deleteReceiving",
                         "createReceipt",  "createWriteoff",    "loadStockOps",    "createInventory",
                         "loadInventories"};
} // namespace

class ReceivingEndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row holds the operation, method, path, query and body. The path is given as encoded, the
    // query as plain text, so "7 Oy" shows its space. The reads and the deletion expect an empty
    // body.
    void requests_data()
    {
        addRequestColumns();

        const QString items = QString::fromLatin1(linesJson);
        const QString date = QStringLiteral("2025-03-05T07:00:00.000Z");
        QTest::newRow("warehouses") << "loadWarehouses"
                                    << "GET"
                                    << "/api/warehouses"
                                    << ""
                                    << "";
        QTest::newRow("legal entities") << "loadLegalEntities"
                                        << "GET"
                                        << "/api/legal-entities"
                                        << ""
                                        << "";
        QTest::newRow("receivings") << "loadReceivings"
                                    << "GET"
                                    << "/api/receivings"
                                    << ""
                                    << "";
        QTest::newRow("receivings, search trimmed") << "loadReceivings:search"
                                                    << "GET"
                                                    << "/api/receivings"
                                                    << "search=7 Oy"
                                                    << "";
        // A blank search drops the parameter but still asks for the list, where a blank product
        // search sends nothing.
        QTest::newRow("receivings, blank search") << "loadReceivings:blank"
                                                  << "GET"
                                                  << "/api/receivings"
                                                  << ""
                                                  << "";
        // There is no path of its own for the number: it is worked out from the list of
        // receivings.
        QTest::newRow("next number") << "nextReceivingNumber"
                                     << "GET"
                                     << "/api/receivings"
                                     << ""
                                     << "";
        QTest::newRow("one receiving") << "loadReceiving"
                                       << "GET"
                                       << "/api/receivings/R%2F1"
                                       << ""
                                       << "";
        // A creation also sends "paid" as 0, which the update bodies below do not have.
        QTest::newRow("create receiving")
            << "createReceiving"
            << "POST"
            << "/api/receivings"
            << ""
            << QString(
                   R"({"counterpartyId":"C1","warehouseId":"W1","paid":0,"number":7,"date":"%1",)"
                   R"("currency":"USD","legalEntityId":"L1","acceptedById":"U1","comment":"note","items":%2})")
                   .arg(date, items);
        // Optional fields that are not set are absent from the body, not sent as null. The items
        // are sent even when there are none.
        QTest::newRow("create receiving, nothing optional")
            << "createReceiving:bare"
            << "POST"
            << "/api/receivings"
            << ""
            << QString(R"({"counterpartyId":"C1","warehouseId":"W1","paid":0,"date":"%1","items":[]})")
                   .arg(date);
        // The id goes into the path and is not repeated in the body.
        QTest::newRow("update receiving")
            << "updateReceiving"
            << "PUT"
            << "/api/receivings/R%2F1"
            << ""
            << QString(R"({"counterpartyId":"C1","warehouseId":"W1","number":7,"date":"%1","currency":"USD",)"
                       R"("legalEntityId":"L1","acceptedById":"U1","comment":"note","items":%2})")
                   .arg(date, items);
        // The empty text must be sent, or a comment taken out by the user would look the same as
        // one that was not touched, which is the next row.
        QTest::newRow("update receiving, empty comment sent")
            << "updateReceiving:emptyComment"
            << "PUT"
            << "/api/receivings/R%2F1"
            << ""
            << QString(R"({"counterpartyId":"C1","warehouseId":"W1","date":"%1","comment":"","items":[]})")
                   .arg(date);
        QTest::newRow("update receiving, no comment")
            << "updateReceiving:noComment"
            << "PUT"
            << "/api/receivings/R%2F1"
            << ""
            << QString(R"({"counterpartyId":"C1","warehouseId":"W1","date":"%1","items":[]})").arg(date);
        QTest::newRow("delete receiving") << "deleteReceiving"
                                          << "DELETE"
                                          << "/api/receivings/R%2F1"
                                          << ""
                                          << "";
        QTest::newRow("stock-in")
            << "createReceipt"
            << "POST"
            << "/api/stock-ops"
            << ""
            << QString(R"({"type":"RECEIPT","warehouseId":"W1","comment":"keldi","items":%1})").arg(items);
        // An empty comment is left out here, unlike in the update of a receiving.
        QTest::newRow("stock-in, no comment")
            << "createReceipt:noComment"
            << "POST"
            << "/api/stock-ops"
            << "" << QString(R"({"type":"RECEIPT","warehouseId":"W1","items":%1})").arg(items);
        QTest::newRow("write-off")
            << "createWriteoff"
            << "POST"
            << "/api/stock-ops"
            << ""
            << QString(R"({"type":"WRITEOFF","warehouseId":"W1","comment":"singan","items":%1})").arg(items);
        QTest::newRow("stock ops") << "loadStockOps"
                                   << "GET"
                                   << "/api/stock-ops"
                                   << "type=WRITEOFF"
                                   << "";
        // The lines carry the counted quantity as "actual" and no price.
        QTest::newRow("inventory")
            << "createInventory"
            << "POST"
            << "/api/inventories"
            << ""
            << R"({"warehouseId":"W1","items":[{"productId":"P1","actual":3},{"productId":"P2","actual":0.25}]})";
        QTest::newRow("inventory, comment") << "createInventory:comment"
                                            << "POST"
                                            << "/api/inventories"
                                            << ""
                                            << R"({"warehouseId":"W1","comment":"oy oxiri","items":[]})";
        QTest::newRow("inventories") << "loadInventories"
                                     << "GET"
                                     << "/api/inventories"
                                     << ""
                                     << "";
    }
    void requests() { checkRequest(run); }

    // After the good reply and its value, addOutcomes takes four more results. For the writes they
    // are, in order, the error text from the reply, the operation's own fallback text, the server
    // fault and the network fault.
    void outcomes_data()
    {
        addOutcomeColumns();

        const QString none = "[]";
        addOutcomes("loadWarehouses", R"(200 {"data":[{"id":"W1","name":"Asosiy","extra":1}]})",
                    R"([{"id":"W1","name":"Asosiy"}])", none, none, none, none);
        // The name is required, and one warehouse without it empties the list, the complete W1
        // included.
        QTest::newRow("warehouse without a name empties the list")
            << "loadWarehouses"
            << R"(200 {"data":[{"id":"W1","name":"A"},{"id":"W2"}]})" << none;
        // A warehouse id must be a text. The receivings below are looser and turn the number 7
        // into "7".
        QTest::newRow("warehouse with a numeric id empties the list")
            << "loadWarehouses"
            << R"(200 {"data":[{"id":5,"name":"A"}]})" << none;
        const QString failed = "null";
        // The receivings list tells a failed read (null) from an empty answer, and
        // refuses a row it could not open.
        addOutcomes(
            "loadReceivings",
            R"(200 {"data":[{"id":7,"number":12.0,"date":"2026-03-05T09:07:09Z","counterpartyId":"C1",)"
            R"("counterparty":{"name":"Alfa"},"warehouse":{"name":"Asosiy"},"legalEntity":{"name":"MChJ"},)"
            R"("_count":{"items":3},"currency":"USD","rate":4,"total":500,"paid":100}]})",
            R"([{"id":"7","number":"12","date":"2026-03-05T09:07:09Z","counterpartyId":"C1",)"
            R"("counterparty":"Alfa","warehouse":"Asosiy","legalEntity":"MChJ","items":3,)"
            R"("currency":"USD","rate":4,"total":500,"paid":100}])",
            failed, failed, failed, failed);
        // The missing counterparty id is taken from the nested object, giving C2. A null rate
        // reads as 1, an absent "paid" as 0, and the decimal text "1500.50" as 1500.5.
        QTest::newRow("receivings: defaults")
            << "loadReceivings"
            << R"(200 {"data":[{"id":"R","counterparty":{"id":"C2"},"rate":null,"total":"1500.50"}]})"
            << R"([{"id":"R","number":"","counterpartyId":"C2","counterparty":"","warehouse":"","legalEntity":"",)"
               R"("items":0,"currency":"","rate":1,"total":1500.5,"paid":0}])";
        // A total shown as 0 would read as nothing owed: the list is refused.
        QTest::newRow("receivings: a figure that is no number")
            << "loadReceivings"
            << R"(200 {"data":[{"id":"R1","total":5},{"id":"R2","paid":"x"}]})"
            << "null";
        // The complete row R is dropped along with the one that has no id, and the result is the
        // null of a failed read.
        QTest::newRow("receivings: a row without an id")
            << "loadReceivings"
            << R"(200 {"data":[{"id":"R"},{"number":2}]})" << failed;
        // A legal entity without a name stays in the list with an empty one, while a warehouse
        // without a name is refused.
        addOutcomes("loadLegalEntities", R"(200 {"data":[{"id":"X","isMain":true}]})",
                    R"([{"id":"X","name":"","isMain":true}])", none, none, none, none);
        QTest::newRow("legal entities: one not an object") << "loadLegalEntities"
                                                           << R"(200 {"data":[{"id":"X"},"Y"]})" << none;
        const QString doc =
            R"([{"id":"X","number":"7","warehouse":"Asosiy","items":2,"total":5,"comment":"",)"
            R"("date":"2025-03-05T07:30:00Z"}])";
        // Both lists have the same reply shape and must be read alike, so they share their rows.
        // The operation name opens the extra row names and keeps them distinct.
        for (const QString op : {"loadStockOps", "loadInventories"}) {
            addOutcomes(op,
                        R"(200 {"data":[{"id":"X","number":7,"date":"2025-03-05T07:30:00Z",)"
                        R"("warehouse":{"name":"Asosiy"},"_count":{"items":2},"total":5}]})",
                        doc, failed, failed, failed, failed);
            // qPrintable points into a temporary that lasts until the end of the statement. That
            // is long enough, because newRow copies the name.
            QTest::newRow(qPrintable(op + ": none")) << op << R"(200 {"data":[]})" << none;
            // Here even the id may be missing. Texts of another kind become empty, the date is
            // left out, and a warehouse that is no object gives an empty name.
            QTest::newRow(qPrintable(op + ": wrong kinds fall back"))
                << op << R"(200 {"data":[{"number":true,"date":5,"warehouse":"W"}]})"
                << R"([{"id":"","number":"","warehouse":"","items":0,"total":0,"comment":""}])";
            // A figure is read by the number rule: another kind is no zero.
            QTest::newRow(qPrintable(op + ": a total of another kind"))
                << op << R"(200 {"data":[{"number":"1","total":"x"}]})" << failed;
            QTest::newRow(qPrintable(op + ": a count of another kind"))
                << op << R"(200 {"data":[{"number":"1","_count":{"items":[1]}}]})" << failed;
            // The second element alone causes the refusal: an empty object could be read with the
            // fallbacks of the row above.
            QTest::newRow(qPrintable(op + ": one not an object"))
                << op << R"(200 {"data":[{},[]]})" << failed;
        }
        QTest::newRow("list read: data is an object") << "loadReceivings"
                                                      << R"(200 {"data":{"id":"X"}})" << failed;

        // 12.9 counts as 12 and one is added, which gives 13; rounding to the nearest would give
        // 14. The entry without a number does no harm, and a failed read gives 1, as if there were
        // no receivings.
        addOutcomes("nextReceivingNumber", R"(200 {"data":[{"number":7},{},{"number":12.9}]})", "13", "1",
                    "1", "1", "1");
        QTest::newRow("next number: no receivings") << "nextReceivingNumber"
                                                    << R"(200 {"data":[]})"
                                                    << "1";
        // Texts that are no number and nulls count as 0, so the 2 decides and the answer is 3.
        QTest::newRow("next number: unreadable number counts as 0")
            << "nextReceivingNumber"
            << R"(200 {"data":[{"number":"abc"},{"number":null},{"number":2}]})"
            << "3";

        // One receiving is read whatever the status.
        addOutcomes("loadReceiving", R"(200 {"data":{"id":"R1"}})", R"({"id":"R1"})", "null", "null", "null",
                    "null");
        QTest::newRow("receiving on 404 with data") << "loadReceiving"
                                                    << R"(404 {"data":{"id":"R1"}})"
                                                    << R"({"id":"R1"})";
        // A list is not searched for its first receiving; "data" has to be the object itself.
        QTest::newRow("receiving data is a list") << "loadReceiving"
                                                  << R"(200 {"data":[{"id":"R1"}]})"
                                                  << "null";

        // Creation: 201 only, an object body before anything else, "data" required.
        addOutcomes("createReceiving", R"(201 {"data":{"id":"R9","number":12.0,"total":3001.5}})",
                    ok(R"("id":"R9","number":12,"total":3001.5)"), err("E"), err("Kirim saqlanmadi"),
                    err(server), err(net));
        // The data is complete, yet a status of 200 does not count as created, and the fallback
        // text is given because the reply has no error text.
        QTest::newRow("create receiving: 200 is a refusal")
            << "createReceiving"
            << R"(200 {"data":{"id":"R9"}})" << err("Kirim saqlanmadi");
        QTest::newRow("create receiving: 200 with error") << "createReceiving"
                                                          << R"(200 {"error":"X"})" << err("X");
        // An object without "data" is a refusal with the fallback text, whereas "data" of the
        // wrong kind, in the next row, is the server's fault.
        QTest::newRow("create receiving: 201 without data") << "createReceiving"
                                                            << "201 {}" << err("Kirim saqlanmadi");
        QTest::newRow("create receiving: data not an object") << "createReceiving"
                                                              << R"(201 {"data":[1]})" << err(server);
        // An empty "data" object is enough for success; id, number and total are then left out of
        // the result.
        QTest::newRow("create receiving: nothing created named") << "createReceiving"
                                                                 << R"(201 {"data":{}})" << ok();
        QTest::newRow("create receiving: figures as decimal texts")
            << "createReceiving"
            << R"(201 {"data":{"id":"R9","number":"12","total":"3001.50"}})"
            << ok(R"("id":"R9","number":12,"total":3001.5)");
        // The receiving is made, but its figures cannot be read: the server's fault, not the network's.
        QTest::newRow("create receiving: a total that is no number")
            << "createReceiving"
            << R"(201 {"data":{"id":"R9","number":12,"total":"x"}})" << err(server);
        // The fixed text for this status replaces the "no" of the reply. The next row shows that
        // the body is looked at first: one that is no object gives the server fault even on a 403.
        QTest::newRow("create receiving: 403")
            << "createReceiving"
            << R"(403 {"error":"no"})" << err("Kirim faqat administrator uchun");
        QTest::newRow("create receiving: 403 text") << "createReceiving"
                                                    << "403 denied" << err(server);
        QTest::newRow("create receiving: empty refusal") << "createReceiving"
                                                         << "400" << err(server);

        addOutcomes("updateReceiving", R"(200 {"data":{"id":"R1","number":5,"total":10}})",
                    ok(R"("id":"R1","number":5,"total":10)"), err("E"), err("Saqlanmadi"), err(server),
                    err(net));
        // An update may answer without "data" and still succeed, where a creation may not. If
        // "data" is there it must be an object, as the next row shows.
        QTest::newRow("update receiving: no data") << "updateReceiving"
                                                   << "200 {}" << ok();
        QTest::newRow("update receiving: data a text") << "updateReceiving"
                                                       << R"(200 {"data":"x"})" << err(server);
        // An update succeeds with 200 and not with 201, the reverse of a creation.
        QTest::newRow("update receiving: 201") << "updateReceiving"
                                               << R"(201 {"data":{}})" << err("Saqlanmadi");
        // An empty refusal gives the fallback text here but the server fault on creation. A body
        // of plain text is the server fault in both.
        QTest::newRow("update receiving: empty refusal") << "updateReceiving"
                                                         << "400" << err("Saqlanmadi");
        QTest::newRow("update receiving: text refusal") << "updateReceiving"
                                                        << "400 nope" << err(server);
        QTest::newRow("update receiving: 403 has no text of its own") << "updateReceiving"
                                                                      << R"(403 {"error":"no"})" << err("no");

        // A deletion has nothing to read from its reply, so the result that is a server fault for
        // the other writes is a success here.
        addOutcomes("deleteReceiving", "200 {}", ok(), err("E"), err("O'chirilmadi"), ok(), err(net));
        QTest::newRow("delete receiving: empty refusal") << "deleteReceiving"
                                                         << "404" << err("O'chirilmadi");
        QTest::newRow("delete receiving: text refusal") << "deleteReceiving"
                                                        << "404 nope" << err(server);

        const QStringList docs{"createReceipt", "createWriteoff", "createInventory"};
        // Matched to the list above by position, so both must be changed together and keep the
        // same length.
        const QStringList fallbacks{"Kirim qilib bo'lmadi", "Hisobdan chiqarib bo'lmadi",
                                    "Inventarizatsiya saqlanmadi"};
        for (int i = 0; i < docs.size(); ++i) {
            // The document number loses its fraction: 4.7 is reported as 4, not rounded to 5.
            addOutcomes(docs[i], R"(201 {"data":{"number":4.7}})", ok(R"("number":4)"), err("E"),
                        err(fallbacks[i]), err(server), err(net));
            // These writes take 200 as well as 201, unlike the creation of a receiving.
            QTest::newRow(qPrintable(docs[i] + ": 200"))
                << docs[i] << R"(200 {"data":{"number":4}})" << ok(R"("number":4)");
            QTest::newRow(qPrintable(docs[i] + ": no number")) << docs[i] << R"(200 {"data":{}})" << ok();
            // "data" is required while the number inside it is not: an empty object in the row
            // before is a success, a missing one a refusal.
            QTest::newRow(qPrintable(docs[i] + ": no data")) << docs[i] << "200 {}" << err(fallbacks[i]);
            QTest::newRow(qPrintable(docs[i] + ": 403"))
                << docs[i] << R"(403 {"error":"x"})" << err("Ruxsat yo'q");
            // Without a body the status alone does not bring the permission text; the reply counts
            // as unreadable first.
            QTest::newRow(qPrintable(docs[i] + ": 403 empty")) << docs[i] << "403" << err(server);
        }
    }
    void outcomes() { checkOutcome(run); }

    // Goes over allOps, the plain names, so the variants with a colon are not run here.
    void malformedRepliesNeverCrash() { checkMalformed(run, allOps); }
};

} // namespace test_receiving_endpoints

using test_receiving_endpoints::ReceivingEndpointsTest;
// Supplies main(). The moc output is included after it because the Q_OBJECT class is declared in a
// source file, not in a header.
QTEST_MAIN(ReceivingEndpointsTest)
#include "test_receiving_endpoints.moc"
