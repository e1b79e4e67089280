/*
 * Checks the state behind the cash accounts screen: how it formats what the server sends, how it
 * treats failed and overlapping reads, and how recording money runs from the dialog to a request.
 * A Screen starts reading by itself, so the replies are set up before it is made. record() opens a
 * dialog, answerMove() plays the user by popping that route with a result, and the state then
 * posts the amount. Success brings a message and a second read of the accounts; a refusal brings
 * only the message.
 */
#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "../support/two_loads.h"
#include "core/navigator.h"
#include "features/cash/cash_accounts_screen_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace test_cash_accounts {
namespace {

// An undefined value leaves its member out, whereas QJsonValue() is null and is written as null,
// as for the name of A2 in rows().
QJsonObject account(const QString &id, const QJsonValue &name, const QJsonValue &type,
                    const QJsonValue &balance)
{
    QJsonObject a{{"id", id}};
    if (!name.isUndefined())
        a.insert("name", name);
    if (!type.isUndefined())
        a.insert("type", type);
    if (!balance.isUndefined())
        a.insert("balance", balance);
    return a;
}

// The total is given separately and not added up from the balances. Income answers 201 and expense
// names no status, so both forms have to pass as success.
void serve(TestContext &t, const QJsonArray &accounts, double total = 0)
{
    t.server.on("GET", "/api/cash-accounts",
                FakeReply::json(QJsonObject{{"data", accounts}, {"total", total}}));
    t.server.on("POST", "/api/cash-income", FakeReply::json(201, QJsonObject{{"ok", true}}));
    t.server.on("POST", "/api/cash-expense", FakeReply::json(QJsonObject{{"ok", true}}));
}

struct Screen
{
    // Runs the steps QML would. No load is asked for here or in the tests, as the state begins its
    // first read on its own.
    Screen()
    {
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
    }
    CashAccountsScreenState state;
};

// Waits for the money dialog and answers it; none when it did not open.
std::optional<QVariantMap> answerMove(TestContext &t, const QVariant &result)
{
    auto &nav = t->get<Navigator>();
    // The screen itself accounts for a depth of 1, so anything deeper means a route was opened.
    // The wait gives up after its default timeout.
    if (!QTest::qWaitFor([&] { return nav.depth() > 1; }))
        return std::nullopt;
    // Copied before the pop, because the properties are returned after the route has left the
    // stack.
    const auto route = nav.routes().last();
    if (route.url != cashaccounts::moveDialog())
        return std::nullopt;
    nav.pop(result);
    return route.properties;
}

// The account is a position in the list shown by the dialog, not an id, and the amount is the text
// as typed.
QVariantMap move(int account, const QString &amount, const QString &comment = {})
{
    return {{"account", account}, {"amount", amount}, {"comment", comment}};
}

} // namespace

class CashAccountsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows()
    {
        TestContext t;
        serve(t,
              {account("A1", "Kassa", "CASH", -1000), account("A2", QJsonValue(), "BANK", 0),
               account("A3", "Boshqa", QJsonValue(), QJsonValue())},
              12500.5);
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        // 12500.5 is rounded to a whole 12,501. The sum comes from the reply's total, as the
        // balances here add up to -1000.
        QCOMPARE(screen.state.total(), QStringLiteral("12,501 so'm"));
        QVERIFY(screen.state.canRecord());
        const auto &rows = screen.state.records().items();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].balance, QStringLiteral("-1,000 so'm"));
        QVERIFY(rows[0].negative);
        QCOMPARE(rows[0].subtitle, QStringLiteral("Naqd"));
        // A null name shows as a dash. In the third row a null type reads as cash and a null
        // balance as 0.
        QCOMPARE(rows[1].title, QStringLiteral("—"));
        QCOMPARE(rows[1].subtitle, QStringLiteral("Bank"));
        // Zero does not count as negative; only the -1000 above does.
        QVERIFY(!rows[1].negative);
        QCOMPARE(rows[2].subtitle, QStringLiteral("Naqd"));
        QCOMPARE(rows[2].balance, QStringLiteral("0 so'm"));
    }

    // A failed read is an error, not "Kassa hisobi yo'q" over "0 so'm": no
    // sum is shown and nothing can be recorded.
    void failedRead_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("want");
        QTest::addColumn<QString>("total");
        QTest::newRow("500") << 500 << QByteArray("{}") << "failed"
                             << "";
        QTest::newRow("not json") << 200 << QByteArray("<html>") << "failed"
                                  << "";
        // The account itself is fine, but a total that is no number fails the whole read.
        QTest::newRow("total text") << 200 << QByteArray(R"({"data":[{"id":"A"}],"total":"x"})") << "failed"
                                    << "";
        // One account without an id fails the read; it is not skipped to leave an empty list.
        QTest::newRow("no id") << 200 << QByteArray(R"({"data":[{"name":"A"}],"total":1})") << "failed"
                               << "";
        // An empty list is a good answer and so shows a sum, but with no account to choose nothing
        // can be recorded.
        QTest::newRow("empty") << 200 << QByteArray(R"({"data":[],"total":0})") << "empty"
                               << "0 so'm";
    }
    void failedRead()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, want);
        QFETCH(QString, total);
        TestContext t;
        t.server.on("GET", "/api/cash-accounts", FakeReply::text(status, body, "application/json"));
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        QCOMPARE(screen.state.status(), want);
        QCOMPARE(screen.state.total(), total);
        QVERIFY(!screen.state.canRecord());
        // Called although canRecord() is false: it must open no dialog, so the depth stays at 1.
        screen.state.record(true);
        QVERIFY(eventsDrained());
        QCOMPARE(t->get<Navigator>().depth(), 1);
    }

    // Two loads overlap: only the later one's answer fills the list, and the
    // list waits for it, whichever answers first.
    void laterLoadWins_data() { twoLoadsData(); }
    void laterLoadWins()
    {
        QFETCH(int, earlierDelay);
        QFETCH(int, laterDelay);
        TestContext t;
        // Starts empty because the screen is built inside the callback, when overlapTwoLoads()
        // asks for it, and must live on for the checks below.
        std::optional<Screen> screen;
        overlapTwoLoads<CashAccountsScreenState>(
            t, "/api/cash-accounts",
            [](bool earlier) {
                // The two answers differ in both name and total, so a mix of them would be
                // noticed.
                return QJsonObject{{"data", QJsonArray{account("A", earlier ? "Eski" : "Yangi", "CASH", 0)}},
                                   {"total", earlier ? 1 : 2}};
            },
            earlierDelay, laterDelay, [&]() -> CashAccountsScreenState & { return screen.emplace().state; });
        // A failed check inside the helper returns only from the helper. Stopping here keeps the
        // lines below from using a screen that may not have been made.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(screen->state.records().items().at(0).title, QStringLiteral("Yangi"));
        QCOMPARE(screen->state.total(), QStringLiteral("2 so'm"));
    }

    // Money in goes to cash-income, out to cash-expense, for the account chosen.
    void record_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("snack");
        // The comma is read as a decimal separator: the request carries 250.5 exactly, while the
        // message rounds it to 251.
        QTest::newRow("in") << true << 0 << "250,5"
                            << "/api/cash-income"
                            << QJsonObject{{"accountId", "A1"}, {"amount", 250.5}, {"comment", "c"}}
                            << "Kirim yozildi: 251 so'm";
        // Position 1 selects the second account, so the body must name A2.
        QTest::newRow("out, second") << false << 1 << "1000"
                                     << "/api/cash-expense"
                                     << QJsonObject{{"accountId", "A2"}, {"amount", 1000}, {"comment", "c"}}
                                     << "Chiqim yozildi: 1,000 so'm";
    }
    void record()
    {
        QFETCH(bool, income);
        QFETCH(int, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(QString, snack);
        TestContext t;
        serve(t, {account("A1", "Kassa", "CASH", 0), account("A2", "Bank", "BANK", 0),
                  account("A3", "X", "", 0)});
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        screen.state.record(income);
        // The spaces around the comment are there to be trimmed; the expected body holds just "c".
        const auto properties = answerMove(t, move(chosen, typed, "  c "));
        QVERIFY(properties);
        QCOMPARE(properties->value("income").toBool(), income);
        // The names go to the dialog in list order, which is what makes the returned position
        // point at the right account.
        QCOMPARE(properties->value("accounts").toStringList(), (QStringList{"Kassa", "Bank", "X"}));
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), snack);
        const auto posts = t.server.requestsTo("POST", path);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].json.toObject(), body);
        // Such a key lets a server recognise a repeated request, so that the same money need not
        // be booked twice.
        QVERIFY(!posts[0].header("Idempotency-Key").isEmpty());
        // The first read came from opening the screen and the second follows the successful post,
        // bringing in the new balances.
        QTRY_COMPARE(t.server.count("GET", "/api/cash-accounts"), 2);
        QTRY_VERIFY(!screen.state.loading());
        settleNetwork(t);
    }

    // No number above 0: no request and no word.
    void badAmountDropped_data()
    {
        QTest::addColumn<QString>("typed");
        for (const char *text : {"0", "-1", "abc", "inf", "nan", "", "1 000"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void badAmountDropped()
    {
        QFETCH(QString, typed);
        TestContext t;
        serve(t, {account("A1", "Kassa", "CASH", 0)});
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        screen.state.record(true);
        QVERIFY(answerMove(t, move(0, typed)));
        QTRY_COMPARE(t->get<Navigator>().depth(), 1);
        // Lets pending work run first, so that a request sent late would still be counted below.
        QVERIFY(eventsDrained());
        QCOMPARE(t.server.count("POST", "/api/cash-income"), 0);
        QVERIFY(t->get<Snackbar>().history().isEmpty());
    }

    void refused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        // A reply with an error text has it shown as it is. A body without one gives the general
        // message, and status 500 has wording of its own.
        QTest::newRow("error") << 400 << QByteArray(R"({"error":"E"})") << "E";
        QTest::newRow("bare") << 400 << QByteArray("[]") << "Saqlanmadi";
        QTest::newRow("500") << 500 << QByteArray("{}") << "Server xatosi — keyinroq urinib ko'ring";
    }
    void refused()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        TestContext t;
        serve(t, {account("A1", "Kassa", "CASH", 5)});
        // Set after serve(), so that it takes the place of the success reply for the same path.
        t.server.on("POST", "/api/cash-income", FakeReply::text(status, body, "application/json"));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        screen.state.record(true);
        QVERIFY(answerMove(t, move(0, "10")));
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), snack);
        // Only the opening read has happened: a refused record changes nothing on the server, so
        // the list is not read again and the old balance stays.
        QCOMPARE(t.server.count("GET", "/api/cash-accounts"), 1);
        QCOMPARE(screen.state.records().items()[0].balance, QStringLiteral("5 so'm"));
    }
};

} // namespace test_cash_accounts

using test_cash_accounts::CashAccountsTest;
// Expands to main(), which has to be at global scope, so the class is first brought out of its
// namespace.
QTEST_MAIN(CashAccountsTest)
#include "test_cash_accounts.moc"
