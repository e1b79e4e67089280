/*
 * Checks the profit screen from the dates it asks for to the texts, bars and errors it shows. Most
 * tests fix the clock at 15 March 2025, restart the context, install replies chosen by the
 * requested "from", then open the screen state and wait for its loading to end. The period and bar
 * tests call the plain functions directly and need no server. The last test goes through the QML
 * page and reads the same figures from its items.
 */
#include "core/date_range.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "features/dashboard/profit_screen_state.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace test_profit {
namespace {

const QString kPath = QStringLiteral("/api/reports/product-profit");

QDateTime local(int y, int m, int d, int h = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// A missing revenue or profit leaves its key out of the totals, so a test can tell an absent
// figure from a 0.
QJsonObject report(std::optional<double> revenue, std::optional<double> profit, QJsonArray rows = {})
{
    QJsonObject totals;
    if (revenue)
        totals.insert("revenue", *revenue);
    if (profit)
        totals.insert("profit", *profit);
    return QJsonObject{{"columns", QJsonArray{}}, {"rows", rows}, {"totals", totals}};
}

// Replies by the requested "from": the current period's and the previous one's.
void serve(TestContext &t, const QString &currentFrom, FakeReply current, FakeReply previous)
{
    // Both replies are captured by value, because the handler runs after this function has
    // returned. A later call for the same path takes over from this one, which failures() uses to
    // change the answers between loads.
    t.server.on("GET", kPath, [=](const RecordedRequest &r) {
        return r.queryValue("from") == currentFrom ? current : previous;
    });
}

// Returns while the requests are still on their way. Callers wait for loading() to end, or look at
// the state in between as asksBothPeriodsAtOnce() does.
std::unique_ptr<ProfitScreenState> opened(TestContext &t)
{
    auto s = std::make_unique<ProfitScreenState>(t.ctx());
    s->start();
    return s;
}

struct Seen
{
    QString revenue, cost, profit, margin;
    bool hasComparison = false;
    QString change;
    bool rising = false;
};

// The values fill Seen by position, so their order must follow its fields: a swap of two texts
// would still compile and only show as a wrong card.
Seen seen(const ProfitScreenState &s)
{
    return {s.revenueText(),   s.costText(),   s.profitText(), s.marginText(),
            s.hasComparison(), s.changeText(), s.rising()};
}

} // namespace

class ProfitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The dates below are built in the process's local zone, so the zone's offsets are checked
    // first. When initTestCase() fails, QtTest runs none of the test functions.
    void initTestCase()
    {
        // New York moves its clocks on 9 March 2025.
        QCOMPARE(local(2025, 3, 8).offsetFromUtc(), -5 * 3600);
        QCOMPARE(local(2025, 3, 10).offsetFromUtc(), -4 * 3600);
    }

    void periods_data()
    {
        QTest::addColumn<DateRange>("range");
        QTest::addColumn<QStringList>("expected"); // from, to, previous from, previous to
        // The previous period has the same number of days and ends the day before: 1 to 10
        // February is ten days, so it is 22 to 31 January.
        QTest::newRow("custom 1-10 February")
            << DateRange::custom(QDate(2025, 2, 1), QDate(2025, 2, 10))
            << QStringList{"2025-02-01", "2025-02-10", "2025-01-22", "2025-01-31"};
        QTest::newRow("today: yesterday before it")
            << DateRange::today(local(2025, 3, 15, 13))
            << QStringList{"2025-03-15", "2025-03-15", "2025-03-14", "2025-03-14"};
        // The month stops at today, not at the 31st. Its 15 days are set against the 15 days that
        // end on 28 February, which start on the 14th, and not against the whole of February.
        QTest::newRow("this month on the 15th")
            << DateRange::thisMonth(local(2025, 3, 15, 13))
            << QStringList{"2025-03-01", "2025-03-15", "2025-02-14", "2025-02-28"};
        // Seven calendar days though one of them has 23 hours.
        QTest::newRow("across the clock change")
            << DateRange::custom(QDate(2025, 3, 5), QDate(2025, 3, 11))
            << QStringList{"2025-03-05", "2025-03-11", "2025-02-26", "2025-03-04"};
    }
    void periods()
    {
        QFETCH(DateRange, range);
        QFETCH(QStringList, expected);
        const profit::Periods p = profit::periodsOf(range);
        // The extra parentheses keep the commas of the braced list from being taken as separators
        // of the macro's arguments.
        QCOMPARE((QStringList{p.from.toString(Qt::ISODate), p.to.toString(Qt::ISODate),
                              p.previousFrom.toString(Qt::ISODate), p.previousTo.toString(Qt::ISODate)}),
                 expected);
    }

