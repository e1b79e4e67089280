/*
 * Checks the cash endpoints from both sides: the HTTP request each operation sends, and the value
 * it returns for a given reply. Operations are plain strings in the tables; run() turns such a
 * name into a call with fixed arguments, waits for it and gives the result as JSON, so one
 * comparison serves results of different types. The request table holds method, path, query and
 * body, the outcome table a reply written as status and body beside the expected JSON. The
 * expected dates hold only where the process runs at UTC-5, which is checked before the tables
 * run.
 */
#include "backoffice/cash_endpoints.h"
#include "endpoint_rows.h"
#include "record_json.h"

namespace test_cash_endpoints {
using namespace rows;

namespace {
// The error expected as the last outcome of each write, where no text from a reply is used.
const QString net = QStringLiteral("Tarmoq xatosi");

// Carries no zone, so it is read in the zone of the process. At UTC-5, local(5, 0, 0) is the
// instant 2025-03-05T05:00:00Z, which the register cash row expects.
QDateTime local(int day, int h, int m, int s = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(h, m, s));
}
// The offset is fixed at +5 hours, so the instant does not depend on the zone of the process:
// tashkent(5, 0, 0) is 2025-03-04T19:00:00Z anywhere.
QDateTime tashkent(int day, int h, int m)
{
    return QDateTime(QDate(2025, 3, day), QTime(h, m), Qt::OffsetFromUTC, 5 * 3600);
}

// The operations as JSON: none (a failed read) as null.
QJsonValue cashOps(const std::optional<QList<CashOp>> &ops)
{
    if (!ops)
        return QJsonValue::Null;
    QJsonArray out;
    for (const CashOp &op : *ops) {
        // Type and amount are written even when the reply gave neither, so such an operation shows
        // as {"type":"","amount":0}; the keys below appear only when there is something to show.
        QJsonObject o{{"type", op.type}, {"amount", op.amount}};
        if (op.date)
            o.insert("date", *op.date);
        // The comment is a plain text, not an optional: a null, missing or empty one gives the
        // same JSON, without the key.
        if (!op.comment.isEmpty())
            o.insert("comment", op.comment);
        if (op.shiftNumber)
            o.insert("shift", *op.shiftNumber);
        if (op.pointName)
            o.insert("point", *op.pointName);
        out << o;
    }
    return out;
}

// The accounts as JSON: none (a failed read) as null.
QJsonValue accounts(const std::optional<CashAccountList> &list)
{
    if (!list)
        return QJsonValue::Null;
    QJsonArray out;
    for (const CashAccount &a : list->accounts) {
        QJsonObject o{{"id", a.id}, {"balance", a.balance}};
        // Only a bank account gets the key, so an expected row without "type" also asserts that
        // isBank is false.
        if (a.isBank)
            o.insert("type", "BANK");
        out << o;
    }
    return QJsonObject{{"accounts", out}, {"total", list->total}};
}

// The expenses as JSON: none (a failed read) as null.
QJsonValue expenses(const std::optional<ExpensePeriod> &period)
{
    if (!period)
        return QJsonValue::Null;
    QJsonArray out;
    // Only amount and article are compared; the "id":"E1" in the sample reply therefore has no
    // counterpart in the expected rows.
    for (const Expense &e : period->rows)
        out << QJsonObject{{"amount", e.amount}, {"article", e.article}};
    return QJsonObject{{"rows", out}, {"total", period->total}};
}

// Maps a name from the tables to one call. The part after a colon selects a variant of the
// arguments, not another endpoint. The values here and the expected queries and bodies in
// requests_data() must change together.
QJsonValue run(TestContext &t, const QString &op)
{
    if (op == "loadCashAccountList")
        return accounts(await(CashEndpoints::of(t.ctx()).loadCashAccountList()));
    if (op.startsWith("loadExpensePeriod")) {
        const bool tk = op.endsWith(":tashkent");
        CashEndpoints &cash = CashEndpoints::of(t.ctx());
        // The hours are chosen so that a zone conversion would show. 01:00 at +5 is 20:00 UTC on 4
        // March, which would move dateFrom back a day; 23:59:59 at -5 is 04:59:59 UTC on 6 March,
        // which would move dateTo forward.
        return expenses(await(tk ? cash.loadExpensePeriod(tashkent(5, 1, 0), tashkent(5, 23, 30))
                                 : cash.loadExpensePeriod(local(5, 0, 0), local(5, 23, 59, 59))));
    }
    if (op == "loadCashOps")
        return cashOps(await(CashEndpoints::of(t.ctx()).loadCashOps(local(5, 0, 0), local(6, 0, 0))));
    if (op == "loadCashOps:tashkent")
        return cashOps(await(CashEndpoints::of(t.ctx()).loadCashOps(tashkent(5, 0, 0), tashkent(6, 0, 0))));
    // The empty comment is deliberate: the request row expects it sent as "comment":"" and not
    // left out.
    if (op == "cashInOut:in")
        return toJson(await(CashEndpoints::of(t.ctx()).cashInOut("A1", QString(), true, 50000.5)));
    if (op == "cashInOut:out")
        return toJson(await(CashEndpoints::of(t.ctx()).cashInOut("A1", "olib ketildi", false, 20000)));
    if (op == "createExpense")
        return toJson(await(CashEndpoints::of(t.ctx()).createExpense("A1", "Ijara", "mart", 1200000.25)));
    if (op == "loadCurrencies")
        return recordjson::of(await(CashEndpoints::of(t.ctx()).loadCurrencies()));
    // The slash in the id tests the path encoding: it has to arrive as C%2F1, since a bare slash
    // would split the id into two path segments.
    if (op == "updateCurrencyRate")
        return toJson(await(CashEndpoints::of(t.ctx()).updateCurrencyRate("C/1", 12850.5)));
    // Aborts the run, so a misspelt name in a table cannot pass as a null result. It also ends the
    // function without a return value.
    qFatal("unknown operation %s", qPrintable(op));
}

// The names the malformed-reply test goes through; an operation added to run() is covered there
// only once it is listed here. The ":tashkent" variants are absent because they differ from the
// listed ones only in the times passed.
const QStringList allOps{"loadCashAccountList", "loadExpensePeriod", "loadCashOps",    "cashInOut:in",
                         "cashInOut:out",       "createExpense",     "loadCurrencies", "updateCurrencyRate"};
} // namespace

class CashEndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this first and skips the test functions if it fails, so a wrong zone shows up
    // as one clear failure and not as several puzzling date mismatches.
    void initTestCase()
    {
        // The date rows only mean something away from Tashkent's zone.
        QCOMPARE(local(5, 0, 0).offsetFromUtc(), -5 * 3600);
    }

    void requests_data()
    {
        addRequestColumns();

        QTest::newRow("accounts") << "loadCashAccountList"
                                  << "GET"
                                  << "/api/cash-accounts"
                                  << ""
                                  << "";
        // Inclusive calendar dates of the times as given, never shifted to UTC.
        QTest::newRow("expenses, one local day") << "loadExpensePeriod"
                                                 << "GET"
                                                 << "/api/cash-expense"
                                                 << "perPage=200&dateFrom=2025-03-05&dateTo=2025-03-05"
                                                 << "";
        QTest::newRow("expenses, Tashkent times") << "loadExpensePeriod:tashkent"
                                                  << "GET"
                                                  << "/api/cash-expense"
                                                  << "perPage=200&dateFrom=2025-03-05&dateTo=2025-03-05"
                                                  << "";
        // UTC instants; the end is exclusive.
        QTest::newRow("register cash, local range")
            << "loadCashOps"
            << "GET"
            << "/api/retail-cash"
            << "from=2025-03-05T05:00:00.000Z&to=2025-03-06T05:00:00.000Z"
            << "";
        // Midnight at +5 is 19:00 UTC the day before, hence a range that starts on 4 March for a
        // call made with 5 March.
        QTest::newRow("register cash, Tashkent range")
            << "loadCashOps:tashkent"
            << "GET"
            << "/api/retail-cash"
            << "from=2025-03-04T19:00:00.000Z&to=2025-03-05T19:00:00.000Z"
            << "";
        QTest::newRow("cash in") << "cashInOut:in"
                                 << "POST"
                                 << "/api/cash-income"
                                 << ""
                                 << R"({"accountId":"A1","amount":50000.5,"comment":""})";
        // Cash out goes to the same path as an expense; the bodies differ in that only the expense
        // carries "article".
        QTest::newRow("cash out") << "cashInOut:out"
                                  << "POST"
                                  << "/api/cash-expense"
                                  << ""
                                  << R"({"accountId":"A1","amount":20000,"comment":"olib ketildi"})";
        QTest::newRow("expense")
            << "createExpense"
            << "POST"
            << "/api/cash-expense"
            << ""
            << R"({"accountId":"A1","amount":1200000.25,"article":"Ijara","comment":"mart"})";
        QTest::newRow("currencies") << "loadCurrencies"
                                    << "GET"
                                    << "/api/currencies"
                                    << ""
                                    << "";
        QTest::newRow("rate") << "updateCurrencyRate"
                              << "PUT"
                              << "/api/currencies/C%2F1"
                              << ""
                              << R"({"rate":12850.5})";
    }
    void requests() { checkRequest(run); }

    void outcomes_data()
    {
        addOutcomeColumns();

        // A failed read is none (null), told apart from an empty list.
        addOutcomes("loadCashAccountList", R"(200 {"data":[{"id":"A1","type":"BANK"}],"total":5.5})",
                    R"({"accounts":[{"id":"A1","balance":0,"type":"BANK"}],"total":5.5})", "null", "null",
                    "null", "null");
        // Two rules in one row: a missing total reads as 0, and a balance written as decimal text
        // is read as a number.
        QTest::newRow("accounts without total") << "loadCashAccountList"
                                                << R"(200 {"data":[{"id":"A1","balance":"7.5"}]})"
                                                << R"({"accounts":[{"id":"A1","balance":7.5}],"total":0})";
        QTest::newRow("accounts, total a decimal text") << "loadCashAccountList"
                                                        << R"(200 {"data":[],"total":"5.50"})"
                                                        << R"({"accounts":[],"total":5.5})";
        // Text that is no number fails the whole read, unlike a missing total, which is 0.
        QTest::newRow("accounts, total a word") << "loadCashAccountList"
                                                << R"(200 {"data":[],"total":"besh"})"
                                                << "null";
        // Null data is a failed read for accounts, while for expenses it is an empty list.
        QTest::newRow("accounts, data null") << "loadCashAccountList"
                                             << R"(200 {"data":null,"total":3})"
                                             << "null";
        // One bad element refuses the whole list; the good account before it is not returned.
        QTest::newRow("accounts, one without an id")
            << "loadCashAccountList"
            << R"(200 {"data":[{"id":"A1"},{"type":"BANK"}],"total":3})"
            << "null";

        addOutcomes("loadExpensePeriod",
                    R"(200 {"data":[{"id":"E1","amount":"150.00","article":"Ijara"}],"totalAmount":150})",
                    R"({"rows":[{"amount":150,"article":"Ijara"}],"total":150})", "null", "null", "null",
                    "null");
        QTest::newRow("expenses, data null") << "loadExpensePeriod"
                                             << R"(200 {"data":null,"totalAmount":150})"
                                             << R"({"rows":[],"total":150})";
        // Both keys may be missing: the result is an empty period with total 0, not a failed read.
        QTest::newRow("expenses, empty object") << "loadExpensePeriod"
                                                << "200 {}"
                                                << R"({"rows":[],"total":0})";
        QTest::newRow("expenses, total a decimal text") << "loadExpensePeriod"
                                                        << R"(200 {"data":[],"totalAmount":"150"})"
                                                        << R"({"rows":[],"total":150})";
        QTest::newRow("expenses, total a word") << "loadExpensePeriod"
                                                << R"(200 {"data":[],"totalAmount":"x"})"
                                                << "null";
        QTest::newRow("expenses, data an object") << "loadExpensePeriod"
                                                  << R"(200 {"data":{},"totalAmount":1})"
                                                  << "null";
        QTest::newRow("expenses, an amount that is no number")
            << "loadExpensePeriod"
            << R"(200 {"data":[{"amount":"besh"}],"totalAmount":1})"
            << "null";

        // A failed read is none, told apart from an empty list.
        addOutcomes(
            "loadCashOps", R"(200 {"data":[{"type":"IN","amount":5000,"date":"2025-03-05T09:07:09Z"}]})",
            R"([{"type":"IN","amount":5000,"date":"2025-03-05T09:07:09Z"}])", "null", "null", "null", "null");
        QTest::newRow("cash ops: empty") << "loadCashOps"
                                         << R"(200 {"data":[]})"
                                         << "[]";
        QTest::newRow("cash ops: data an object") << "loadCashOps"
                                                  << R"(200 {"data":{}})"
                                                  << "null";
        QTest::newRow("cash ops: an element not an object") << "loadCashOps"
                                                            << R"(200 {"data":[{"type":"IN"},2]})"
                                                            << "null";
        // The shift's number as written, its point's name; an amount as a
        // decimal text is read, other fields of other kinds read as missing.
        QTest::newRow("cash ops: shift and point")
            << "loadCashOps"
            << R"(200 {"data":[{"type":"OUT","amount":"5.00","comment":"Maydalash","shift":{"number":12,"retailPoint":{"name":"Chilonzor"}}},{"type":7,"shift":"x","comment":null}]})"
            << R"([{"type":"OUT","amount":5,"comment":"Maydalash","shift":"12","point":"Chilonzor"},{"type":"","amount":0}])";
        // An amount that is no number is a malformed reply, not an amount of 0.
        QTest::newRow("cash ops: an amount that is no number")
            << "loadCashOps"
            << R"(200 {"data":[{"type":"IN","amount":5000},{"type":"OUT","amount":true}]})"
            << "null";
        // Unlike the other reads, a failure here gives an empty list, so the caller cannot tell it
        // from a reply without currencies. A missing isBase reads as false.
        addOutcomes(
            "loadCurrencies", R"(200 {"data":[{"code":"USD","rate":12850},{"code":"UZS","isBase":true}]})",
            R"([{"code":"USD","isBase":false},{"code":"UZS","isBase":true}])", "[]", "[]", "[]", "[]");
        QTest::newRow("currencies: one without a code") << "loadCurrencies"
                                                        << R"(200 {"data":[{"code":"USD"},{"isBase":true}]})"
                                                        << "[]";

        // Writes with the plain rule; the body of a success is not read.
        for (const QString op : {"cashInOut:in", "cashInOut:out", "createExpense"}) {
            // These three accept 201 as well as 200, the latter checked by the extra row below.
            addOutcomes(op, "201 {}", ok(), err("E"), err("Saqlanmadi"), ok(), err(net));
            QTest::newRow(qPrintable(op + ": 200")) << op << "200 {}" << ok();
        }
        addOutcomes("updateCurrencyRate", "200 {}", ok(), err("E"), err("Saqlanmadi"), ok(), err(net));
        // The rate update takes 200 as success but not 201. With no error text in the reply, the
        // general message is given.
        QTest::newRow("rate: 201 is a refusal") << "updateCurrencyRate"
                                                << "201 {}" << err("Saqlanmadi");
        // The reply's own error text takes precedence over the general message.
        QTest::newRow("rate: 201 with error") << "updateCurrencyRate"
                                              << R"(201 {"error":"X"})" << err("X");
    }
    void outcomes() { checkOutcome(run); }

    void malformedRepliesNeverCrash() { checkMalformed(run, allOps); }
};

} // namespace test_cash_endpoints

using test_cash_endpoints::CashEndpointsTest;
QTEST_MAIN(CashEndpointsTest)
#include "test_cash_endpoints.moc"
