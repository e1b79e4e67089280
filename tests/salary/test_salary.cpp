/*
 * Runs the salary list, its payment dialog and the payment history as bare state objects against a
 * fake server, without loading any QML. A test registers its replies, makes the state, waits for
 * the read to end and compares what the page would show. Paying and opening the history push
 * routes on the Navigator, where the tests act as the dialog by popping a value. Replies have to
 * be registered before the state is made, since completing it starts the first read.
 */
#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "../support/two_loads.h"
#include "core/navigator.h"
#include "features/salary/salary_screen_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// Stands in for the QML engine that normally creates the state. Tests declare it after their
// TestContext, so it is destroyed first, while the context still exists.
struct Screen
{
    Screen()
    {
        // The container goes in first, then the two calls follow in the order QML makes them. The
        // read begins on completion and needs its services by then.
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
    }
    SalaryScreenState state;
};

// Three employees, each lacking different fields, so that the fallbacks show: U1 has no mode, U2
// no warehouse name, U3 no name and no percent. The balances cover owed, settled and negative.
QJsonArray sample()
{
    return {
        QJsonObject{{"userId", "U1"},
                    {"name", "Ali"},
                    {"salaryPercent", 10},
                    {"accrued", 500},
                    {"paid", 100},
                    {"balance", 400.6},
                    {"todayAccrued", 7}},
        QJsonObject{{"userId", "U2"},
                    {"name", "Vali"},
                    {"mode", "warehouse"},
                    {"salaryPercent", 2.5},
                    {"todayAccrued", 30},
                    {"balance", 0}},
        QJsonObject{
            {"userId", "U3"}, {"mode", "warehouse"}, {"warehouseName", "Markaziy ombor"}, {"balance", -5}}};
}

// Plays the payment dialog: waits for a route above the root page, closes it with `result` as the
// user's answer and returns the properties it was opened with. It gives nullopt when no route
// appears in time or another one is on top, and then leaves that route open.
std::optional<QVariantMap> answerPay(TestContext &t, const QVariant &result)
{
    auto &nav = t->get<Navigator>();
    if (!QTest::qWaitFor([&] { return nav.depth() > 1; }))
        return std::nullopt;
    // Taken as a copy, because the properties are still read after the pop has removed the route.
    const auto route = nav.routes().last();
    if (route.url != salary::payDialog())
        return std::nullopt;
    nav.pop(result);
    return route.properties;
}

} // namespace

class SalaryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cards()
    {
        TestContext t;
        t.server.on("GET", "/api/salary", FakeReply::json(QJsonObject{{"data", sample()}}));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        const auto &cards = screen.state.records().items();
        // A wrong size ends the test here, before the indexing below could run past the end.
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards[0].modeLabel, QStringLiteral("O'z savdosi · 10%"));
        QVERIFY(!cards[0].warehouseMode);
        QCOMPARE(cards[0].accruedLabel, QStringLiteral("Hisoblangan"));
        // Amounts are shown in whole so'm, rounded: 400.6 becomes 401.
        QCOMPARE(cards[0].balance, QStringLiteral("401 so'm"));
        QVERIFY(cards[0].owed);
        // Without a warehouse name the label falls back to the plain word, and a fractional
        // percent keeps its decimals.
        QCOMPARE(cards[1].modeLabel, QStringLiteral("Ombor · 2.5%"));
        QCOMPARE(cards[1].accruedLabel, QStringLiteral("Oy boshidan"));
        QCOMPARE(cards[1].today, QStringLiteral("30"));
        // A balance of exactly 0 is not owed.
        QVERIFY(!cards[1].owed);
        QCOMPARE(cards[2].name, QStringLiteral("—"));
        // A percent missing from the answer reads as 0.
        QCOMPARE(cards[2].modeLabel, QStringLiteral("Markaziy ombor · 0%"));
    }

    void failedRead_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("want");
        QTest::newRow("500") << 500 << QByteArray("{}") << "failed";
        // One record without a userId fails the whole read, even though the status is 200.
        QTest::newRow("no user") << 200 << QByteArray(R"({"data":[{"name":"A"}]})") << "failed";
        QTest::newRow("empty") << 200 << QByteArray(R"({"data":[]})") << "empty";
    }
    void failedRead()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, want);
        TestContext t;
        t.server.on("GET", "/api/salary", FakeReply::text(status, body, "application/json"));
        Screen screen;
        // Waits for loading to end, not for `want`, so a wrong final status is reported at once
        // instead of after a time-out.
        QTRY_VERIFY(!screen.state.loading());
        QCOMPARE(screen.state.status(), want);
    }

    // Two loads overlap: only the later one's answer fills the list, and the
    // list waits for it, whichever answers first.
    void laterLoadWins_data() { twoLoadsData(); }
    void laterLoadWins()
    {
        QFETCH(int, earlierDelay);
        QFETCH(int, laterDelay);
        TestContext t;
        // Starts empty because making the Screen starts a load; the helper decides when that
        // happens by calling the last lambda.
        std::optional<Screen> screen;
        overlapTwoLoads<SalaryScreenState>(
            t, "/api/salary",
            [](bool earlier) {
                // Both answers describe the same employee under two names, so the name on the card
                // tells which load filled the list.
                return QJsonObject{{"data", QJsonArray{QJsonObject{{"userId", "U1"},
                                                                   {"name", earlier ? "Eski" : "Yangi"}}}}};
            },
            earlierDelay, laterDelay, [&]() -> SalaryScreenState & { return screen.emplace().state; });
        // A failed check inside the helper returns only from the helper. Without this test the
        // code below could dereference an empty optional.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(screen->state.records().items().at(0).name, QStringLiteral("Yangi"));
    }

    void texts()
    {
        QCOMPARE(salary::percentText(7), QStringLiteral("7"));
        QCOMPARE(salary::percentText(7.5), QStringLiteral("7.5"));
        // The prefill is the balance rounded to whole so'm. With nothing owed, at 0 or below, the
        // field starts empty.
        QCOMPARE(salary::payPrefill(400.6), QStringLiteral("401"));
        QCOMPARE(salary::payPrefill(0), QString());
        QCOMPARE(salary::payPrefill(-3), QString());
    }

    void pay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("sent"); // 0: nothing sent
        // The comma is read as the decimal point.
        QTest::newRow("comma") << "150,5" << 150.5;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("negative") << "-5" << 0.0;
        // Grouped digits are refused, not joined into 150000.
        QTest::newRow("grouped") << "150 000" << 0.0;
        // Qt's own number parsing accepts "inf", so a successful parse is not enough to allow
        // sending.
        QTest::newRow("inf") << "inf" << 0.0;
    }
    void pay()
    {
        QFETCH(QString, typed);
        QFETCH(double, sent);
        TestContext t;
        t.server.on("GET", "/api/salary", FakeReply::json(QJsonObject{{"data", sample()}}));
        t.server.on("POST", "/api/salary", FakeReply::json(201, QJsonObject{{"ok", true}}));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        // The argument is the position in the list: 0 is Ali, who is owed 400.6.
        screen.state.pay(0);
        const auto properties = answerPay(t, typed);
        QVERIFY(properties);
        QCOMPARE(properties->value("title").toString(), QStringLiteral("Ali — maosh berish"));
        QCOMPARE(properties->value("text").toString(), QStringLiteral("401"));
        if (sent == 0) {
            QTRY_COMPARE(t->get<Navigator>().depth(), 1);
            // Nothing being sent can only be judged once the dialog has closed and the events it
            // left are handled; an earlier count would be 0 in any case.
            QVERIFY(eventsDrained());
            QCOMPARE(t.server.count("POST", "/api/salary"), 0);
            QVERIFY(t->get<Snackbar>().history().isEmpty());
            return;
        }
        // The message rounds 150.5 to 151, while the request below carries the exact amount typed.
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), QStringLiteral("Aliga 151 so'm berildi"));
        const auto posts = t.server.requestsTo("POST", "/api/salary");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].json.toObject(), (QJsonObject{{"userId", "U1"}, {"amount", 150.5}}));
        QVERIFY(!posts[0].header("Idempotency-Key").isEmpty());
        // A successful payment reads the list again, which makes the second GET.
        QTRY_COMPARE(t.server.count("GET", "/api/salary"), 2);
        QTRY_VERIFY(!screen.state.loading());
        // The reload must finish before the test's objects are destroyed.
        settleNetwork(t);
    }

    void refused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        // The server's own text is shown when it gives one; a bare 400 gets the general refusal,
        // and a 500 its own message.
        QTest::newRow("error") << 400 << QByteArray(R"({"error":"E"})") << "E";
        QTest::newRow("bare") << 400 << QByteArray("{}") << "Berilmadi";
        QTest::newRow("500") << 500 << QByteArray("{}") << "Server xatosi — keyinroq urinib ko'ring";
    }
    void refused()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        TestContext t;
        t.server.on("GET", "/api/salary", FakeReply::json(QJsonObject{{"data", sample()}}));
        t.server.on("POST", "/api/salary", FakeReply::text(status, body, "application/json"));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        // Vali's balance is 0, which does not keep the dialog from opening or the payment from
        // being sent.
        screen.state.pay(1);
        QVERIFY(answerPay(t, QStringLiteral("10")));
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), snack);
        // A refused payment leaves the list as it was, without a second read.
        QCOMPARE(t.server.count("GET", "/api/salary"), 1);
    }

    // The history button opens the employee's sheet; the sheet reads once
    // and writes each payment in Tashkent time. A failed read is an error,
    // not "Hali to'lov bo'lmagan".
    void history_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("want");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("total");
        // 03:30 UTC is 08:30 in Tashkent, five hours ahead. An empty note adds nothing after the
        // account, an unreadable date leaves the note alone, and an empty record still makes a row
        // of 0 so'm.
        QTest::newRow("payments")
            << 200
            << QByteArray(
                   R"({"data":[{"paidAt":"2025-03-05T03:30:00Z","amount":150000,"account":"Kassa","note":""},)"
                   R"({"paidAt":"x","amount":5,"note":"Avans"},{}],"total":150005})")
            << "ready" << QStringList{"150,000 so'm|05.03.2025 08:30 · Kassa", "5 so'm|Avans", "0 so'm|"}
            << "Jami: 150,005 so'm";
        QTest::newRow("none") << 200 << QByteArray(R"({"data":[],"total":0})") << "empty" << QStringList{}
                              << "Jami: 0 so'm";
        // A failed read leaves the total blank; "0 so'm" would claim that nothing was ever paid.
        QTest::newRow("500") << 500 << QByteArray("{}") << "failed" << QStringList{} << "";
        QTest::newRow("not a list") << 200 << QByteArray(R"({"data":{},"total":0})") << "failed"
                                    << QStringList{} << "";
    }
    void history()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, want);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        TestContext t;
        t.server.on("GET", "/api/salary", FakeReply::json(QJsonObject{{"data", sample()}}));
        t.server.on("GET", "/api/salary/history", FakeReply::text(status, body, "application/json"));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        screen.state.showHistory(0);
        auto &nav = t->get<Navigator>();
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, salary::historySheet());
        QCOMPARE(nav.routes().last().properties.value("userId").toString(), QStringLiteral("U1"));
        QCOMPARE(nav.routes().last().properties.value("name").toString(), QStringLiteral("Ali"));

        // The route was only pushed, so the sheet's state is made by hand here, with the employee
        // id set before completion starts its read.
        SalaryHistoryState history(t.ctx());
        history.setUserId("U1");
        history.classBegin();
        history.componentComplete();
        QTRY_VERIFY(!history.loading());
        QCOMPARE(history.status(), want);
        QCOMPARE(history.total(), total);
        QStringList shown;
        // Joining amount and subtitle lets one comparison check the rows' number, order and text.
        for (const SalaryPaymentRow &r : history.records().items())
            shown << r.amount + "|" + r.subtitle;
        QCOMPARE(shown, rows);
        const auto asked = t.server.requestsTo("GET", "/api/salary/history");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().queryValue("userId"), QStringLiteral("U1"));
        nav.pop();
    }
};

QTEST_MAIN(SalaryTest)
#include "test_salary.moc"