    // Both periods are asked before either answers; the screen starts on this month.
    void asksBothPeriodsAtOnce()
    {
        TestContext t;
        // The clock is set before restart(), an order kept by every test here that opens the
        // screen. With this date the current period starts on 2025-03-01, the key passed to
        // serve().
        t.clock = std::make_shared<FixedClock>(local(2025, 3, 15, 13));
        t.restart();
        FakeReply held = FakeReply::json(report(100, 10));
        // Half a second leaves time to see the second request arrive while the first period's
        // answer is still out.
        held.delayMs = 500;
        serve(t, "2025-03-01", held, FakeReply::json(report(100, 10)));
        auto s = opened(t);
        QTRY_COMPARE(t.server.count("GET", kPath), 2);
        // Two requests alone would not prove the point, as they could have gone out one after the
        // other. A reply still held back at this moment does.
        QVERIFY(t.server.heldBack() > 0);
        QVERIFY(s->loading());
        QCOMPARE(s->range().label, QString("Bu oy"));
        QStringList asked;
        for (const RecordedRequest &r : t.server.requestsTo("GET", kPath))
            asked << r.queryValue("from") + ".." + r.queryValue("to");
        // The two requests may reach the server in either order; as ISO dates they sort by time.
        asked.sort();
        QCOMPARE(asked, (QStringList{"2025-02-14..2025-02-28", "2025-03-01..2025-03-15"}));
        QTRY_VERIFY(!s->loading());
    }

