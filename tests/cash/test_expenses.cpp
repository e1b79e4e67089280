/*
 * Checks the expenses page at three levels: row texts built from JSON, the page state driven
 * directly, and the whole QML page in a window. Where dates matter, the clock is fixed before the
 * state is built, since the first period is worked out from it. The fake server records requests,
 * and the tests read the asked-for dates and the posted body from those records. Adding an expense
 * passes through a sheet, which answerSheet() closes with a map of the typed values.
 */
#include "../support/failed_read_view.h"
#include "../support/qml_harness.h"
#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "core/navigator.h"
#include "features/cash/expenses_screen_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace test_expenses {
namespace {

// A day inside the month, so that today (15 March), yesterday (14 March) and the start of the
// month (1 March) are three different dates in the requests.
const QDateTime kNow(QDate(2025, 3, 15), QTime(14, 0));

struct Screen
{
    Screen()
    {
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
    }
    ExpensesScreenState state;
};

// The clock is set before the restart, so the restarted context runs on the fixed time. Call this
// ahead of building the state, whose first read already takes its dates from the clock.
void useClock(TestContext &t)
{
    t.clock = std::make_shared<FixedClock>(kNow);
    t.restart();
}

// "amount" and "article" are inserted last, so they win over the same keys in `more`.
QJsonObject expense(double amount, const QJsonValue &article, const QJsonObject &more = {})
{
    QJsonObject e = more;
    e.insert("amount", amount);
    // An undefined article leaves the key out. QJsonValue() is null and not undefined, so
    // rowTexts() does get an "article" of null.
    if (!article.isUndefined())
        e.insert("article", article);
    return e;
}

// The total is 0 whatever the list holds; add() still expects the account to be offered, so the
// list counts and not this number.
void serveAccounts(TestContext &t, const QJsonArray &accounts)
{
    t.server.on("GET", "/api/cash-accounts", FakeReply::json(QJsonObject{{"data", accounts}, {"total", 0}}));
}

// Waits for the add sheet, closes it with `result` and returns the properties it was opened with.
// The result is empty if nothing opened in time or another page is on top, and that page is then
// left open.
std::optional<QVariantMap> answerSheet(TestContext &t, const QVariant &result)
{
    auto &nav = t->get<Navigator>();
    if (!QTest::qWaitFor([&] { return nav.depth() > 1; }))
        return std::nullopt;
    const auto route = nav.routes().last();
    if (route.url != expenses::sheet())
        return std::nullopt;
    nav.pop(result);
    return route.properties;
}

} // namespace

class ExpensesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // New York is behind UTC, so a UTC time early in the day falls on the day before: 03:30 on 5
    // March is 22:30 on 4 March there. rowTexts() expects 05.03.2025, so a date moved to the local
    // zone would fail.
    void initTestCase() { qputenv("TZ", "America/New_York"); }

    // The period's first and last days are both asked for.
    void periodDates()
    {
        TestContext t;
        useClock(t);
        t.server.on("GET", "/api/cash-expense", FakeReply::json(QJsonObject{{"data", QJsonArray()}}));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("empty"));
        // Reads the newest request at the time of each call, so the count has to be awaited first;
        // otherwise it could still return the request of the previous period.
        auto last = [&] { return t.server.requestsTo("GET", "/api/cash-expense").last(); };
        QCOMPARE(last().queryValue("perPage"), QStringLiteral("200"));
        // The default period runs from the first of the month to today, not to the end of the
        // month.
        QCOMPARE(last().queryValue("dateFrom"), QStringLiteral("2025-03-01"));
        QCOMPARE(last().queryValue("dateTo"), QStringLiteral("2025-03-15"));
        QCOMPARE(screen.state.range().label, QStringLiteral("Bu oy"));

        screen.state.setRange(DateRange::yesterday(kNow));
        QTRY_COMPARE(t.server.count("GET", "/api/cash-expense"), 2);
        QCOMPARE(last().queryValue("dateFrom"), QStringLiteral("2025-03-14"));
        QCOMPARE(last().queryValue("dateTo"), QStringLiteral("2025-03-14"));

        // This period lies after the fixed today and is still sent as chosen, with both ends
        // unchanged.
        screen.state.setRange(DateRange::custom(QDate(2025, 5, 3), QDate(2025, 5, 5)));
        QTRY_COMPARE(t.server.count("GET", "/api/cash-expense"), 3);
        QCOMPARE(last().queryValue("dateFrom"), QStringLiteral("2025-05-03"));
        QCOMPARE(last().queryValue("dateTo"), QStringLiteral("2025-05-05"));
        QTRY_VERIFY(!screen.state.loading());
    }

    // A period chosen while an older load runs keeps its own rows and total.
    void newerPeriodWins()
    {
        TestContext t;
        useClock(t);
        t.server.on("GET", "/api/cash-expense", [](const RecordedRequest &r) {
            // The two loads are told apart by their start: the month asks from 1 March, today from
            // 15 March.
            const bool month = r.queryValue("dateFrom") == QLatin1String("2025-03-01");
            FakeReply reply = FakeReply::json(
                QJsonObject{{"data", QJsonArray{expense(month ? 1 : 2, month ? "Oy" : "Kun")}},
                            {"totalAmount", month ? 10 : 20}});
            // The month's answer is held back so that it arrives after the one for today, which
            // was asked later.
            if (month)
                reply.delayMs = 600;
            return reply;
        });
        Screen screen;
        // The month's request must have reached the server before the period changes, or the two
        // loads would not overlap.
        QTRY_COMPARE(t.server.count("GET", "/api/cash-expense"), 1);
        screen.state.setRange(DateRange::today(kNow));
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        // Lets the delayed month answer arrive before the checks. Without this wait they would
        // pass even if that answer replaced the rows a moment later.
        settleNetwork(t);
        QCOMPARE(screen.state.records().items().size(), 1);
        QCOMPARE(screen.state.records().items()[0].title, QStringLiteral("Kun"));
        QCOMPARE(screen.state.total(), QStringLiteral("20 so'm"));
    }

    void rowTexts()
    {
        // Texts are trimmed, and missing parts are left out together with their separator. A blank
        // article and a null one both give the title "Xarajat".
        const QJsonObject full{{"comment", " c "},
                               {"account", QJsonObject{{"name", "Kassa"}}},
                               {"date", "2025-03-05T03:30:00Z"}};
        QCOMPARE(ExpenseRow::of(*Expense::fromJson(expense(5, "  ", full))).subtitle,
                 QStringLiteral("05.03.2025 · c · Kassa"));
        QCOMPARE(ExpenseRow::of(*Expense::fromJson(expense(5, "  ", full))).title, QStringLiteral("Xarajat"));
        QCOMPARE(ExpenseRow::of(*Expense::fromJson(expense(5, QJsonValue()))).title,
                 QStringLiteral("Xarajat"));
        const QJsonObject all{{"comment", "c"},
                              {"counterparty", QJsonObject{{"name", "Ali"}}},
                              {"account", QJsonObject{{"name", "Bank"}}},
                              {"date", "bad"}};
        const ExpenseRow row = ExpenseRow::of(*Expense::fromJson(expense(1200.5, " Ijara ", all)));
        QCOMPARE(row.title, QStringLiteral("Ijara"));
        // An unreadable date leaves its place empty but keeps the separator, hence the leading " ·
        // ". The order is date, comment, counterparty, account.
        QCOMPARE(row.subtitle, QStringLiteral(" · c · Ali · Bank"));
        // The server sends a positive amount; the row adds the minus and rounds 1200.5 to 1,201.
        QCOMPARE(row.amount, QStringLiteral("-1,201"));
    }

    // 250 rows show 200; the total is the server's.
    void capAndFailures()
    {
        TestContext t;
        useClock(t);
        QJsonArray many;
        // Each row is worth 1, so a sum over the rows would be 250 or 200. A total of 99 can come
        // from "totalAmount" alone.
        for (int i = 0; i < 250; ++i)
            many.append(expense(1, QStringLiteral("E%1").arg(i)));
        t.server.on("GET", "/api/cash-expense",
                    FakeReply::json(QJsonObject{{"data", many}, {"totalAmount", 99}}));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        QCOMPARE(screen.state.records().rowCount(), 200);
        // The cap keeps the first 200 in the server's order, E0 to E199.
        QCOMPARE(screen.state.records().items().last().title, QStringLiteral("E199"));
        QCOMPARE(screen.state.total(), QStringLiteral("99 so'm"));

        TestContext f;
        f.server.on("GET", "/api/cash-expense", FakeReply::json(500, QJsonObject{}));
        Screen failed;
        QTRY_COMPARE(failed.state.status(), QStringLiteral("failed"));
        QCOMPARE(failed.state.total(), QString()); // no sum of a period not read
    }

    // A failed read on the page: the first one, or one for a newly picked
    // period, shows the error alone (no rows, no "Davr xarajati", no sum of
    // another period); a failed refresh of the same period keeps what is on
    // show and says so.
    void failedReadOnThePage_data()
    {
        // `then` picks the second read and matters when the first one answered. It is used once
        // more at the end, to know which period a retry has to ask for.
        QTest::addColumn<bool>("firstAnswers");
        QTest::addColumn<QString>("then"); // "", "period" or "refresh"
        QTest::addColumn<bool>("kept");
        QTest::newRow("first read") << false << "" << false;
        QTest::newRow("newly picked period") << true << "period" << false;
        QTest::newRow("refresh") << true << "refresh" << true;
    }
    void failedReadOnThePage()
    {
        QFETCH(bool, firstAnswers);
        QFETCH(QString, then);
        QFETCH(bool, kept);
        TestContext t;
        useClock(t);
        const FakeReply month = FakeReply::json(
            QJsonObject{{"data", QJsonArray{expense(1200, "Ijara")}}, {"totalAmount", 1200}});
        const FakeReply failure = FakeReply::json(500, QJsonObject{});
        t.server.on("GET", "/api/cash-expense", firstAnswers ? month : failure);
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *page = qml.load("import Dorvexa.Cash\nExpensesScreen { }");
        QVERIFY2(page, qml.why());
        // Taken from the loaded page, so the test drives the same state that the page shows.
        auto *s = page->property("screenState").value<ExpensesScreenState *>();
        QVERIFY(s);
        QTRY_VERIFY(!s->loading());
        if (firstAnswers) {
            QTRY_VERIFY(findItem(&qml.window, "expenseRow"));
            QCOMPARE(findItem(&qml.window, "totalText")->property("text").toString(), QStringLiteral("1,200 so'm"));
            // Replaces the reply for this path, so the second read fails while the first one's
            // rows are on show.
            t.server.on("GET", "/api/cash-expense", failure);
            if (then == u"period")
                s->setRange(DateRange::yesterday(kNow));
            else
                s->reload();
            QTRY_COMPARE(t.server.count("GET", "/api/cash-expense"), 2);
            QTRY_VERIFY(!s->loading());
        }
        QString why;
        if (kept) {
            // With rows on show, the snack is the one sign of the failure; the error view must not
            // appear.
            QTRY_COMPARE(lastSnack(t->get<Snackbar>()), ScreenState::kRefreshFailedText);
            QVERIFY(findItem(&qml.window, "expenseRow"));
            QCOMPARE(findItem(&qml.window, "totalText")->property("text").toString(), QStringLiteral("1,200 so'm"));
            QVERIFY(!findItem(&qml.window, "stateError"));
        } else {
            // The listed texts must not be visible: "so'm" stands for a sum, "Ijara" for the old
            // row, and the last one is the message of an empty period, which would pass off a
            // failed read as no expenses.
            QVERIFY2(showsFailedRead(&qml.window, {"so'm", "Davr xarajati", "Ijara", "Bu davrda xarajat yo'q"}, &why),
                     qPrintable(why));
            QCOMPARE(s->records().rowCount(), 0);
            QCOMPARE(s->total(), QString());
            // "Qayta urinish" reads the period on the chip once more.
            t.server.on("GET", "/api/cash-expense", month);
            // Counted before the click, so that the check below can ask for exactly one more.
            const int asked = t.server.count("GET", "/api/cash-expense");
            qml.click(findItem(&qml.window, "stateRetry"));
            QTRY_VERIFY(findItem(&qml.window, "expenseRow"));
            // Waits until the network is quiet before counting, so a second, surplus request would
            // be noticed.
            QTRY_VERIFY(networkIdle(t));
            QCOMPARE(t.server.count("GET", "/api/cash-expense"), asked + 1);
            // The retry keeps the picked period: yesterday asks from 14 March, the default month
            // from 1 March.
            QCOMPARE(t.server.requestsTo("GET", "/api/cash-expense").last().queryValue("dateFrom"),
                     then == u"period" ? QStringLiteral("2025-03-14") : QStringLiteral("2025-03-01"));
        }
        // A warning from the QML engine fails the test as well, even if all the texts were right.
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    void add_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("sent"); // 0: nothing sent
        QTest::addColumn<QString>("snack");
        // The exact 1200.5 is sent; the rounding to 1,201 is for the snack alone.
        QTest::newRow("comma") << "1200,5" << 1200.5 << "Xarajat yozildi: 1,201 so'm";
        QTest::newRow("zero") << "0" << 0.0 << "Summa noto'g'ri";
        QTest::newRow("letters") << "abc" << 0.0 << "Summa noto'g'ri";
        QTest::newRow("inf") << "inf" << 0.0 << "Summa noto'g'ri";
    }
    void add()
    {
        QFETCH(QString, typed);
        QFETCH(double, sent);
        QFETCH(QString, snack);
        TestContext t;
        useClock(t);
        t.server.on("GET", "/api/cash-expense", FakeReply::json(QJsonObject{{"data", QJsonArray()}}));
        // A 201 counts as saved here.
        t.server.on("POST", "/api/cash-expense", FakeReply::json(201, QJsonObject{{"ok", true}}));
        serveAccounts(t, {QJsonObject{{"id", "A1"}, {"name", "Kassa"}}});
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        screen.state.add();
        // "account" is an index into the names the sheet was given, not an id. The page turns 0
        // into "A1" for the request.
        const QVariantMap input{{"account", 0}, {"amount", typed}, {"article", "Soliq"}, {"comment", ""}};
        const auto properties = answerSheet(t, input);
        QVERIFY(properties);
        QCOMPARE(properties->value("accounts").toStringList(), QStringList{"Kassa"});
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), snack);
        const auto posts = t.server.requestsTo("POST", "/api/cash-expense");
        // The snack has shown by now, so the page has already refused the amount when the requests
        // are looked at.
        if (sent == 0) {
            QVERIFY(posts.isEmpty());
            return;
        }
        QCOMPARE(posts.size(), 1);
        // Comparing whole objects shows that an empty comment is still sent, and that no other
        // field, such as a date, goes along.
        QCOMPARE(posts[0].json.toObject(),
                 (QJsonObject{{"accountId", "A1"}, {"amount", sent}, {"article", "Soliq"}, {"comment", ""}}));
        QVERIFY(!posts[0].header("Idempotency-Key").isEmpty());
        // The second GET is the reload after the save; it is waited out before the state is
        // destroyed.
        QTRY_COMPARE(t.server.count("GET", "/api/cash-expense"), 2);
        QTRY_VERIFY(!screen.state.loading());
        settleNetwork(t);
    }

    // An expense needs an account to be booked on, so with an empty list the page explains itself
    // in a snack and opens no sheet: the depth stays 1.
    void noAccountNoSheet()
    {
        TestContext t;
        t.server.on("GET", "/api/cash-expense", FakeReply::json(QJsonObject{{"data", QJsonArray()}}));
        serveAccounts(t, {});
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        screen.state.add();
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), ExpensesScreenState::kNoAccount);
        QCOMPARE(t->get<Navigator>().depth(), 1);
    }
};

} // namespace test_expenses

using test_expenses::ExpensesTest;
QTEST_MAIN(ExpensesTest)
#include "test_expenses.moc"
