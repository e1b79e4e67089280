/*
 * Drives the currencies page state against a fake server and checks the row texts, the status, the
 * snack line and the requests that went out. Replies are registered before the page state is
 * built, because building it starts the first read. A rate edit runs through the Navigator: the
 * state opens a dialog, answerRate() closes it with a value, and the test then reads the snack and
 * the recorded PUT. Answers arrive asynchronously, so a test first waits with a QTRY macro and
 * then makes its plain comparisons.
 */
#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "../support/two_loads.h"
#include "core/navigator.h"
#include "features/cash/currencies_screen_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace test_currencies {
namespace {

// The rows are addressed by index: 0 is the base and 1 the USD row that gets edited. Row 1 has an
// empty symbol, row 2 has no name and an "isDefault" that is a string, and row 3 carries nothing
// but a numeric id.
QJsonArray sample()
{
    return {QJsonObject{{"id", "CUR1"},
                        {"code", "UZS"},
                        {"name", "So'm"},
                        {"symbol", "so'm"},
                        {"rate", 1},
                        {"isDefault", true}},
            QJsonObject{{"id", "CUR2"}, {"code", "USD"}, {"name", "Dollar"}, {"symbol", ""}, {"rate", 12650}},
            QJsonObject{
                {"id", "CUR3"}, {"code", "EUR"}, {"symbol", "€"}, {"rate", 13800.05}, {"isDefault", "true"}},
            QJsonObject{{"id", 4}}};
}

struct Screen
{
    // Goes through the steps the QML engine takes for an element. The container is handed over
    // first, so it is in place when componentComplete() runs. The tests create their TestContext
    // before the Screen, so it is also destroyed after it.
    Screen()
    {
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
    }
    CurrenciesScreenState state;
};

// Waits for the rate dialog and answers it; none when it did not open.
std::optional<QVariantMap> answerRate(TestContext &t, const QVariant &result)
{
    auto &nav = t->get<Navigator>();
    // The page alone is depth 1, so a dialog shows as depth 2.
    if (!QTest::qWaitFor([&] { return nav.depth() > 1; }))
        return std::nullopt;
    // A copy, because pop() takes the route off the stack and its properties are returned after
    // that.
    const auto route = nav.routes().last();
    if (route.url != currencies::rateDialog())
        return std::nullopt;
    // The result goes back to the edit that waits for the dialog; an invalid QVariant means closed
    // without an answer.
    nav.pop(result);
    return route.properties;
}

} // namespace

