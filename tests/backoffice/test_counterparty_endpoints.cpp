/*
 * Checks the counterparty and payment calls from both sides: the request each one sends, and the
 * result it makes of a given reply. ops() maps a name to a method, a path and a coroutine that
 * makes the call and turns its result into JSON. The _data slots refer to these names and list the
 * expected text, and helpers shared with other endpoint tests run the call and compare. Reads must
 * tell a failure (null) from an empty list, and writes must give ok or an error text. The reader
 * of Customer records is also tested alone, and a set of malformed bodies is run through
 * everything.
 */
#include "backoffice/counterparty_endpoints.h"
#include "endpoint_cases.h"

namespace test_counterparty_endpoints {
namespace {
// A list read as the amounts or ids it holds; null when it failed.
QJsonValue amounts(const records::ListRead<CounterpartyPayment> &list)
{
    // An empty list gives [] further down, so null is kept for a read that failed. The result
    // tables depend on that difference.
    if (!list)
        return QJsonValue::Null;
    QJsonArray out;
    for (const CounterpartyPayment &p : *list)
        out << p.amount;
    return out;
}

// Payments are reduced to their ids, so what the reader makes of an allocation shows up only as
// the page being accepted or refused.
QJsonValue ids(const records::ListRead<Payment> &list)
{
    if (!list)
        return QJsonValue::Null;
    QJsonArray out;
    for (const Payment &p : *list)
        out << p.id;
    return out;
}

// The keys are what the data rows use to pick a call, so renaming one means renaming it in those
// rows as well.
const QHash<QString, Op> &ops()
{
    using R = AppContext;
    using T = QCoro::Task<QJsonValue>;
    // Built once, on first use. The lambdas are coroutines and capture nothing: captures would
    // live in the lambda object and not in the coroutine's own frame, so everything they need
    // comes in through r.
    static const QHash<QString, Op> all{
        {"loadCounterparties",
         {"GET", "/api/counterparties",
          [](R &r) -> T {
              co_return customers(co_await CounterpartyEndpoints::of(r).loadCounterparties(""));
          }}},
        {"searchCustomers",
         {"GET", "/api/counterparties",
          [](R &r) -> T {
              co_return customers(co_await CounterpartyEndpoints::of(r).searchCustomers("Ali"));
          }}},
        {"searchSuppliers",
         {"GET", "/api/counterparties",
          [](R &r) -> T {
              co_return customers(co_await CounterpartyEndpoints::of(r).searchSuppliers("Ali"));
          }}},
        {"createCounterparty",
         {"POST", "/api/counterparties",
          [](R &r) -> T {
              // The phone is given but empty, which is different from not given. The request row
              // expects creation to leave it out of the body.
              co_return summary(
                  co_await CounterpartyEndpoints::of(r).createCounterparty("Ali", QString(""), "BOTH"));
          }}},
        {"createCounterparty with phone",
         {"POST", "/api/counterparties",
          [](R &r) -> T {
              co_return summary(co_await CounterpartyEndpoints::of(r).createCounterparty(
                  "Ali", QString("+998901234567"), "SUPPLIER"));
          }}},
        {"updateCounterparty",
         {"PUT", "/api/counterparties/c/1",
          [](R &r) -> T {
              // The id contains a slash on purpose. It has to travel as one path segment, so the
              // request row expects c%2F1, while the path in this table is the decoded form.
              co_return summary(co_await CounterpartyEndpoints::of(r).updateCounterparty("c/1", "Vali", ""));
          }}},
        {"createCustomer",
         {"POST", "/api/counterparties",
          [](R &r) -> T {
              // With two fields set, the expected body shows that the unset ones are left out and
              // not sent as null or "".
              NewCustomer c;
              c.name = "Ali Valiyev";
              c.firstName = "Ali";
              co_return summary(co_await CounterpartyEndpoints::of(r).createCustomer(c));
          }}},
        {"createCustomer full",
         {"POST", "/api/counterparties",
          [](R &r) -> T {
              // The fields are filled in an order unlike that of the expected body, which does not
              // matter as they are set by name.
              NewCustomer c;
              c.name = "Ali Valiyev";
              c.phone = "+998901234567";
              c.email = "ali@example.uz";
              c.firstName = "Ali";
              c.imageUrl = "/m/a.png";
              c.lastName = "Valiyev";
              c.telegramUsername = "ali";
              co_return summary(co_await CounterpartyEndpoints::of(r).createCustomer(c));
          }}},
        {"sendDebtReminder",
         {"POST", "/api/marketing/remind",
          [](R &r) -> T {
              co_return summary(co_await CounterpartyEndpoints::of(r).sendDebtReminder("c1"));
          }}},
        {"counterpartyPayments",
         {"GET", "/api/counterparties/c1/payments",
          [](R &r) -> T {
              co_return amounts(co_await CounterpartyEndpoints::of(r).counterpartyPayments("c1"));
          }}},
        {"paymentsPage",
         {"GET", "/api/payments",
          [](R &r) -> T {
              // The blanks around the search text are there to be trimmed. The 30 is the number of
              // payments to skip, not the page size.
              co_return ids(co_await CounterpartyEndpoints::of(r).paymentsPage(" ijara ", 30));
          }}},
        {"paymentsPage blank",
         {"GET", "/api/payments",
          [](R &r) -> T { co_return ids(co_await CounterpartyEndpoints::of(r).paymentsPage("   ", 0)); }}},
        {"paySupplier",
         {"POST", "/api/payments",
          [](R &r) -> T {
              SupplierPayment p;
              p.counterpartyId = "c1";
              p.amount = 500000;
              p.allocationAmount = 1000; // ignored without a receiving
              co_return summary(co_await CounterpartyEndpoints::of(r).paySupplier(p));
          }}},
        {"paySupplier allocated",
         {"POST", "/api/payments",
          [](R &r) -> T {
              // Names a receiving but no amount for it, in which case the whole payment of 500000
              // is allocated to it.
              SupplierPayment p;
              p.counterpartyId = "c1";
              p.amount = 500000;
              p.comment = "Avans";
              p.receivingId = "rc1";
              p.currency = "USD";
              p.date = "2024-02-01T00:00:00.000Z";
              co_return summary(co_await CounterpartyEndpoints::of(r).paySupplier(p));
          }}},
        {"paySupplier part",
         {"POST", "/api/payments",
          [](R &r) -> T {
              // Here the part is given, so 200000.5 of the 500000 goes to the receiving.
              SupplierPayment p;
              p.counterpartyId = "c1";
              p.amount = 500000;
              p.receivingId = "rc1";
              p.allocationAmount = 200000.5;
              co_return summary(co_await CounterpartyEndpoints::of(r).paySupplier(p));
          }}},
        {"repayDebt",
         {"POST", "/api/payments",
          [](R &r) -> T {
              co_return summary(co_await CounterpartyEndpoints::of(r).repayDebt("c1", 75000));
          }}},
        {"createPayment",
         {"POST", "/api/payments",
          [](R &r) -> T {
              co_return summary(
                  co_await CounterpartyEndpoints::of(r).createPayment("INCOMING", "c1", 1000.5));
          }}},
        {"createPayment allocated",
         {"POST", "/api/payments",
          [](R &r) -> T {
              // The empty comment is sent as it is, and naming the receiving allocates the full
              // 2000 to it.
              co_return summary(co_await CounterpartyEndpoints::of(r).createPayment(
                  "OUTGOING", "c1", 2000, QString(""), QString("rc1")));
          }}},
        {"updatePayment",
         {"PUT", "/api/payments/p1",
          [](R &r) -> T {
              // Both values are given, the comment as an empty string, so both appear in the body.
              co_return summary(co_await CounterpartyEndpoints::of(r).updatePayment("p1", 300.0, ""));
          }}},
        {"updatePayment comment only",
         {"PUT", "/api/payments/p1",
          [](R &r) -> T {
              // nullopt means the amount is not to change, so its key must be absent; sending 0
              // would be a different request.
              co_return summary(
                  co_await CounterpartyEndpoints::of(r).updatePayment("p1", std::nullopt, "Tuzatildi"));
          }}},
        {"deletePayment",
         {"DELETE", "/api/payments/p1",
          [](R &r) -> T { co_return summary(co_await CounterpartyEndpoints::of(r).deletePayment("p1")); }}},
        {"allocatePayment",
         {"POST", "/api/payments/p1/allocations",
          [](R &r) -> T {
              co_return summary(co_await CounterpartyEndpoints::of(r).allocatePayment("p1", "rc1", 400));
          }}},
        {"deallocatePayment",
         {"DELETE", "/api/payments/p1/allocations/a/1",
          [](R &r) -> T {
              // The allocation id has a slash in it, like the counterparty id above, to check that
              // it is encoded.
              co_return summary(co_await CounterpartyEndpoints::of(r).deallocatePayment("p1", "a/1"));
          }}},
    };
    return all;
}

// One counterparty of each type and one with no type at all. Id 3 (BOTH) and id 4 (no type) belong
// in the customer search and in the supplier search.
const QString kMixed =
    R"(200 {"data":[{"id":"1","name":"Mijoz","type":"CUSTOMER"},{"id":"2","name":"Yetkazuvchi",)"
    R"("type":"SUPPLIER"},{"id":"3","name":"Ikkalasi","type":"BOTH"},{"id":"4","name":"Turisiz"}]})";
// Spells out the full form Customer::toJson writes, defaults included, for a reply that held
// nothing but id and name.
QString customerJson(const QString &id, const QString &name)
{
    return jsonText(QJsonObject{
        {"id", id}, {"name", name}, {"phone", QJsonValue::Null}, {"balance", 0}, {"cashbackBalance", 0}});
}
} // namespace

// The slots hold little code of their own: requests and results pass ops() to the shared helpers,
// which work on the current row of the table.
class CounterpartyEndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void customerRecord_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected"); // "null" when the reading fails
        // The id is the one field that must be there. A missing name or amount gets a default, and
        // a missing phone becomes null.
        QTest::newRow("only id") << R"({"id":"c1"})"
                                 << R"({"id":"c1","name":"","phone":null,"balance":0,"cashbackBalance":0})";
        // The unknown key "x" is accepted on reading and is gone when the record is written out.
        QTest::newRow("every field")
            << R"({"id":"c1","name":"Ali","phone":"+998","balance":-12.5,"cashbackBalance":3,"x":1})"
            << R"({"id":"c1","name":"Ali","phone":"+998","balance":-12.5,"cashbackBalance":3})";
        // null counts as absent for the optional fields, so it yields the same record as the row
        // with nothing but an id.
        QTest::newRow("nulls are defaults")
            << R"({"id":"c1","name":null,"phone":null,"balance":null})"
            << R"({"id":"c1","name":"","phone":null,"balance":0,"cashbackBalance":0})";
        QTest::newRow("no id") << R"({"name":"Ali"})"
                               << "null";
        // Numbers are not turned into text: an id of 5 fails the record, and so does the numeric
        // phone in the next row.
        QTest::newRow("numeric id") << R"({"id":5})"
                                    << "null";
        QTest::newRow("numeric phone") << R"({"id":"c1","phone":998})"
                                       << "null";
        // A decimal type may arrive as text. "-5.50" is read as the number -5.5 and written back
        // as a number.
        QTest::newRow("balance as a decimal text")
            << R"({"id":"c1","balance":"-5.50"})"
            << R"({"id":"c1","name":"","phone":null,"balance":-5.5,"cashbackBalance":0})";
        // Text is taken for a balance only if it is a number. A word fails the record and does not
        // quietly become 0.
        QTest::newRow("balance a word") << R"({"id":"c1","balance":"besh"})"
                                        << "null";
        QTest::newRow("object name") << R"({"id":"c1","name":{}})"
                                     << "null";
    }
    void customerRecord()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        // object() gives an empty object if the text is not one, and that fails for want of an id.
        const auto c = Customer::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
        // The expected text is normalised because QJsonObject orders its keys by name, while the
        // rows list them in reading order.
        QCOMPARE(c ? jsonText(c->toJson()) : QString("null"), normalised(expected));
        if (c)
            QCOMPARE(Customer::fromJson(c->toJson()), c); // the saved form reads back equal
    }

    // Paths are written as they travel, percent-encoded. An empty query or body column means the
    // call sends none.
    void requests_data()
    {
        addCallRequestColumns();

        // The empty q is sent and not dropped, unlike the search key of the payments page.
        QTest::newRow("list sends an empty q") << "loadCounterparties"
                                               << "/api/counterparties"
                                               << "q=&lite=1"
                                               << "";
        QTest::newRow("customers") << "searchCustomers"
                                   << "/api/counterparties"
                                   << "q=Ali&lite=1"
                                   << "";
        // Exactly the customers' request. The type is not part of the query, so choosing suppliers
        // happens on the reply.
        QTest::newRow("suppliers") << "searchSuppliers"
                                   << "/api/counterparties"
                                   << "q=Ali&lite=1"
                                   << "";
        // The phone was passed as "", and no phone key may appear.
        QTest::newRow("create, empty phone") << "createCounterparty"
                                             << "/api/counterparties"
                                             << ""
                                             << R"({"name":"Ali","type":"BOTH"})";
        QTest::newRow("create with phone") << "createCounterparty with phone"
                                           << "/api/counterparties"
                                           << ""
                                           << R"({"name":"Ali","type":"SUPPLIER","phone":"+998901234567"})";
        // The opposite of creation: an update sends the empty phone, since leaving the key out
        // would not tell the server that it is now empty.
        QTest::newRow("update keeps an empty phone") << "updateCounterparty"
                                                     << "/api/counterparties/c%2F1"
                                                     << ""
                                                     << R"({"name":"Vali","phone":""})";
        // NewCustomer was given no type; the call itself adds CUSTOMER.
        QTest::newRow("customer") << "createCustomer"
                                  << "/api/counterparties"
                                  << ""
                                  << R"({"name":"Ali Valiyev","type":"CUSTOMER","firstName":"Ali"})";
        QTest::newRow("customer, every field")
            << "createCustomer full"
            << "/api/counterparties"
            << ""
            << R"({"name":"Ali Valiyev","type":"CUSTOMER","phone":"+998901234567","firstName":"Ali",)"
               R"("lastName":"Valiyev","email":"ali@example.uz","telegramUsername":"ali","imageUrl":"/m/a.png"})";
        QTest::newRow("reminder") << "sendDebtReminder"
                                  << "/api/marketing/remind"
                                  << ""
                                  << R"({"counterpartyId":"c1"})";
        QTest::newRow("counterparty payments") << "counterpartyPayments"
                                               << "/api/counterparties/c1/payments"
                                               << ""
                                               << "";
        // The text is trimmed to "ijara". The page size of 30 comes from the call itself, and skip
        // is the 30 passed in.
        QTest::newRow("payments") << "paymentsPage"
                                  << "/api/payments"
                                  << "search=ijara&take=30&skip=30"
                                  << "";
        // Three blanks trim to nothing, and then the search key is missing altogether. skip is
        // still sent when it is 0.
        QTest::newRow("payments, blank search") << "paymentsPage blank"
                                                << "/api/payments"
                                                << "take=30&skip=0"
                                                << "";
        // allocationAmount was set to 1000 without a receiving, so no allocations key appears.
        // Currency, date and comment were not set and are absent as well.
        QTest::newRow("supplier payment") << "paySupplier"
                                          << "/api/payments"
                                          << ""
                                          << R"({"type":"OUTGOING","counterpartyId":"c1","amount":500000})";
        // The allocation repeats the payment's own 500000 because no part was named.
        QTest::newRow("supplier payment, whole amount allocated")
            << "paySupplier allocated"
            << "/api/payments"
            << ""
            << R"({"type":"OUTGOING","counterpartyId":"c1","amount":500000,"currency":"USD",)"
               R"("date":"2024-02-01T00:00:00.000Z","comment":"Avans",)"
               R"("allocations":[{"receivingId":"rc1","amount":500000}]})";
        // Only the allocation carries the part; the payment's amount stays at 500000.
        QTest::newRow("supplier payment, part allocated")
            << "paySupplier part"
            << "/api/payments"
            << ""
            << R"({"type":"OUTGOING","counterpartyId":"c1","amount":500000,)"
               R"("allocations":[{"receivingId":"rc1","amount":200000.5}]})";
        // Money coming in from the counterparty, so the type is INCOMING where a supplier payment
        // is OUTGOING.
        QTest::newRow("debt repaid") << "repayDebt"
                                     << "/api/payments"
                                     << ""
                                     << R"({"type":"INCOMING","counterpartyId":"c1","amount":75000})";
        QTest::newRow("payment") << "createPayment"
                                 << "/api/payments"
                                 << ""
                                 << R"({"type":"INCOMING","counterpartyId":"c1","amount":1000.5})";
        // An empty comment that was passed stays in the body, whereas the row above passed none
        // and has no such key.
        QTest::newRow("payment allocated")
            << "createPayment allocated"
            << "/api/payments"
            << ""
            << R"({"type":"OUTGOING","counterpartyId":"c1","amount":2000,"comment":"",)"
               R"("allocations":[{"receivingId":"rc1","amount":2000}]})";
        QTest::newRow("payment edit") << "updatePayment"
                                      << "/api/payments/p1"
                                      << ""
                                      << R"({"amount":300,"comment":""})";
        // With no amount passed, the body holds the comment alone.
        QTest::newRow("payment edit, comment only") << "updatePayment comment only"
                                                    << "/api/payments/p1"
                                                    << ""
                                                    << R"({"comment":"Tuzatildi"})";
        QTest::newRow("payment delete") << "deletePayment"
                                        << "/api/payments/p1"
                                        << ""
                                        << "";
        QTest::newRow("allocate") << "allocatePayment"
                                  << "/api/payments/p1/allocations"
                                  << ""
                                  << R"({"receivingId":"rc1","amount":400})";
        // The slash inside the allocation id becomes %2F, or the path would gain a segment and
        // name something else.
        QTest::newRow("deallocate") << "deallocatePayment"
                                    << "/api/payments/p1/allocations/a%2F1"
                                    << ""
                                    << "";
    }
    // Looks up the row's call in ops(), so a name missing from that table cannot be tested.
    void requests() { checkRequestRow(ops()); }

    // Expected values are the JSON texts the coroutines in ops() return: a list or null for reads,
    // an ok/error object for writes.
    void results_data()
    {
        addCallResultColumns();
        const QString net = WriteRule::kNetwork;
        // An answer that cannot be read is the server's fault, not the network's.
        const QString server = WriteRule::kServer;
        const QString one = "[" + customerJson("1", "Mijoz") + "]";

        // A failed read (null) is told from an empty answer ([]).
        addReadRows("loadCounterparties", R"(200 {"data":[{"id":"1","name":"Mijoz"}]})", one, "null");
        QTest::newRow("list of none") << "loadCounterparties"
                                      << R"(200 {"data":[]})"
                                      << "[]";
        // The second id is a number, which the record reader refuses. The list then fails as a
        // whole and is not returned one entry short.
        QTest::newRow("list with an unreadable element") << "loadCounterparties"
                                                         << R"(200 {"data":[{"id":"1"},{"id":2}]})"
                                                         << "null";
        QTest::newRow("list with an element not an object") << "loadCounterparties"
                                                            << R"(200 {"data":[{"id":"1","name":"A"},3]})"
                                                            << "null";
        // The reply has four entries and the supplier, id 2, is dropped. The entry without a type
        // is kept.
        addReadRows("searchCustomers", kMixed,
                    "[" + customerJson("1", "Mijoz") + "," + customerJson("3", "Ikkalasi") + "," +
                        customerJson("4", "Turisiz") + "]",
                    "null");
        // The same reply seen from the other side: id 1, the plain customer, is dropped and the
        // other three stay in order.
        addReadRows("searchSuppliers", kMixed,
                    "[" + customerJson("2", "Yetkazuvchi") + "," + customerJson("3", "Ikkalasi") + "," +
                        customerJson("4", "Turisiz") + "]",
                    "null");
        QTest::newRow("search data not a list") << "searchCustomers"
                                                << R"(200 {"data":{"id":"1"}})"
                                                << "null";

        // The reply gives id and name, and the result carries the whole customer with its
        // defaults, because the reply is read into a record first.
        const QString created = R"({"ok":true,"error":null,"customer":)" + customerJson("9", "Ali") + "}";
        // The first text in the braces is the call's own message for a refusal that brings no
        // error text from the server.
        addWriteRows("createCounterparty", R"(201 {"data":{"id":"9","name":"Ali"}})", created,
                     {"Saqlanmadi", net, {}, server});
        // A 200 is not enough: without data the creation has failed, and the server's own error
        // text is passed on.
        QTest::newRow("counterparty 200 without data") << "createCounterparty"
                                                       << R"(200 {"error":"Bor"})" << failed("Bor");
        QTest::newRow("counterparty data a list") << "createCounterparty"
                                                  << R"(201 {"data":[]})" << failed(server);
        // The status says created but the record has no id, so it cannot be read. That is reported
        // as the server's fault, not as a refusal.
        QTest::newRow("counterparty data unreadable") << "createCounterparty"
                                                      << R"(201 {"data":{"name":"Ali"}})" << failed(server);
        // A bare status with no body at all is an unreadable answer too, even when the status is
        // the expected 201.
        QTest::newRow("counterparty empty body") << "createCounterparty"
                                                 << "201" << failed(server);
        QTest::newRow("counterparty 403") << "createCounterparty"
                                          << "403 {\"error\":\"Ruxsat yo'q\"}" << failed("Ruxsat yo'q");

        // An update needs nothing from the body, so an empty object is a success.
        addWriteRows("updateCounterparty", "200 {}", R"({"ok":true,"error":null})",
                     {"Xato", net, {}, server});
        // With no body there is no error text to show, so the call's own message is used.
        QTest::newRow("update refused, empty body") << "updateCounterparty"
                                                    << "400" << failed("Xato");
        QTest::newRow("update 403 without error") << "updateCounterparty"
                                                  << "403 {}" << failed("Xato");

        addWriteRows("createCustomer", R"(200 {"data":{"id":"9","name":"Ali"}})", created,
                     {"Xato", net, {}, server});

        // The channel the server chose is copied into the result beside ok and error.
        addWriteRows("sendDebtReminder", R"(200 {"data":{"channel":"telegram"}})",
                     R"({"ok":true,"error":null,"channel":"telegram"})", {"Xato", net, {}, server});
        // Without a channel the reminder still counts as sent, and the key is left out of the
        // result and not set to null.
        QTest::newRow("reminder without channel") << "sendDebtReminder"
                                                  << R"(200 {"data":{}})"
                                                  << R"({"ok":true,"error":null})";
        QTest::newRow("reminder data a list") << "sendDebtReminder"
                                              << R"(200 {"data":[]})" << failed(server);
        // This call accepts 200 alone. A 201 is refused with the call's own message even though
        // its data could be read.
        QTest::newRow("reminder 201 refused") << "sendDebtReminder"
                                              << R"(201 {"data":{"channel":"sms"}})" << failed("Xato");

        addReadRows("counterpartyPayments", R"(200 {"data":[{"id":"p1","amount":5}]})", "[5]", "null");
        addReadRows("paymentsPage", R"(200 {"data":[{"id":"p1","allocations":[]}]})", R"(["p1"])", "null");
        // Amounts as decimal texts are read; one that is no number, the
        // payment's own or an allocation's, refuses the page.
        QTest::newRow("counterparty payments: an amount as a decimal text")
            << "counterpartyPayments"
            << R"(200 {"data":[{"amount":"12500.00"},{"amount":null}]})"
            << "[12500,0]";
        // The 5 is readable, but a list with one bad amount is refused whole, so no total can be
        // formed from part of it.
        QTest::newRow("counterparty payments: an amount that is no number")
            << "counterpartyPayments"
            << R"(200 {"data":[{"amount":5},{"amount":"besh"}]})"
            << "null";
        QTest::newRow("payments: amounts as decimal texts")
            << "paymentsPage"
            << R"(200 {"data":[{"id":"p1","amount":"500.00","allocations":[{"id":"a1","amount":"200"}]}]})"
            << R"(["p1"])";
        // The payment's own amount is fine. An object in place of the allocation's amount is
        // enough to fail the page.
        QTest::newRow("payments: an allocation amount that is no number")
            << "paymentsPage"
            << R"(200 {"data":[{"id":"p1","amount":5,"allocations":[{"amount":{}}]}]})"
            << "null";

        // These three calls share one rule: a good status counts only if the reply also carries
        // data.
        for (const QString call : {"paySupplier", "repayDebt", "createPayment"}) {
            addWriteRows(call, R"(201 {"data":{"id":"p1"}})", R"({"ok":true,"error":null})",
                         {"Xato", net, {}, server});
            // The body is readable and merely lacks data, so the error is the call's own message
            // and not the server-fault text.
            QTest::newRow(qPrintable(call + " without data")) << call << R"(200 {})" << failed("Xato");
            // A null value is treated like a missing key, even with status 201.
            QTest::newRow(qPrintable(call + " data null"))
                << call << R"(201 {"data":null})" << failed("Xato");
        }

        addWriteRows("updatePayment", R"(200 {"data":{}})", R"({"ok":true,"error":null})",
                     {"Saqlanmadi", net, {}, server});
        // A bare 200 with no body is a success here, since a deletion has nothing to return.
        addWriteRows("deletePayment", "200", R"({"ok":true,"error":null})",
                     {"O'chirilmadi", net, {}, server});
        QTest::newRow("delete refused, empty body") << "deletePayment"
                                                    << "404" << failed("O'chirilmadi");
        // The plain success row uses 201; the next one shows that 200 with an empty body is
        // accepted too.
        addWriteRows("allocatePayment", "201", R"({"ok":true,"error":null})", {"Xato", net, {}, server});
        QTest::newRow("allocate 200 empty") << "allocatePayment"
                                            << "200"
                                            << R"({"ok":true,"error":null})";
        addWriteRows("deallocatePayment", "200 {}", R"({"ok":true,"error":null})", {"Xato", net, {}, server});
        // Removing an allocation takes 200 but not 201, whereas adding one takes either.
        QTest::newRow("deallocate 201 refused") << "deallocatePayment"
                                                << "201 {}" << failed("Xato");
    }
    void results() { checkResultRow(ops()); }

    void malformedRepliesNeverCrash()
    {
        // Each body is sent with two good statuses and one refusal, so the success branch and the
        // error branch both have to cope with it.
        runCorpus(ops(), {200, 201, 400});
        // The body is wrapped in brackets so that a bare number or string parses as well. If it
        // still cannot be parsed, the array is empty and at(0) gives an undefined value.
        for (const QByteArray &body : rows::malformedBodies()) {
            // Every value of the corpus through the record reader, wherever it may appear.
            const QJsonValue v = QJsonDocument::fromJson("[" + body + "]").array().at(0);
            // The conversions give an empty array or object for a value of another type, so odd
            // shapes still reach the reader. The results are dropped because getting through
            // without a crash is the whole test.
            for (const QJsonValue &e : v.toObject().value("data").toArray())
                (void)Customer::fromJson(e.toObject());
            (void)Customer::fromJson(v.toObject().value("data").toObject());
            (void)Customer::fromJson(v.toObject());
        }
    }
};

} // namespace test_counterparty_endpoints

using test_counterparty_endpoints::CounterpartyEndpointsTest;
// Expands to main for this one class, so the file builds into a test program of its own.
QTEST_MAIN(CounterpartyEndpointsTest)
#include "test_counterparty_endpoints.moc"
