/*
 * Checks the sales, returns and shift calls of SalesEndpoints from both sides: the request each
 * call sends, and the value it makes of a reply. A table maps a case name to an HTTP method, a
 * path and a coroutine that makes one call and turns its result into JSON. The data functions put
 * a case name in the first column of their rows, and the matching test hands the same table to a
 * shared helper that runs the row. A name must therefore be spelled alike in the table and in the
 * rows. The last test feeds malformed replies to the whole table and to the summary parser.
 */
#include "backoffice/sales_endpoints.h"
#include "endpoint_cases.h"
#include "record_json.h"

#include <QTimeZone>

namespace test_sales_endpoints {
namespace {
// Closing a shift has its own text for a network failure, while the other write calls here expect
// WriteRule::kNetwork. The comparison is by text, so a change of wording in the endpoint must be
// repeated here.
const QString kCloseNet = "Tarmoq xatosi — smena yopish uchun internet kerak";

// Writes a summary out by hand so that a row can compare every figure as JSON. No summary becomes
// null, which keeps a failed read apart from a summary whose figures are all 0.
QJsonValue summaryOf(const std::optional<SalesSummary> &s)
{
    if (!s)
        return QJsonValue::Null;
    QJsonArray byPayment;
    for (const PaymentTotal &p : s->byPayment)
        byPayment.append(QJsonObject{{"type", p.type}, {"total", p.total}});
    // QJsonObject keeps its keys sorted, so the order in which they are written here has no effect
    // on a comparison.
    return QJsonObject{{"byPayment", byPayment}, {"count", s->count},     {"paid", s->paid},
                       {"profit", s->profit},    {"returns", s->returns}, {"returnsCount", s->returnsCount},
                       {"total", s->total}};
}

// Midnight of 1 February in Tashkent, and midnight of 2 February on this
// machine's clock (New York under the test runner).
QDateTime tashkentMidnight()
{
    // The offset is a fixed 18000 seconds, so no time zone database is needed. Midnight at +05:00
    // is 19:00 UTC of the day before, hence from=2024-01-31T19:00:00.000Z in the rows.
    return QDateTime(QDate(2024, 2, 1), QTime(0, 0), QTimeZone(5 * 3600));
}
QDateTime localMidnight()
{
    // With no zone given the time is local. The rows expect to=2024-02-02T05:00:00.000Z, which
    // holds only where the clock is five hours behind UTC on that day.
    return QDateTime(QDate(2024, 2, 2), QTime(0, 0));
}

// One line of 2 pieces at 2500. The sum, 5000, is also what the plain "updateSale" case gives as
// paid.
QList<DocItemInput> saleItems()
{
    return {DocItemInput{"p1", 2, 2500}};
}

// The table is built on the first call and the same object is returned afterwards. The lambdas
// capture nothing: everything a call needs comes from the context passed in, so cases cannot
// affect each other through the table.
const QHash<QString, Op> &ops()
{
    using R = AppContext;
    using T = QCoro::Task<QJsonValue>;
    static const QHash<QString, Op> all{
        {"loadSales",
         {"GET", "/api/retail-sales",
          [](R &r) -> T { co_return recordjson::of(co_await SalesEndpoints::of(r).loadSales(50)); }}},
        {"loadSales filters",
         {"GET", "/api/retail-sales",
          [](R &r) -> T {
              // Sets the filters together to show how each reaches the query: the text loses its
              // outer blanks, and the two bounds, given in different zones, both come out in UTC.
              SalesQuery q;
              q.q = "  kola ";
              q.skip = 20;
              q.from = tashkentMidnight();
              q.to = localMidnight();
              // An empty seller id counts as no filter: the expected query has no sellerId at all,
              // rather than an empty one that the server might match against.
              q.sellerId = "";
              q.counterpartyId = "c1";
              q.retailPointId = "rp1";
              q.sort = "date";
              q.dir = "desc";
              co_return recordjson::of(co_await SalesEndpoints::of(r).loadSales(20, q));
          }}},
        {"loadSales blank q",
         {"GET", "/api/retail-sales",
          [](R &r) -> T {
              // A search of blanks only is empty once trimmed, so the expected query has no q,
              // while the seller filter beside it is still sent.
              SalesQuery q;
              q.q = "   ";
              q.sellerId = "u1";
              co_return recordjson::of(co_await SalesEndpoints::of(r).loadSales(10, q));
          }}},
        {"salesRangeSummary",
         {"GET", "/api/retail-sales",
          [](R &r) -> T { co_return summaryOf(co_await SalesEndpoints::of(r).salesRangeSummary({})); }}},
        {"salesRangeSummary filters",
         {"GET", "/api/retail-sales",
          [](R &r) -> T {
              // Takes the same kinds of bounds as the sales list, but the number of rows is not
              // the caller's choice: the expected query has take=1 and no skip.
              SalesSummaryQuery q;
              q.q = " x ";
              q.from = tashkentMidnight();
              q.to = localMidnight();
              q.retailPointId = "rp1";
              co_return summaryOf(co_await SalesEndpoints::of(r).salesRangeSummary(q));
          }}},
        {"saleDetail",
         {"GET", "/api/retail-sales/s/1",
          [](R &r) -> T { co_return recordjson::of(co_await SalesEndpoints::of(r).saleDetail("s/1")); }}},
        {"saleAudit",
         {"GET", "/api/audit",
          [](R &r) -> T { co_return recordjson::of(co_await SalesEndpoints::of(r).saleAudit("s1")); }}},
        {"updateSale",
         {"PUT", "/api/retail-sales/s1",
          [](R &r) -> T {
              // Customer and number are left unset, and the expected body has neither key. A
              // discountPercent of 0 is sent although nothing here sets it.
              SaleEdit e;
              e.items = saleItems();
              e.paid = 5000;
              e.paymentType = "CASH";
              co_return summary(co_await SalesEndpoints::of(r).updateSale("s1", e));
          }}},
        {"updateSale full",
         {"PUT", "/api/retail-sales/s1",
          [](R &r) -> T {
              SaleEdit e;
              e.items = saleItems();
              // A paid of 0 is a real value and must reach the server. Were it dropped like an
              // unset field, a sale changed to debt would not say that nothing was paid.
              e.paid = 0;
              e.paymentType = "DEBT";
              e.counterpartyId = "c1";
              e.number = 17;
              co_return summary(co_await SalesEndpoints::of(r).updateSale("s1", e));
          }}},
        {"deleteSale",
         {"DELETE", "/api/retail-sales/s1",
          [](R &r) -> T { co_return summary(co_await SalesEndpoints::of(r).deleteSale("s1")); }}},
        {"createReturn",
         {"POST", "/api/retail-returns",
          [](R &r) -> T {
              // With no sale given, the body must leave saleId out altogether. The case after this
              // one differs only in that argument.
              co_return summary(
                  co_await SalesEndpoints::of(r).createReturn(saleItems(), std::nullopt, "sh1"));
          }}},
        {"createReturn for a sale",
         {"POST", "/api/retail-returns",
          [](R &r) -> T {
              co_return summary(
                  co_await SalesEndpoints::of(r).createReturn(saleItems(), QString("s1"), "sh1"));
          }}},
        {"updateRetailReturn",
         {"PUT", "/api/retail-returns/r1",
          [](R &r) -> T {
              ReturnEdit e;
              e.comment = "Singan";
              // The price is 500 here, not the 2500 of saleItems(), so the row shows that the
              // price sent is the one in the edit.
              e.items = {DocItemInput{"p1", 2, 500}};
              e.saleId = "s1";
              co_return summary(co_await SalesEndpoints::of(r).updateRetailReturn("r1", e));
          }}},
        {"updateRetailReturn no comment",
         {"PUT", "/api/retail-returns/r1",
          [](R &r) -> T {
              // Neither comment nor items is set. The expected body drops the comment but still
              // sends "items":[], so an unset text and an empty list are treated differently.
              ReturnEdit e;
              e.saleId = "s1";
              co_return summary(co_await SalesEndpoints::of(r).updateRetailReturn("r1", e));
          }}},
        {"deleteDoc",
         {"DELETE", "/api/retail-returns/r1",
          [](R &r) -> T { co_return summary(co_await SalesEndpoints::of(r).deleteDoc("r1")); }}},
        {"enqueuePrint",
         {"POST", "/api/print-jobs",
          [](R &r) -> T { co_return summary(co_await SalesEndpoints::of(r).enqueuePrint("s1")); }}},
        {"shiftsList",
         {"GET", "/api/retail-shifts",
          [](R &r) -> T { co_return recordjson::of(co_await SalesEndpoints::of(r).shiftsList("rp1")); }}},
        {"shiftReport",
         {"GET", "/api/retail-shifts/sh1",
          [](R &r) -> T { co_return recordjson::of(co_await SalesEndpoints::of(r).shiftReport("sh1")); }}},
        {"shiftSales",
         {"GET", "/api/retail-sales",
          [](R &r) -> T { co_return recordjson::of(co_await SalesEndpoints::of(r).shiftSales("sh1")); }}},
        {"closeShift",
         {"PATCH", "/api/retail-shifts/sh1",
          [](R &r) -> T { co_return summary(co_await SalesEndpoints::of(r).closeShift("sh1", 150000.5)); }}},
    };
    return all;
}
} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once for each
// row made there. Renaming one of a pair without the other leaves the test without its rows.
class SalesEndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before the other slots, and a failure here stops them from running. On a clock at
    // +05:00, code that ignored the zone of tashkentMidnight() would still give the expected
    // bound, and the filter rows would prove nothing.
    void initTestCase()
    {
        // The bounds must not depend on the machine's zone being Tashkent's.
        QVERIFY(QDateTime::currentDateTime().offsetFromUtc() != 5 * 3600);
    }