// Qt Test runs the private slots in order. A slot ending in _data fills a table, and the slot of
// the same name then runs once for each row of it.
class CurrenciesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only an "isDefault" of true exactly makes the base; badges fall back
    // from the symbol to the code's first letter to "?".
    void rowsAsTheServerSendsThem()
    {
        TestContext t;
        t.server.on("GET", "/api/currencies", FakeReply::json(QJsonObject{{"data", sample()}}));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        const auto &rows = screen.state.records().items();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].subtitle, QStringLiteral("Asosiy valyuta"));
        QVERIFY(rows[0].isBase);
        QCOMPARE(rows[0].badge, QStringLiteral("so'm"));
        QCOMPARE(rows[1].title, QStringLiteral("USD · Dollar"));
        QCOMPARE(rows[1].subtitle, QStringLiteral("1 USD = 12,650 so'm"));
        QCOMPARE(rows[1].badge, QStringLiteral("U"));
        QVERIFY(!rows[2].isBase);
        // Without a name the separator stays, but the space after it is trimmed away.
        QCOMPARE(rows[2].title, QStringLiteral("EUR ·"));
        // 13800.05 is rounded for display; baseAndCancel() shows that the dialog still gets the
        // decimals.
        QCOMPARE(rows[2].subtitle, QStringLiteral("1 EUR = 13,800 so'm"));
        QCOMPARE(rows[3].badge, QStringLiteral("?"));
        // An empty code leaves two spaces in the text, and a missing rate reads as 0.
        QCOMPARE(rows[3].subtitle, QStringLiteral("1  = 0 so'm"));
    }

    // A failed read is an error with "Qayta urinish", not an empty list.
    void failedReadIsNoList_data()
    {
        // One row without an id fails the whole read instead of being skipped. The last case is
        // the contrast: an empty list is a good read with its own status.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("want");
        QTest::newRow("500") << 500 << QByteArray(R"({"error":"x"})") << "failed";
        QTest::newRow("not json") << 200 << QByteArray("<html>") << "failed";
        QTest::newRow("no data") << 200 << QByteArray(R"({"ok":true})") << "failed";
        QTest::newRow("row without id") << 200 << QByteArray(R"({"data":[{"code":"USD"}]})") << "failed";
        QTest::newRow("empty") << 200 << QByteArray(R"({"data":[]})") << "empty";
    }
    void failedReadIsNoList()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, want);
        TestContext t;
        t.server.on("GET", "/api/currencies", FakeReply::text(status, body, "application/json"));
        Screen screen;
        QTRY_VERIFY(!screen.state.loading());
        QCOMPARE(screen.state.status(), want);
        QCOMPARE(screen.state.records().rowCount(), 0);
    }

    // Two loads overlap: only the later one's answer fills the list, and the
    // list waits for it, whichever answers first.
    void laterLoadWins_data() { twoLoadsData(); }
    // The optional lets the callback build the Screen at the moment overlapTwoLoads() asks for it,
    // and keeps it alive for the check afterwards.
    void laterLoadWins()
    {
        QFETCH(int, earlierDelay);
        QFETCH(int, laterDelay);
        TestContext t;
        std::optional<Screen> screen;
        overlapTwoLoads<CurrenciesScreenState>(
            t, "/api/currencies",
            [](bool earlier) {
                // The title begins with the code, so OLD or NEW in row 0 tells which answer filled
                // the list.
                return QJsonObject{
                    {"data",
                     QJsonArray{QJsonObject{{"id", "C"}, {"code", earlier ? "OLD" : "NEW"}, {"rate", 1}}}}};
            },
            earlierDelay, laterDelay, [&]() -> CurrenciesScreenState & { return screen.emplace().state; });
        // A failed check inside a helper returns from the helper alone. Without this stop the test
        // would go on and could read row 0 of an empty list.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(screen->state.records().items().at(0).title.startsWith(QStringLiteral("NEW")));
    }

    // This text is for editing, so it has no grouping and no exponent: 1e16 is written out with
    // all 17 digits, and 12650.05 keeps both decimals.
    void plainRate_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12650.0 << "12650";
        QTest::newRow("decimals") << 12650.05 << "12650.05";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("large") << 1e16 << "10000000000000000";
    }
    void plainRate()
    {
        QFETCH(double, rate);
        QFETCH(QString, text);
        QCOMPARE(currencies::plainRate(rate), text);
    }

    // The typed rate is judged by the page: only a number above 0 is sent,
    // as a JSON number, to the row's id; then the list is read again.
    void editRate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("sent"); // 0: nothing sent
        QTest::addColumn<QString>("snack");
        QTest::newRow("comma") << "12650,5" << 12650.5 << "USD kursi yangilandi: 1 USD = 12,651 so'm";
        QTest::newRow("unchanged") << "12650" << 12650.0 << "USD kursi yangilandi: 1 USD = 12,650 so'm";
        QTest::newRow("comma as decimal") << "12,650" << 12.65 << "USD kursi yangilandi: 1 USD = 13 so'm";
        QTest::newRow("grouped") << "12 650" << 0.0 << "Kurs noto'g'ri";
        QTest::newRow("zero") << "0" << 0.0 << "Kurs noto'g'ri";
        QTest::newRow("negative") << "-3" << 0.0 << "Kurs noto'g'ri";
        QTest::newRow("empty") << "" << 0.0 << "Kurs noto'g'ri";
        QTest::newRow("inf") << "inf" << 0.0 << "Kurs noto'g'ri";
        QTest::newRow("nan") << "nan" << 0.0 << "Kurs noto'g'ri";
    }
    void editRate()
    {
        QFETCH(QString, typed);
        QFETCH(double, sent);
        QFETCH(QString, snack);
        TestContext t;
        t.server.on("GET", "/api/currencies", FakeReply::json(QJsonObject{{"data", sample()}}));
        t.server.on("PUT", "/api/currencies/CUR2", FakeReply::json(QJsonObject{{"ok", true}}));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        // The argument is the row index; row 1 is CUR2.
        screen.state.editRate(1);
        const auto properties = answerRate(t, typed);
        QVERIFY(properties);
        QCOMPARE(properties->value("code").toString(), QStringLiteral("USD"));
        // The dialog starts from the ungrouped text. The list's "12,650" would be read back as
        // 12.65 if it were confirmed as it stands.
        QCOMPARE(properties->value("text").toString(), QStringLiteral("12650"));
        const auto &bar = t->get<Snackbar>();
        QTRY_COMPARE(lastSnack(bar), snack);
        // The snack has been awaited by now, so the page has already judged the typed text when
        // the requests are counted.
        if (sent == 0) {
            QCOMPARE(t.server.count("PUT", "/api/currencies/CUR2"), 0);
            return;
        }
        const auto puts = t.server.requestsTo("PUT", "/api/currencies/CUR2");
        QCOMPARE(puts.size(), 1);
        // Comparing whole objects also shows that no other field is sent.
        QCOMPARE(puts[0].json.toObject(), (QJsonObject{{"rate", sent}}));
        QVERIFY(!puts[0].header("Idempotency-Key").isEmpty());
        // The second GET is the reload after the save. It is waited out so that the state is not
        // destroyed in the middle of a load.
        QTRY_COMPARE(t.server.count("GET", "/api/currencies"), 2);
        QTRY_VERIFY(!screen.state.loading());
        settleNetwork(t);
    }

    // The base rate is never edited; a closed dialog sends nothing.
    void baseAndCancel()
    {
        TestContext t;
        t.server.on("GET", "/api/currencies", FakeReply::json(QJsonObject{{"data", sample()}}));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        auto &nav = t->get<Navigator>();
        // Row 0 is the base: the page answers with a snack and opens no dialog, so the depth stays
        // 1.
        screen.state.editRate(0);
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), CurrenciesScreenState::kBaseFixed);
        QCOMPARE(nav.depth(), 1);

        screen.state.editRate(2);
        const auto properties = answerRate(t, QVariant());
        QVERIFY(properties);
        QCOMPARE(properties->value("text").toString(), QStringLiteral("13800.05"));
        QVERIFY(QTest::qWaitFor([&] { return nav.depth() == 1; }));
        QCOMPARE(t.server.count("PUT", "/api/currencies/CUR3"), 0);
        // The one entry is the snack of the base row, so the cancelled dialog added none.
        QCOMPARE(t->get<Snackbar>().history().size(), 1);
    }

    // Only 200 saves; the list stays as it was.
    void refusedRate_data()
    {
        // A 400 shows the server's own error text if the body is an object that has one, otherwise
        // the general "Saqlanmadi". A 500 gets a fixed text even though its body carries an error.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        QTest::newRow("created") << 201 << QByteArray(R"({"ok":true})") << "Saqlanmadi";
        QTest::newRow("error") << 400 << QByteArray(R"({"error":"E"})") << "E";
        QTest::newRow("not an object") << 400 << QByteArray(R"(["E"])") << "Saqlanmadi";
        QTest::newRow("500") << 500 << QByteArray(R"({"error":"E"})") << "Server xatosi — keyinroq urinib ko'ring";
    }
    void refusedRate()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        TestContext t;
        t.server.on("GET", "/api/currencies", FakeReply::json(QJsonObject{{"data", sample()}}));
        t.server.on("PUT", "/api/currencies/CUR2", FakeReply::text(status, body, "application/json"));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        screen.state.editRate(1);
        QVERIFY(answerRate(t, QStringLiteral("13000")));
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), snack);
        // Still the first read alone: a refused save does not reload. The row also keeps 12,650,
        // so the typed 13000 is not put into the list ahead of the server's consent.
        QCOMPARE(t.server.count("GET", "/api/currencies"), 1);
        QCOMPARE(screen.state.records().items()[1].subtitle, QStringLiteral("1 USD = 12,650 so'm"));
    }
};

} // namespace test_currencies

using test_currencies::CurrenciesTest;
QTEST_MAIN(CurrenciesTest)
#include "test_currencies.moc"