    void figures_data()
    {
        QTest::addColumn<QJsonObject>("current");
        QTest::addColumn<QJsonObject>("previous");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("change"); // empty: no comparison
        QTest::addColumn<bool>("rising");

        // Cost is revenue less profit: 1,000,000 - 250,000 = 750,000. The margin is 250,000 /
        // 1,000,000 = 25.0%, and the change is (250,000 - 200,000) / 200,000 = +25%.
        QTest::newRow("a quarter of revenue")
            << report(1000000, 250000) << report(1000000, 200000)
            << QStringList{"1,000,000 so'm", "750,000 so'm", "250,000 so'm", "25.0%"} << "+25%" << true;
        // With no revenue there is nothing to divide by, and the margin is 0.0%. Two profits of 0
        // still make a comparison, +0%, which counts as rising.
        QTest::newRow("no revenue") << report(0, 0) << report(0, 0)
                                    << QStringList{"0 so'm", "0 so'm", "0 so'm", "0.0%"} << "+0%" << true;
        // Measured against the size of the previous profit.
        QTest::newRow("a smaller loss")
            << report(500000, -100000) << report(500000, -200000)
            << QStringList{"500,000 so'm", "600,000 so'm", "-100,000 so'm", "-20.0%"} << "+50%" << true;
        // A previous profit of 0 cannot be a divisor, so the change takes a fixed value: +100% for
        // any gain such as this 5, and 0% for the loss in the next row.
        QTest::newRow("from nothing to a profit")
            << report(10, 5) << report(0, 0) << QStringList{"10 so'm", "5 so'm", "5 so'm", "50.0%"} << "+100%"
            << true;
        // The text is 0% without a plus sign and the change is not rising, unlike the +0% of two
        // equal zeros. Cost exceeds revenue here: 10 - (-5) = 15.
        QTest::newRow("from nothing to a loss")
            << report(10, -5) << report(0, 0) << QStringList{"10 so'm", "15 so'm", "-5 so'm", "-50.0%"}
            << "0%" << false;
        // Without a previous profit there is no comparison at all, which is different from a
        // previous profit of 0. The figures of the current period are not affected.
        QTest::newRow("previous without totals")
            << report(10, 5) << QJsonObject{{"rows", QJsonArray{}}}
            << QStringList{"10 so'm", "5 so'm", "5 so'm", "50.0%"} << "" << true;
        QTest::newRow("previous totals without profit")
            << report(10, 5) << report(7, std::nullopt) << QStringList{"10 so'm", "5 so'm", "5 so'm", "50.0%"}
            << "" << true;
        // An answer without totals is read as zeros and not as an error. Measured against the
        // previous 3, a profit of 0 is -100%.
        QTest::newRow("current without totals")
            << QJsonObject{} << report(7, 3) << QStringList{"0 so'm", "0 so'm", "0 so'm", "0.0%"} << "-100%"
            << false;
    }
    void figures()
    {
        QFETCH(QJsonObject, current);
        QFETCH(QJsonObject, previous);
        QFETCH(QStringList, cards);
        QFETCH(QString, change);
        QFETCH(bool, rising);
        TestContext t;
        t.clock = std::make_shared<FixedClock>(local(2025, 3, 15, 13));
        t.restart();
        serve(t, "2025-03-01", FakeReply::json(current), FakeReply::json(previous));
        auto s = opened(t);
        QTRY_VERIFY(!s->loading());
        QVERIFY(s->error().isEmpty());
        QVERIFY(s->shown());
        const Seen got = seen(*s);
        QCOMPARE((QStringList{got.revenue, got.cost, got.profit, got.margin}), cards);
        QCOMPARE(got.hasComparison, !change.isEmpty());
        QCOMPARE(got.change, change);
        // Rows without a comparison still need a value in the rising column; it is a filler and is
        // not checked.
        if (got.hasComparison)
            QCOMPARE(got.rising, rising);
        // Index 2 is the profit card, so its minus sign tells whether the profit must be reported
        // as negative.
        QCOMPARE(s->profitNegative(), cards.at(2).startsWith('-'));
    }

    // 20 rows: all counted, 15 drawn in the server's order, scaled to the
    // largest of the 20; a loss is a full faint bar.
    void bars()
    {
        QList<ProfitRow> rows;
        // Profits run 0, 100, 200 up to 1900, so the largest belongs to row 19, which is not
        // drawn. Bar 10 is therefore 1000 / 1900, and not 1000 / 1400 as it would be if only the
        // drawn rows set the scale.
        for (int i = 0; i < 20; ++i)
            rows << ProfitRow{"P" + QString::number(i), 100.0 * i, 10};
        // Row 1 becomes a loss, and row 2 gets a margin that has to be rounded, 12.6 to 13%.
        rows[1].profit = -50;
        rows[2].margin = 12.6;
        const QList<ProfitBar> bars = profit::bars(rows);
        QCOMPARE(bars.size(), 15);
        QCOMPARE(bars.at(0).name, "P0");
        QCOMPARE(bars.at(14).name, "P14");
        QCOMPARE(bars.at(10).fraction, 1000.0 / 1900.0);
        QCOMPARE(bars.at(0).fraction, 0.0);
        QVERIFY(bars.at(1).loss);
        QCOMPARE(bars.at(1).fraction, 1.0);
        QCOMPARE(bars.at(1).amountText, "-50 so'm");
        QCOMPARE(bars.at(2).marginText, "13%");

        // Nothing above 0: empty bars, and losses still full.
        const QList<ProfitBar> none = profit::bars({ProfitRow{"A", 0, 0}, ProfitRow{"B", -5, -1}});
        // With a largest profit of 0, a plain division would be 0 / 0. The row gets an empty bar
        // instead, and a profit of exactly 0 is not a loss.
        QCOMPARE(none.at(0).fraction, 0.0);
        QVERIFY(!none.at(0).loss);
        QCOMPARE(none.at(1).fraction, 1.0);
    }