    void requests_data()
    {
        // The values of a row follow in this order: case name, path, query, body. An empty text
        // stands for no query or no body.
        addCallRequestColumns();

        // The 50 comes from the call. The skip of 0 is sent even though no query object was
        // passed.
        QTest::newRow("sales, defaults") << "loadSales" << "/api/retail-sales" << "take=50&skip=0" << "";
        // Eight fields are set besides the blank-padded text and the empty seller, or rather every
        // one but the seller shows up in the query, each once and already in UTC where it is a
        // time.
        QTest::newRow("sales, every filter in UTC")
            << "loadSales filters" << "/api/retail-sales"
            << "q=kola&take=20&skip=20&from=2024-01-31T19:00:00.000Z&to=2024-02-02T05:00:00.000Z"
               "&counterpartyId=c1&retailPointId=rp1&sort=date&dir=desc"
            << "";
        QTest::newRow("sales, blank q") << "loadSales blank q" << "/api/retail-sales" << "take=10&skip=0&sellerId=u1"
                                        << "";
        // One row is asked for because the figures are read from the reply's "summary" member and
        // not added up from its "data".
        QTest::newRow("summary, defaults") << "salesRangeSummary" << "/api/retail-sales" << "take=1" << "";
        QTest::newRow("summary, filters")
            << "salesRangeSummary filters" << "/api/retail-sales"
            << "q=x&take=1&from=2024-01-31T19:00:00.000Z&to=2024-02-02T05:00:00.000Z&retailPointId=rp1" << "";
        // The id is "s/1". Its slash must be escaped as %2F, or the server would see two path
        // segments and look for another resource. The table above holds the same path with the
        // slash plain.
        QTest::newRow("sale") << "saleDetail" << "/api/retail-sales/s%2F1" << "" << "";
        QTest::newRow("audit") << "saleAudit" << "/api/audit" << "entityType=RetailSale&entityId=s1" << "";
        QTest::newRow("edit sale")
            << "updateSale" << "/api/retail-sales/s1" << ""
            << R"({"items":[{"productId":"p1","quantity":2,"price":2500}],"paymentType":"CASH","paid":5000,)"
               R"("discountPercent":0})";
        // Compared with the row before, the body gains counterpartyId and number, and paid stays
        // in it as 0.
        QTest::newRow("edit sale, customer and number")
            << "updateSale full" << "/api/retail-sales/s1" << ""
            << R"({"items":[{"productId":"p1","quantity":2,"price":2500}],"paymentType":"DEBT","paid":0,)"
               R"("counterpartyId":"c1","discountPercent":0,"number":17})";
        QTest::newRow("void sale") << "deleteSale" << "/api/retail-sales/s1" << "" << "";
        QTest::newRow("return without sale")
            << "createReturn" << "/api/retail-returns" << ""
            << R"({"shiftId":"sh1","items":[{"productId":"p1","quantity":2,"price":2500}]})";
        QTest::newRow("return of a sale")
            << "createReturn for a sale" << "/api/retail-returns" << ""
            << R"({"shiftId":"sh1","saleId":"s1","items":[{"productId":"p1","quantity":2,"price":2500}]})";
        QTest::newRow("edit return")
            << "updateRetailReturn" << "/api/retail-returns/r1" << ""
            << R"({"saleId":"s1","comment":"Singan","items":[{"productId":"p1","quantity":2,"price":500}]})";
        // The edit left items unset, and the body says so with an empty list rather than by
        // omitting the key.
        QTest::newRow("edit return, no comment") << "updateRetailReturn no comment" << "/api/retail-returns/r1" << ""
                                                 << R"({"saleId":"s1","items":[]})";
        QTest::newRow("delete return") << "deleteDoc" << "/api/retail-returns/r1" << "" << "";
        QTest::newRow("receipt job") << "enqueuePrint" << "/api/print-jobs" << "" << R"({"saleId":"s1"})";
        QTest::newRow("shifts") << "shiftsList" << "/api/retail-shifts" << "pointId=rp1" << "";
        QTest::newRow("shift report") << "shiftReport" << "/api/retail-shifts/sh1" << "" << "";
        QTest::newRow("shift sales") << "shiftSales" << "/api/retail-sales" << "shiftId=sh1" << "";
        // The half in 150000.5 shows that the counted cash is sent with its fraction, not rounded
        // to a whole sum.
        QTest::newRow("close shift") << "closeShift" << "/api/retail-shifts/sh1" << ""
                                     << R"({"closingCash":150000.5})";
    }
    void requests() { checkRequestRow(ops()); }

