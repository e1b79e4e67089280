/*
 * Drives the counterparty detail state against a fake back office and compares the texts, requests
 * and balance that come out. A test first registers replies on the server of its own TestContext,
 * then opens the state, which starts three reads, and then calls an action such as acceptPayment
 * or toggleTask. Actions that ask something push a dialog route on the Navigator; the test closes
 * it with a value, and the request goes out after that. Results are awaited with the QTRY macros
 * because replies arrive through the event loop. Two table tests need no server: they turn JSON or
 * a TaskItem straight into a display row.
 */
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/counterparties/counterparty_detail_screen_state.h"
#include "session/auth_controller.h"
#include "shell_fixture.h"
#include "snack_history.h"
#include "qml_harness.h"
#include "test_context.h"
#include "ui/kit_dialogs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace test_counterparty_detail {
namespace {

// The id in this path has to match the one customer() sets, or the payments read would find no
// registered reply.
const QString kPayments = QStringLiteral("/api/counterparties/C1/payments");
const QString kSales = QStringLiteral("/api/retail-sales");
const QString kTasks = QStringLiteral("/api/tasks");

// Built without a time zone, so it is local time; the due dates in the tests are counted from it.
const QDateTime kNow(QDate(2025, 5, 20), QTime(12, 0));

// Text that is not a JSON object gives an empty object and no error, so a typo in a literal shows
// up as missing data in the test that uses it.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Leaving the phone out matters: canRemind() depends on both the phone and the balance, so a test
// picks the pair it needs. A positive balance is what the counterparty owes us, a negative one
// what we owe.
Customer customer(double balance, std::optional<QString> phone = std::nullopt)
{
    Customer c;
    c.id = QStringLiteral("C1");
    c.name = QStringLiteral("Ali Valiyev");
    c.phone = phone;
    c.balance = balance;
    return c;
}

// Registers the three reads the page makes, with empty lists by default. The texts are parsed
// before this returns, so the pointers need to live no longer than the call. Calling it again puts
// these replies in place of earlier ones, which failedReadShowsError uses to let the server
// recover.
void serve(TestContext &t, const char *sales = R"({"data":[]})", const char *tasks = R"({"data":[]})",
           const char *payments = R"({"data":[]})")
{
    t.server.on("GET", kPayments, FakeReply::json(obj(payments)));
    t.server.on("GET", kSales, FakeReply::json(obj(sales)));
    t.server.on("GET", kTasks, FakeReply::json(obj(tasks)));
}

// Opens the state as the page would: customer first, then start(), then a wait until loading is
// over. The state is built from the context of t, so declare t before the result; locals are
// destroyed in reverse order and the state then goes first.
std::unique_ptr<CounterpartyDetailScreenState> opened(TestContext &t, const Customer &c)
{
    auto s = std::make_unique<CounterpartyDetailScreenState>(t.ctx());
    s->setCustomer(QVariant::fromValue(c));
    s->start();
    // A timeout only warns and the state is still returned, so the failure appears in the checks
    // of the calling test. The QTRY macros leave a function with a plain return and cannot be used
    // where a value has to be returned.
    if (!QTest::qWaitFor([&] { return !s->loading(); }, kTryTimeoutMs))
        qWarning("the counterparty did not load");
    return s;
}

// Sets the fixed clock and then restarts, in that order, so that what is started again works with
// kNow. Call it before opened(), which takes its context from t at that moment.
void atNow(TestContext &t)
{
    t.clock = std::make_shared<FixedClock>(kNow);
    t.restart();
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. State is not shared between tests:
// those that talk to the server build a TestContext of their own.
class CounterpartyDetailTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three reads together; tasks of other counterparties left out.
    void loadsThreeReads()
    {
        TestContext t;
        // One task belongs to C1, one to C2 and one to nobody, so a count of 1 in the title shows
        // that both others were dropped. The second payment has neither date nor comment, to test
        // the empty subtitle.
        serve(t, R"({"data":[{"id":"s1","number":7,"total":1000,"paid":1000}]})",
              R"({"data":[{"id":"T1","title":"A","counterpartyId":"C1"},
                          {"id":"T2","title":"B","counterpartyId":"C2"},
                          {"id":"T3","title":"C"}]})",
              R"({"data":[{"type":"INCOMING","amount":5000,"date":"2025-05-01T05:00:00Z","comment":"naqd"},
                          {"type":"OUTGOING","amount":1200.4}]})");
        auto s = opened(t, customer(100000));
        QCOMPARE(t.server.count("GET", kPayments), 1);
        // The whole query is compared, so a change in page size, offset or parameter order fails
        // here as well as a lost counterparty filter.
        QCOMPARE(t.server.requestsTo("GET", kSales).first().rawPathAndQuery,
                 QByteArray("/api/retail-sales?take=500&skip=0&counterpartyId=C1"));
        QCOMPARE(t.server.count("GET", kTasks), 1);
        QCOMPARE(s->status(), QStringLiteral("ready"));
        QCOMPARE(s->salesTitle(), QStringLiteral("Savdolar (1)"));
        QCOMPARE(s->paymentsTitle(), QStringLiteral("To'lovlar (2)"));
        QCOMPARE(s->tasksTitle(), QStringLiteral("Vazifalar (1)"));
        QCOMPARE(s->taskRows().first().id, QStringLiteral("T1"));
        const auto pays = s->paymentRows();
        QCOMPARE(pays[0].title, QStringLiteral("Kirim"));
        QCOMPARE(pays[0].amountText, QStringLiteral("+5 000"));
        // The stored time is UTC and the text is five hours ahead: 05:00Z is shown as 10:00:00.
        QCOMPARE(pays[0].subtitle, QStringLiteral("01.05.2025 10:00:00 · naqd"));
        QCOMPARE(pays[1].title, QStringLiteral("Chiqim"));
        // The sign is U+2212, the true minus, not the ASCII hyphen, and the amount is rounded to
        // whole units: 1200.4 becomes 1 200. The balance text further down in paymentMovesBalance
        // uses the plain hyphen instead.
        QCOMPARE(pays[1].amountText, QStringLiteral("\u22121 200"));
        QCOMPARE(pays[1].subtitle, QString());
        QCOMPARE(s->balanceText(), QStringLiteral("100 000 so'm"));
        QCOMPARE(s->balanceLabel(), QStringLiteral("Bizga qarzdor"));
    }

    // One failed read is shown as the error with its retry, not as empty pages.
    void failedReadShowsError()
    {
        TestContext t;
        serve(t);
        // Registered after serve(), so it takes the place of the good tasks reply while the other
        // two reads still succeed.
        t.server.on("GET", kTasks, FakeReply::json(500, QJsonObject()));
        auto s = opened(t, customer(0));
        QCOMPARE(s->status(), QStringLiteral("failed"));
        serve(t);
        s->retry();
        QTRY_COMPARE(s->status(), QStringLiteral("ready"));
    }

    // Net is total less discount, never below zero, and debt is net less paid, with an empty text
    // when nothing is left. For the "debt" row: 1000 - 100 = 900 net, 900 - 500 = 400 still owed.
    // The subtitle joins payment type, item count and date.
    void saleRows_data()
    {
        QTest::addColumn<QByteArray>("sale");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("paid") << QByteArray(R"({"id":"s","total":1000,"discountAmount":100,"paid":900,
                                                "paymentType":"CASH","date":"2025-05-01T05:00:00Z"})")
                              << "900 so'm"
                              << ""
                              << "Naqd · 01.05.2025 10:00:00";
        // Without a readable date the last part is empty, but it is there.
        QTest::newRow("debt") << QByteArray(R"({"id":"s","total":1000,"discountAmount":100,"paid":500,
                                                "paymentType":"DEBT"})")
                              << "900 so'm"
                              << "Qarz 400"
                              << "Qarzga · ";
        // 1000 - 1500 would be -500; the row is held at 0, and with no paid amount given there is
        // still no debt text.
        QTest::newRow("discount above total")
            << QByteArray(R"({"id":"s","total":1000,"discountAmount":1500})") << "0 so'm"
            << ""
            << " · ";
        // The item count comes from _count.items and is written as "2 ta". The date text cannot be
        // read as a time, so the part after the last separator stays empty instead of showing the
        // raw word.
        QTest::newRow("date that is no time")
            << QByteArray(R"({"id":"s","total":10,"paid":10,"paymentType":"CASH","_count":{"items":2},
                              "date":"kecha"})")
            << "10 so'm"
            << ""
            << "Naqd · 2 ta · ";
        // A missing payment type leaves its part empty but keeps the separator, so the subtitle
        // begins with " · ".
        QTest::newRow("no payment type")
            << QByteArray(
                   R"({"id":"s","total":10,"paid":10,"_count":{"items":3},"date":"2025-05-01T05:00:00Z"})")
            << "10 so'm"
            << ""
            << " · 3 ta · 01.05.2025 10:00:00";
        // A code without a known label is shown as it came. There is no _count here, and unlike
        // the type and the date, a missing count drops out together with its separator.
        QTest::newRow("unknown code") << QByteArray(R"({"id":"s","total":0,"paymentType":"XYZ"})") << "0 so'm"
                                      << ""
                                      << "XYZ · ";
    }
    void saleRows()
    {
        QFETCH(QByteArray, sale);
        QFETCH(QString, net);
        QFETCH(QString, debt);
        QFETCH(QString, subtitle);
        const auto read = Sale::fromJson(QJsonDocument::fromJson(sale).object());
        // The result is dereferenced on the next line, so a sale that could not be read must stop
        // the test here.
        QVERIFY(read);
        const CounterpartySaleRow row = CounterpartySaleRow::of(*read);
        QCOMPARE(row.netText, net);
        QCOMPARE(row.debtText, debt);
        QCOMPARE(row.subtitle, subtitle);
    }

    // 100 000 owed, 150 000 received: the header turns to what we owe.
    void paymentMovesBalance()
    {
        TestContext t;
        serve(t);
        t.server.on("POST", "/api/payments", FakeReply::json(201, obj(R"({"data":{"id":"p1"}})")));
        auto s = opened(t, customer(100000));
        // There is no phone, so the reminder is offered because of the debt of 100 000 alone.
        QVERIFY(s->canRemind());
        s->acceptPayment();
        // The spaces around the number are deliberate: the typed text is trimmed before it is
        // read, and the body below carries the plain number 150000.
        QVERIFY(answer(t, KitDialogs::inputDialogUrl(), QStringLiteral(" 150000 ")));
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), QStringLiteral("To'lov qabul qilindi: 150 000 so'm"));
        const auto posted = t.server.requestsTo("POST", "/api/payments");
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.first().json.toObject(),
                 obj(R"({"type":"INCOMING","counterpartyId":"C1","amount":150000})"));
        QVERIFY(!posted.first().header("Idempotency-Key").isEmpty());
        // 100 000 - 150 000 = -50 000. More than the debt may be received, and the balance is not
        // stopped at zero.
        QCOMPARE(s->balanceText(), QStringLiteral("-50 000 so'm"));
        QCOMPARE(s->balanceSign(), -1);
        QCOMPARE(s->balanceLabel(), QStringLiteral("Biz qarzdormiz"));
        QVERIFY(!s->canRemind()); // no phone, nothing owed to us
        // An accepted payment makes all three reads run again, so each path is now at two
        // requests, one from opening and one from the reload.
        QTRY_COMPARE(t.server.count("GET", kPayments), 2);
        QTRY_COMPARE(t.server.count("GET", kSales), 2);
        QTRY_COMPARE(t.server.count("GET", kTasks), 2);
        // The reload is allowed to finish, so no read is still under way when the state and the
        // server are destroyed.
        QTRY_VERIFY(networkIdle(t) && !s->loading());
    }

    // A second press while the first payment's answer is held takes nothing:
    // the button waits with a spinner, one POST goes, the balance drops once
    // and "To'lov qabul qilindi" is said once.
    void paymentTakenOnceWhileInFlight()
    {
        TestContext t;
        serve(t);
        t.server.honourKeys = true;
        FakeReply held = FakeReply::json(201, obj(R"({"data":{"id":"p1"}})"));
        // The delay keeps the payment in flight long enough for the second press and the checks
        // around it; they have to be over before the answer arrives.
        held.delayMs = 1500;
        t.server.on("POST", "/api/payments", held);
        QmlHarness qml;
        t->attach(&qml.engine);
        // Here the state is made by the real screen and not by opened(), because the button's
        // enabled and busy properties are bound in QML.
        QQuickItem *page = qml.load("import Dorvexa.Counterparties\n"
                                    "CounterpartyDetailScreen { customer: ({ \"id\": \"C1\", "
                                    "\"name\": \"Ali\", \"balance\": 100000 }) }");
        QVERIFY2(page, qml.why());
        auto *s = page->property("screenState").value<CounterpartyDetailScreenState *>();
        QVERIFY(s);
        QTRY_VERIFY(!s->loading());
        auto &nav = t->get<Navigator>();
        const int base = nav.depth();
        QQuickItem *button = qml.find("acceptPaymentButton");
        QVERIFY(button && button->isEnabled());
        QVERIFY(!button->property("busy").toBool());

        qml.click(button);
        QVERIFY(answer(t, KitDialogs::inputDialogUrl(), QStringLiteral("50000")));
        // Waiting for the POST to reach the server makes sure that the checks below see a payment
        // under way and not one still to be sent.
        QTRY_COMPARE(t.server.count("POST", "/api/payments"), 1);
        QVERIFY(s->paying());
        QVERIFY(!button->isEnabled());
        QVERIFY(button->property("busy").toBool());
        // Pressed again while the answer is held: by the button and by the action itself.
        qml.click(button);
        s->acceptPayment();
        QVERIFY(eventsDrained());
        // An unchanged depth shows that neither second press opened the amount dialog again.
        QCOMPARE(nav.depth(), base);

        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), QStringLiteral("To'lov qabul qilindi: 50 000 so'm"));
        QTRY_VERIFY(networkIdle(t) && !s->loading());
        QVERIFY(eventsDrained());
        // Counted only after the network is idle and the events are drained, so a late second POST
        // or message would have shown itself by now.
        QCOMPARE(t.server.count("POST", "/api/payments"), 1);
        QCOMPARE(t->get<Snackbar>().history().filter(QStringLiteral("To'lov qabul qilindi")).size(), 1);
        // 100 000 - 50 000; had the payment been applied twice, the balance would be 0.
        QCOMPARE(s->balance(), 50000.0);
        QCOMPARE(qml.find("balanceText")->property("text").toString(), QStringLiteral("50 000 so'm"));
        QVERIFY(button->isEnabled());
        QVERIFY(!button->property("busy").toBool());
        // Binding errors in QML do not stop the page, they only warn, so the list of warnings is
        // checked too.
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The key is made when the user confirms: a payment that got no answer
    // is offered again and retried under its key (the server takes it once);
    // the next payment, of the same amount, is a new action with a new key.
    void paymentKeyLastsWhileRetried()
    {
        TestContext t;
        serve(t);
        t.server.honourKeys = true;
        t.server.on("POST", "/api/payments", FakeReply::json(201, obj(R"({"data":{"id":"p1"}})")));
        // The send and the client's own re-send are both read and never answered.
        t.server.dropAfterRead("POST", "/api/payments", 2);
        auto s = opened(t, customer(100000));
        auto &bar = t->get<Snackbar>();
        // Collects the key of each payment request in order of arrival, the re-sends included, so
        // it can hold more entries than there were payments.
        auto keys = [&t] {
            QList<QByteArray> out;
            for (const RecordedRequest &r : t.server.requestsTo("POST", "/api/payments"))
                out << r.header("Idempotency-Key");
            return out;
        };

        s->acceptPayment();
        QVERIFY(answer(t, KitDialogs::inputDialogUrl(), QStringLiteral("50000")));
        // A payment without an answer ends with a message, and paying() goes back to false, which
        // is what allows the next try.
        QTRY_VERIFY(!bar.history().isEmpty());
        QTRY_VERIFY(!s->paying());
        QCOMPARE(s->balance(), 100000.0);
        // Two sends were read, but both carried one key, so the server counts one payment handled.
        // count() would give the raw number of requests, which is why handled() is used in this
        // test.
        QCOMPARE(t.server.handled("POST", "/api/payments"), 1);
        const QByteArray first = keys().first();
        QVERIFY(!first.isEmpty());

        s->acceptPayment();
        // The dialog is closed by hand here and not through answer(), since the amount it offers
        // has to be read from the route before pop() removes it.
        QTRY_COMPARE(t->get<Navigator>().routes().last().url, KitDialogs::inputDialogUrl());
        QCOMPARE(t->get<Navigator>().routes().last().properties.value("text"), QVariant("50000"));
        t->get<Navigator>().pop(QStringLiteral("50000"));
        QTRY_COMPARE(lastSnack(bar), QStringLiteral("To'lov qabul qilindi: 50 000 so'm"));
        QTRY_VERIFY(networkIdle(t) && !s->loading());
        // Still 1: the retry reached the server under the old key and was not taken as a new
        // payment, yet it is answered, and so the balance now drops from 100 000 to 50 000.
        QCOMPARE(t.server.handled("POST", "/api/payments"), 1);
        QCOMPARE(s->balance(), 50000.0);
        for (const QByteArray &k : keys())
            QCOMPARE(k, first);

        s->acceptPayment();
        QTRY_COMPARE(t->get<Navigator>().routes().last().url, KitDialogs::inputDialogUrl());
        // After a success nothing is left to retry, so the amount field starts empty.
        QCOMPARE(t->get<Navigator>().routes().last().properties.value("text").toString(), QString());
        t->get<Navigator>().pop(QStringLiteral("50000"));
        QTRY_COMPARE(t.server.handled("POST", "/api/payments"), 2);
        QTRY_COMPARE(bar.history().filter(QStringLiteral("To'lov qabul qilindi")).size(), 2);
        QTRY_VERIFY(networkIdle(t) && !s->loading());
        // The same amount of 50 000 goes out under another key; with the old key the server would
        // treat it as a repeat and handled() would stay at 1.
        QVERIFY(keys().last() != first);
        QCOMPARE(s->balance(), 0.0);
    }

    void paymentAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("sent"); // 0: nothing is sent
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("negative") << "-5" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        // Amounts are shown with grouping, as in "150 000 so'm", but a typed group separator is
        // not accepted.
        QTest::newRow("grouped") << "1 000" << 0.0;
        // A comma is read as the decimal sign, so 1.5 is sent and the balance goes from 10 to 8.5.
        QTest::newRow("comma") << "1,5" << 1.5;
    }
    void paymentAmount()
    {
        QFETCH(QString, typed);
        QFETCH(double, sent);
        TestContext t;
        serve(t);
        t.server.on("POST", "/api/payments", FakeReply::json(201, obj(R"({"data":{"id":"p1"}})")));
        auto s = opened(t, customer(10, QStringLiteral("+998 90 1")));
        s->acceptPayment();
        QVERIFY(answer(t, KitDialogs::inputDialogUrl(), typed));
        // That nothing was sent cannot be waited for, so the events are drained and the network
        // checked first; a count of 0 taken right away would prove nothing. Input that is refused
        // is dropped without a message.
        if (sent == 0) {
            QVERIFY(eventsDrained());
            QVERIFY(networkIdle(t));
            QCOMPARE(t.server.count("POST", "/api/payments"), 0);
            QCOMPARE(t->get<Snackbar>().history(), QStringList());
            QCOMPARE(s->balance(), 10.0);
        } else {
            QTRY_COMPARE(t.server.count("POST", "/api/payments"), 1);
            QCOMPARE(t.server.requestsTo("POST", "/api/payments").first().json.toObject().value("amount"),
                     QJsonValue(sent));
            QTRY_COMPARE(s->balance(), 10 - sent);
            QVERIFY(s->canRemind()); // a phone keeps the button
            QTRY_VERIFY(networkIdle(t) && !s->loading());
        }
    }

    void refusedPaymentKeepsBalance()
    {
        TestContext t;
        serve(t);
        t.server.on("POST", "/api/payments", FakeReply::json(400, obj(R"({"error":"Yopiq"})")));
        auto s = opened(t, customer(100));
        s->acceptPayment();
        QVERIFY(answer(t, KitDialogs::inputDialogUrl(), QStringLiteral("50")));
        // The server's own error text is shown to the user. The balance stays, and the tasks count
        // of 1 shows that a refused payment starts no reload.
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), QStringLiteral("Yopiq"));
        QCOMPARE(s->balance(), 100.0);
        QCOMPARE(t.server.count("GET", kTasks), 1);
    }

    void reminder_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("snack");
        // Without a channel in the answer the message falls back to SMS.
        QTest::newRow("no channel") << FakeReply::json(obj(R"({"data":{}})")) << "Eslatma yuborildi (SMS)";
        QTest::newRow("channel") << FakeReply::json(obj(R"({"data":{"channel":"Telegram"}})"))
                                 << "Eslatma yuborildi (Telegram)";
        // Success here means exactly 200: a 201 with the same body is reported as an error,
        // whereas payments and new tasks are answered with 201.
        QTest::newRow("created is no success") << FakeReply::json(201, obj(R"({"data":{}})")) << "Xato";
        QTest::newRow("refused") << FakeReply::json(400, obj(R"({"error":"Raqam topilmadi"})"))
                                 << "Raqam topilmadi";
    }
    void reminder()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, snack);
        TestContext t;
        serve(t);
        t.server.on("POST", "/api/marketing/remind", reply);
        auto s = opened(t, customer(0, QStringLiteral("+998 90 1")));
        QVERIFY(s->canRemind()); // a phone is enough
        s->sendReminder();
        auto &nav = t->get<Navigator>();
        QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::ConfirmDialog));
        // A copy, because pop() below takes the route and its properties away.
        const QVariantMap asked = nav.routes().last().properties;
        QCOMPARE(asked.value("title"), QVariant("Qarz eslatmasi"));
        QCOMPARE(asked.value("text"), QVariant("Ali Valiyevga qarz eslatmasi (SMS/Telegram) yuborilsinmi?"));
        QCOMPARE(asked.value("confirmText"), QVariant("Yuborish"));
        QCOMPARE(asked.value("cancelText"), QVariant("Bekor"));
        // The value given to pop() is the dialog's result; true is the consent after which the
        // request is sent.
        nav.pop(true);
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), snack);
        QCOMPARE(t.server.requestsTo("POST", "/api/marketing/remind").first().json.toObject(),
                 obj(R"({"counterpartyId":"C1"})"));
        QCOMPARE(t.server.count("GET", kTasks), 1); // nothing reloads
    }

    // A tick turns any status other than DONE in this table into DONE, and DONE back into NEW; the
    // earlier status, such as IN_PROGRESS, is not restored.
    void toggle_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sent");
        QTest::newRow("in progress") << "IN_PROGRESS"
                                     << "DONE";
        QTest::newRow("cancelled") << "CANCELLED"
                                   << "DONE";
        QTest::newRow("done") << "DONE"
                              << "NEW";
    }
    void toggle()
    {
        QFETCH(QString, status);
        QFETCH(QString, sent);
        TestContext t;
        const QJsonObject task{{"id", "T1"}, {"title", "A"}, {"counterpartyId", "C1"}, {"status", status}};
        // Kept in a named variable because constData() points into it and has to stay valid during
        // the call to serve().
        const QByteArray tasks = QJsonDocument(QJsonObject{{"data", QJsonArray{task}}}).toJson();
        serve(t, R"({"data":[]})", tasks.constData());
        t.server.on("PUT", "/api/tasks/T1", FakeReply::json(obj(R"({"data":{}})")));
        auto s = opened(t, customer(0));
        // Moves off the first tab so that the return to tab 0 after the reload can be seen.
        s->setTab(2);
        s->toggleTask(0);
        QTRY_COMPARE(t.server.count("GET", kTasks), 2);
        QCOMPARE(t.server.requestsTo("PUT", "/api/tasks/T1").first().json.toObject(),
                 (QJsonObject{{"status", sent}}));
        QTRY_VERIFY(!s->loading());
        QCOMPARE(s->tab(), 0); // back on the sales after a reload
    }

    // A refused toggle says so and the box follows the server after the reload.
    void refusedToggleReloads()
    {
        TestContext t;
        serve(t, R"({"data":[]})",
              R"({"data":[{"id":"T1","title":"A","counterpartyId":"C1","status":"NEW"}]})");
        t.server.on("PUT", "/api/tasks/T1", FakeReply::json(400, QJsonObject()));
        auto s = opened(t, customer(0));
        s->toggleTask(0);
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), QStringLiteral("Saqlanmadi"));
        QTRY_COMPARE(t.server.count("GET", kTasks), 2);
        QTRY_VERIFY(!s->loading());
        // The server still says NEW, so after the reload the row is not done, whatever the box
        // showed meanwhile.
        QVERIFY(!s->taskRows().first().done);
    }

    // A load started before a toggle cannot put the old box back.
    void olderLoadCannotUndoToggle()
    {
        TestContext t;
        serve(t, R"({"data":[]})",
              R"({"data":[{"id":"T1","title":"A","counterpartyId":"C1","status":"NEW"}]})");
        auto s = opened(t, customer(0));
        FakeReply stale = FakeReply::json(obj(R"({"data":[{"id":"T1","title":"A","counterpartyId":"C1"}]})"));
        stale.delayMs = 800;
        t.server.on("GET", kTasks, stale);
        s->reload(); // a pull that answers late with the old state
        // The late request must have reached the server before the replies are replaced, or it
        // would be answered with the new state and the test would lose its point.
        QTRY_COMPARE(t.server.count("GET", kTasks), 2);
        t.server.on("GET", kTasks,
                    FakeReply::json(
                        obj(R"({"data":[{"id":"T1","title":"A","counterpartyId":"C1","status":"DONE"}]})")));
        t.server.on("PUT", "/api/tasks/T1", FakeReply::json(obj(R"({"data":{}})")));
        s->toggleTask(0);
        QTRY_COMPARE(t.server.count("GET", kTasks), 3);
        // Idle means that the delayed answer to the second read has arrived too, after the newer
        // third one. Checking the row any earlier could pass before the old state had its chance
        // to overwrite it.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(eventsDrained());
        QVERIFY(s->taskRows().first().done);
    }

    void addTask()
    {
        TestContext t;
        atNow(t);
        serve(t);
        t.server.on("POST", kTasks, FakeReply::json(201, obj(R"({"data":{"id":"T9"}})")));
        auto s = opened(t, customer(0));
        auto &nav = t->get<Navigator>();

        // A blank title sends nothing.
        s->addTask();
        QTRY_COMPARE(nav.routes().last().url, CounterpartyDetailScreenState::taskDialogUrl());
        QCOMPARE(nav.routes().last().properties.value("title"), QVariant("Ali Valiyev — yangi vazifa"));
        // The title is blank once trimmed, so the confirmed dialog is treated as if nothing was
        // entered.
        nav.pop(QVariantMap{{"title", "   "}, {"priority", "HIGH"}});
        QVERIFY(eventsDrained());
        QVERIFY(networkIdle(t));
        QCOMPARE(t.server.count("POST", kTasks), 0);

        s->addTask();
        QTRY_COMPARE(nav.routes().last().url, CounterpartyDetailScreenState::taskDialogUrl());
        // "Muddat" stands in the field as long as no day is chosen.
        QCOMPARE(s->taskDueText(), QStringLiteral("Muddat"));
        s->pickTaskDue();
        QTRY_COMPARE(nav.routes().last().url, KitDialogs::datePickerUrl());
        const QVariantMap calendar = nav.routes().last().properties;
        QCOMPARE(calendar.value("firstDate").toDate(), QDate(2024, 1, 1));
        QCOMPARE(calendar.value("lastDate").toDate(), QDate(2028, 1, 1));
        // This closes the date picker, which lies on top of the task dialog; the task dialog stays
        // open until the pop with the title and priority.
        nav.pop(QDateTime(QDate(2025, 5, 20), QTime(0, 0)));
        QTRY_COMPARE(s->taskDueText(), QStringLiteral("20.05.2025"));
        // Cancelling the picker keeps the day chosen.
        s->pickTaskDue();
        QVERIFY(answer(t, KitDialogs::datePickerUrl(), QVariant()));
        QVERIFY(eventsDrained());
        QVERIFY(s->hasTaskDue());
        nav.pop(QVariantMap{{"title", " Qo'ng'iroq "}, {"priority", "HIGH"}});
        QTRY_COMPARE(t.server.count("POST", kTasks), 1);
        // The title is trimmed, the day is sent as midnight without a zone suffix, and the
        // counterparty and the NEW status are added by the state, since the dialog returned
        // neither.
        QCOMPARE(t.server.requestsTo("POST", kTasks).first().json.toObject(),
                 (QJsonObject{{"title", "Qo'ng'iroq"},
                              {"dueDate", "2025-05-20T00:00:00.000"},
                              {"counterpartyId", "C1"},
                              {"priority", "HIGH"},
                              {"status", "NEW"}}));
        QTRY_COMPARE(t.server.count("GET", kTasks), 2);
        QTRY_VERIFY(networkIdle(t) && !s->loading());
    }

    // A task is overdue when its due time is before now and it is not DONE. A priority without a
    // known label reads "Oddiy", unlike an unknown payment type, which is shown raw.
    void taskRows_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("open, due yesterday") << "NEW"
                                             << "URGENT"
                                             << "Shoshilinch" << true;
        QTest::newRow("done, due yesterday") << "DONE"
                                             << "HIGH"
                                             << "Yuqori" << false;
        QTest::newRow("low") << "IN_PROGRESS"
                             << "LOW"
                             << "Past" << true;
        QTest::newRow("unknown priority") << "NEW"
                                          << "WHATEVER"
                                          << "Oddiy" << true;
    }
    void taskRows()
    {
        QFETCH(QString, status);
        QFETCH(QString, priority);
        QFETCH(QString, label);
        QFETCH(bool, overdue);
        TaskItem task;
        task.id = "T1";
        task.status = status;
        task.priority = priority;
        // One day before kNow is 19 May 2025 at 12:00, which gives the 19.05.2025 expected below.
        task.dueDate = kNow.addDays(-1);
        const CounterpartyTaskRow row = CounterpartyTaskRow::of(task, kNow);
        QCOMPARE(row.priorityLabel, label);
        QCOMPARE(row.overdue, overdue);
        QCOMPARE(row.dueText, QStringLiteral("19.05.2025"));
        QCOMPARE(row.done, status == u"DONE");
        // Without a due date a task cannot be overdue, whatever its status.
        task.dueDate.reset();
        QVERIFY(!CounterpartyTaskRow::of(task, kNow).overdue);
    }
};

} // namespace test_counterparty_detail

using test_counterparty_detail::CounterpartyDetailTest;
// The class is declared in a .cpp file, so its generated moc code has to be included after the
// definition, as the next line does.
QTEST_MAIN(CounterpartyDetailTest)
#include "test_counterparty_detail.moc"