    // A failed read is never shown as a period without sales; a failed
    // refresh keeps what is on show; a failed previous period only hides
    // the comparison.
    void failures()
    {
        TestContext t;
        t.clock = std::make_shared<FixedClock>(local(2025, 3, 15, 13));
        t.restart();
        // Only the current period fails here. The good answer for the previous one must not be
        // enough to show the page.
        serve(t, "2025-03-01", FakeReply::json(500, QJsonObject{}), FakeReply::json(report(1, 1)));
        auto s = opened(t);
        QTRY_VERIFY(!s->loading());
        QCOMPARE(s->error(), ProfitScreenState::kLoadFailedText);
        QVERIFY(!s->shown());

        const QJsonArray rows{QJsonObject{{"name", "Non"}, {"profit", 30}, {"margin", 20}}};
        // The previous period answers with status 200 but a body that is not JSON, and that counts
        // as a failed read just as an error status does.
        serve(t, "2025-03-01", FakeReply::json(report(100, 30, rows)), FakeReply::text(200, "<html>"));
        s->reload();
        QTRY_VERIFY(!s->loading());
        QVERIFY(s->error().isEmpty());
        QCOMPARE(s->profitText(), "30 so'm");
        QVERIFY(!s->hasComparison());
        QCOMPARE(s->countText(), "1 ta");

        // The period stays the same and the connection is dropped while figures are on show, so
        // the failure goes to the snackbar and error() stays empty.
        serve(t, "2025-03-01", FakeReply::drop(), FakeReply::json(report(1, 1)));
        s->reload();
        QTRY_VERIFY(!s->loading());
        QVERIFY(s->error().isEmpty());
        QCOMPARE(s->profitText(), "30 so'm");
        QCOMPARE(s->barRows().count(), 1);
        QCOMPARE(lastSnack(t->get<Snackbar>()), ProfitScreenState::kRefreshFailedText);

        // Another period that fails shows the error, not the old period's figures.
        serve(t, "2025-03-15", FakeReply::json(500, QJsonObject{}), FakeReply::json(report(1, 1)));
        // Today begins on 15 March, hence the date in the failing reply. The 30 so'm of the month
        // is still held at this point and has to give way to the error.
        s->setRange(DateRange::today(t->clock().now()));
        QTRY_VERIFY(!s->loading());
        QCOMPARE(s->error(), ProfitScreenState::kLoadFailedText);
        QVERIFY(!s->shown());
    }