    void results_data()
    {
        // The values of a row are the case name, the reply as a status with an optional body after
        // a blank, and the expected result as JSON text.
        addCallResultColumns();
        const QString net = WriteRule::kNetwork;
        // An answer that cannot be read, or a 5xx, is the server's fault.
        const QString server = WriteRule::kServer;

        // A failed read (null) is told from an empty answer ([]).
        addReadRows("loadSales", R"(200 {"data":[{"id":"s1","total":5000}]})",
                    R"([{"id":"s1","total":5000,"items":[]}])", "null");
        // An empty list is a good answer and stays []. Only a reply that cannot be used becomes
        // null, so a screen can tell "no sales" from "not loaded".
        QTest::newRow("sales: none") << "loadSales"
                                     << R"(200 {"data":[]})"
                                     << "[]";
        // An object where the list should be is a failed read. Treating it as an empty list would
        // show a period without sales.
        QTest::newRow("sales: data not a list") << "loadSales"
                                                << R"(200 {"data":{}})"
                                                << "null";
        // A sale of the wrong shape is refused with the whole list, never shown in part.
        QTest::newRow("sales: one not an object") << "loadSales"
                                                  << R"(200 {"data":[{"id":"s1"},"s2"]})"
                                                  << "null";
        // The 3 sits among the lines of the second sale, yet the first sale is lost too: refusal
        // passes from line to sale and from sale to list.
        QTest::newRow("sales: a line not an object")
            << "loadSales"
            << R"(200 {"data":[{"id":"s1"},{"id":"s2","items":[{"name":"Non"},3]}]})"
            << "null";
        // Amounts may come as decimal texts: "5000.00" reads as 5000 and "2" as 2. The line gives
        // no price, productId or name, and these take 0 and empty texts.
        QTest::newRow("sales: numbers as decimal texts are read")
            << "loadSales"
            << R"(200 {"data":[{"id":"s1","total":"5000.00","paid":"5000","items":[{"quantity":"2"}]}]})"
            << R"([{"id":"s1","total":5000,"paid":5000,"items":[{"productId":"","name":"","quantity":2,"price":0}]}])";
        // Shown as 0 it would look paid or free: the list is refused instead.
        QTest::newRow("sales: an amount that is no number")
            << "loadSales"
            << R"(200 {"data":[{"id":"s1","total":5000},{"id":"s2","paid":"yoq"}]})"
            << "null";
        // The rule for amounts reaches down to the lines: a price given as a list refuses the sale
        // and so the whole list.
        QTest::newRow("sales: a line's price that is no number")
            << "loadSales"
            << R"(200 {"data":[{"id":"s1","items":[{"quantity":1,"price":[5]}]}]})"
            << "null";

        // The count 3.7 is cut to 3. The payment entry carries "amount" while the parser reads
        // "total", so its total comes out as 0. The rows in "data" play no part.
        addReadRows(
            "salesRangeSummary",
            R"(200 {"data":[{"id":"s1"}],"summary":{"byPayment":[{"type":"CASH","amount":10}],"count":3.7,)"
            R"("paid":100,"profit":20,"returns":5,"returnsCount":1,"total":105}})",
            R"({"byPayment":[{"type":"CASH","total":0}],"count":3,"paid":100,"profit":20,"returns":5,)"
            R"("returnsCount":1,"total":105})",
            "null");
        // Absent figures become 0 and a null byPayment becomes an empty list, so a summary that
        // hides the profit is still shown.
        QTest::newRow("summary without profit")
            << "salesRangeSummary" << R"(200 {"summary":{"count":2,"total":50,"byPayment":null}})"
            << R"({"byPayment":[],"count":2,"paid":0,"profit":0,"returns":0,"returnsCount":0,"total":50})";
        // Without a summary object the result is null, not a summary of zeros that would look like
        // a day without trade.
        QTest::newRow("no summary") << "salesRangeSummary" << R"(200 {"data":[]})" << "null";
        QTest::newRow("summary a list") << "salesRangeSummary" << R"(200 {"summary":[]})" << "null";

        // The record is flatter than the reply: the point's name and warehouse, the line count,
        // and each line's picture, article and barcode are lifted out of nested objects. The
        // numbers 17.0 and 123456 become the texts "17" and "123456".
        addReadRows(
            "saleDetail",
            R"(200 {"data":{"id":"s/1","number":17.0,"date":"2024-05-10T07:30:00Z","total":12000,)"
            R"("discountAmount":1000,"cashbackSpent":500,"paid":10000,"paymentType":"DEBT",)"
            R"("counterparty":{"id":"c1","name":"Aziz","phone":"+998901234567"},"sellerName":"Olim",)"
            R"("sellerAvatarUrl":"/u/a.png","retailPoint":{"name":"Chilonzor","warehouseId":"w1"},)"
            R"("_count":{"items":1},"fiscalSign":123456,"items":[{"productId":"p1","name":"Non",)"
            R"("quantity":2,"price":6000,"product":{"imageUrl":"/p.png","article":"N-1","barcode":"478"}}]}})",
            R"({"id":"s/1","number":"17","date":"2024-05-10T07:30:00Z","total":12000,"discountAmount":1000,)"
            R"("cashbackSpent":500,"paid":10000,"paymentType":"DEBT",)"
            R"("counterparty":{"id":"c1","name":"Aziz","phone":"+998901234567"},"sellerName":"Olim",)"
            R"("sellerAvatarUrl":"/u/a.png","pointName":"Chilonzor","warehouseId":"w1","lineCount":1,)"
            R"("fiscalSign":"123456","items":[{"productId":"p1","name":"Non","quantity":2,"price":6000,)"
            R"("imageUrl":"/p.png","article":"N-1","barcode":"478"}]})",
            "null");
        // A detail must be one object. A list is refused even when it holds exactly the sale asked
        // for.
        QTest::newRow("sale as a list") << "saleDetail" << R"(200 {"data":[{"id":"s1"}]})" << "null";
        QTest::newRow("sale with a line not an object")
            << "saleDetail"
            << R"(200 {"data":{"id":"s1","items":[{"name":"Non"},"Sut"]}})"
            << "null";
        // Descriptive fields of a wrong kind are dropped and the sale is kept: the numeric id
        // becomes empty, and items given as an object read as no lines. The count "2" is still
        // read as 2. A bad element inside a real list of lines, as in the row before, does refuse
        // the sale.
        QTest::newRow("sale with optional fields of other kinds")
            << "saleDetail"
            << R"(200 {"data":{"id":7,"number":"A-7","paid":null,"paymentType":1,"counterparty":"Aziz",)"
               R"("sellerName":false,"retailPoint":[],"_count":{"items":"2"},"items":{"0":{}}}})"
            << R"({"id":"","number":"A-7","lineCount":2,"items":[]})";
        // A failed read of the history gives [] here, not null, so the caller cannot tell it from
        // a sale without changes.
        addReadRows("saleAudit", R"(200 {"data":[{"action":"UPDATE","createdAt":"2024-05-10T07:30:00Z"}]})",
                    R"([{"action":"UPDATE","userName":"","details":"","createdAt":"2024-05-10T07:30:00Z"}])",
                    "[]");
        QTest::newRow("audit: one not an object") << "saleAudit"
                                                  << R"(200 {"data":[{"action":"UPDATE"},1]})"
                                                  << "[]";

        // The first text in the braces is what the user sees when this call fails without a reason
        // from the server, the second is the text for a network failure.
        addWriteRows("updateSale", "200 {}", R"({"ok":true,"error":null})", {"Saqlanmadi", net, "<none>"});
        addWriteRows("deleteSale", "200 {}", R"({"ok":true,"error":null})", {"Bekor qilinmadi", net, "<none>"});
        // An empty body is fine for a void, as nothing is read from it. createReturn treats an
        // empty body as a server error.
        QTest::newRow("void answered 204") << "deleteSale" << "204" << R"({"ok":true,"error":null})";

        addWriteRows("createReturn", R"(201 {"data":{"number":12}})", R"({"ok":true,"error":null,"number":12})",
                     {"Qaytarma xatosi", net, {}, server});
        // The number is optional but the data object is not: without a number the return still
        // counts as made, and the result leaves the number out.
        QTest::newRow("return without number") << "createReturn" << R"(200 {"data":{}})" << R"({"ok":true,"error":null})";
        // A readable reply lacking data gives the call's own text. The three rows after it, where
        // data is a list or the body cannot be read, blame the server instead, even for a 403.
        QTest::newRow("return without data") << "createReturn" << "201 {}" << failed("Qaytarma xatosi");
        QTest::newRow("return data a list") << "createReturn" << R"(201 {"data":[]})" << failed(server);
        QTest::newRow("return 403 text") << "createReturn" << "403 nope" << failed(server);
        QTest::newRow("return empty body") << "createReturn" << "201" << failed(server);

        // Only the call's own failure text is given for these three calls. The remaining texts are
        // left to the helper's defaults.
        addWriteRows("updateRetailReturn", R"(200 {"data":{}})", R"({"ok":true,"error":null})", {"Saqlanmadi"});
        addWriteRows("deleteDoc", "200 {}", R"({"ok":true,"error":null})", {"O'chirilmadi"});
        addWriteRows("enqueuePrint", "201 {}", R"({"ok":true,"error":null})", {"Yuborilmadi"});
        // The helper row above uses 201. A 200 must count as success too, whatever the data holds.
        QTest::newRow("receipt job 200") << "enqueuePrint" << R"(200 {"data":{"id":"j1"}})" << R"({"ok":true,"error":null})";

        // The number of sales comes from the nested _count. A missing status becomes an empty text
        // and does not refuse the shift.
        addReadRows("shiftsList", R"(200 {"data":[{"id":"sh1","number":4,"_count":{"sales":2}}]})",
                    R"([{"id":"sh1","status":"","number":4,"sales":2}])", "null");
        QTest::newRow("shifts: none") << "shiftsList"
                                      << R"(200 {"data":[]})"
                                      << "[]";
        QTest::newRow("shifts: one not an object") << "shiftsList"
                                                   << R"(200 {"data":[{"id":"sh1"},"sh2"]})"
                                                   << "null";
        // The payments must come out as QR then CASH, the order in the reply. QJsonObject lists
        // its keys sorted, which would put CASH first, so the order cannot be taken from the
        // parsed object alone.
        addReadRows(
            "shiftReport",
            R"(200 {"data":{"status":"CLOSED","cashier":{"name":"Dilnoza"},"summary":{"salesCount":2,)"
            R"("expectedCash":1500,"byPaymentType":{"QR":{"count":1,"amount":500},"CASH":{"count":1,"amount":1000}}}}})",
            R"({"status":"CLOSED","cashier":"Dilnoza","salesCount":2,"expectedCash":1500,)"
            R"("payments":[["QR",1,500],["CASH",1,1000]]})",
            "null");
        // The report reads wrong kinds as 0 or none: it is never refused for them.
        QTest::newRow("shift report of wrong kinds")
            << "shiftReport"
            << R"(200 {"data":{"status":3,"summary":{"salesCount":"7","byPaymentType":{"CASH":[1],"QR":{"count":"2","amount":5}}}}})"
            << R"({"payments":[["CASH",0,0],["QR",0,5]]})";
        // A sale without an id is accepted here, and its number 1 is read as the text "1".
        addReadRows("shiftSales", R"(200 {"data":[{"number":1}]})", R"([{"id":"","number":"1","items":[]}])",
                    "null");

        // The last text shows that a reply which cannot be used is reported as the server's fault,
        // while the second is the network text special to this call.
        addWriteRows("closeShift", R"(200 {"data":{"id":"sh1"}})", R"({"ok":true,"error":null})",
                     {"Smena yopilmadi", kCloseNet, {}, server});
        // A 200 is not enough: with data null the shift does not count as closed. The next row
        // shows that the reply's own "error" text, when present, is preferred to the general one.
        QTest::newRow("close, data null") << "closeShift" << R"(200 {"data":null})" << failed("Smena yopilmadi");
        QTest::newRow("close, data null with error") << "closeShift" << R"(200 {"data":null,"error":"Yopiq"})"
                                                     << failed("Yopiq");
        QTest::newRow("close 500") << "closeShift" << "500 {}" << failed(server);
    }
    void results() { checkResultRow(ops()); }

    void malformedRepliesNeverCrash()
    {
        // Two success codes and a refusal are used, so that malformed bodies meet the reading of
        // results as well as the reading of errors.
        runCorpus(ops(), {200, 201, 400});
        // The summary parser over every shape the corpus holds.
        for (const QByteArray &body : rows::malformedBodies()) {
            // The brackets let a bare value such as a number be parsed as an array element. If the
            // text is still not JSON, the array is empty, at(0) gives an undefined value, and the
            // parser receives an empty object.
            const QJsonValue v = QJsonDocument::fromJson("[" + body + "]").array().at(0);
            (void)SalesSummary::fromJson(v.toObject());
            (void)SalesSummary::fromJson(v.toObject().value("data").toObject());
        }
    }
};

} // namespace test_sales_endpoints

using test_sales_endpoints::SalesEndpointsTest;
// The macro makes the application object and runs the slots. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(SalesEndpointsTest)
#include "test_sales_endpoints.moc"