    void wrongKindsAreNotData_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Each body is valid JSON sent with status 200, so only the kinds of its values can turn
        // it down. A missing key is another matter: figures() has an empty object read as zeros.
        QTest::newRow("rows an object") << QByteArray(R"({"rows":{},"totals":{"revenue":1}})");
        QTest::newRow("a row not an object") << QByteArray(R"({"rows":[1],"totals":{}})");
        QTest::newRow("totals a list") << QByteArray(R"({"rows":[],"totals":[]})");
        QTest::newRow("a list") << QByteArray(R"([])");
    }
    void wrongKindsAreNotData()
    {
        QFETCH(QByteArray, body);
        TestContext t;
        t.clock = std::make_shared<FixedClock>(local(2025, 3, 15, 13));
        t.restart();
        serve(t, "2025-03-01", FakeReply::text(200, body, "application/json"), FakeReply::json(report(1, 1)));
        auto s = opened(t);
        QTRY_VERIFY(!s->loading());
        QCOMPARE(s->error(), ProfitScreenState::kLoadFailedText);
    }

    // An answer for a period no longer shown is dropped, whichever comes last.
    void keepsOnlyTheLatestPeriod()
    {
        TestContext t;
        t.clock = std::make_shared<FixedClock>(local(2025, 3, 15, 13));
        t.restart();
        t.server.on("GET", kPath, [](const RecordedRequest &r) {
            // A profit of 111 marks the month's own answer and 222 the answer to any other
            // request, so the profit text at the end tells which one was kept.
            FakeReply reply = FakeReply::json(report(1000, r.queryValue("from") == "2025-03-01" ? 111 : 222));
            // The delay makes the older period answer after the newer one, the order in which a
            // stale answer could overwrite a fresh one.
            if (r.queryValue("from") == "2025-03-01")
                reply.delayMs = 400;
            return reply;
        });
        auto s = opened(t);
        // Both requests of the month must have reached the server before the range changes, or no
        // outdated answer would be on its way.
        QTRY_COMPARE(t.server.count("GET", kPath), 2);
        s->setRange(DateRange::today(t->clock().now()));
        // loading() may end as soon as today's answers are in, so it is not enough to wait for.
        // The network and the event queue have to settle first, to give the late answer its chance
        // to do harm.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(eventsDrained());
        QVERIFY(!s->loading());
        QCOMPARE(s->range().label, QString("Bugun"));
        QCOMPARE(s->profitText(), "222 so'm");
    }

    // The page: figures, the strip, the products and the empty text, offscreen
    // without a QML warning; pictures in both looks when asked for.
    void page()
    {
        TestContext t;
        t.clock = std::make_shared<FixedClock>(local(2025, 3, 15, 13));
        t.restart();
        QJsonArray rows;
        const QStringList names{"Non oq",      "Sut 1 l",    "Shakar 1 kg", "Guruch lazer", "Yog' 1 l",
                                "Choy ko'k",   "Tuxum 10",   "Un 5 kg",     "Makaron",      "Pishloq",
                                "Qatiq 0.5 l", "Kolbasa",    "Sovun",       "Tish pastasi", "Shampun",
                                "Suv 1.5 l",   "Sharbat 1 l"};
        // The 17 profits fall in steps of 25,000 from 420,000 to 20,000, and the margins from 28
        // to 12.
        for (int i = 0; i < names.size(); ++i)
            rows << QJsonObject{{"name", names[i]}, {"profit", 420000 - 25000 * i}, {"margin", 28 - i}};
        // The loss is the 18th row. The product count includes it, although bars are drawn for 15
        // rows at most.
        rows << QJsonObject{{"name", "Muzqaymoq (zarar)"}, {"profit", -35000}, {"margin", -12}};
        serve(t, "2025-03-01", FakeReply::json(report(12450000, 3120000, rows)),
              FakeReply::json(report(11000000, 2600000)));
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *page = qml.load("import Dorvexa.Dashboard\nProfitScreen {}");
        QVERIFY2(page, qml.why());
        QTRY_VERIFY(qml.find("profitContent") && qml.find("profitContent")->isVisible());
        QCOMPARE(qml.find("productCount")->property("text").toString(), "18 ta");
        // (3,120,000 - 2,600,000) / 2,600,000 = 0.2.
        QCOMPARE(qml.find("comparisonChange")->property("text").toString(), "+20%");
        QCOMPARE(qml.find("previousProfit")->property("text").toString(), "2,600,000 so'm");
        QVERIFY(!qml.find("noSales")->isVisible());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());

        screenshotsInBothThemes(
            qml, "import Dorvexa.Dashboard", "ProfitScreen { anchors.fill: parent }", "profit",
            [](QQuickWindow *w) {
                QTRY_VERIFY(findItem(w->contentItem(), "profitContent") &&
                            findItem(w->contentItem(), "profitContent")->isVisible());
            },
            1100);
        // Checked a second time because the screenshots build further copies of the screen, which
        // can raise warnings of their own.
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_profit

using test_profit::ProfitTest;
// The macro supplies main(). The .moc include after it is needed because a class with Q_OBJECT is
// defined in a .cpp file.
QTEST_MAIN(ProfitTest)
#include "test_profit.moc"
