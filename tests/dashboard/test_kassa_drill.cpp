/*
 * Tests the cash operations screen, partly through its state object alone and partly through the
 * loaded QML page, with a fake server and a fixed clock. context() builds the application at kNow,
 * serve() registers the operations, and opened() starts a state for a period and waits for its
 * first read; the tests then compare formatted texts, requests and opened routes. A reply must be
 * registered before the state starts. The expected request times depend on the process running at
 * UTC+3, which is checked once up front.
 */
#include "core/date_range.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/dashboard/dashboard_routes.h"
#include "features/dashboard/kassa_drill_screen_state.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace test_kassa_drill {
namespace {

const QString kPath = QStringLiteral("/api/retail-cash");

QDateTime local(int y, int m, int d, int h = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// A Wednesday.
const QDateTime kNow = local(2025, 3, 12, 15);

// An Undefined type leaves the key out of the object altogether, which gives the untyped operation
// that totals and sorting must cope with.
QJsonObject op(const QJsonValue &type, double amount, const QString &date = "2025-03-05T09:07:09Z")
{
    QJsonObject o{{"amount", amount}, {"date", date}};
    if (!type.isUndefined())
        o.insert("type", type);
    return o;
}

// Listed as 5, 6 and 4 March, so an unsorted list would fail the newest-first check; the amounts
// all differ, so an amount text identifies its row.
const QJsonArray kThree{op("IN", 100000, "2025-03-05T09:07:09Z"), op("OUT", 30000, "2025-03-06T10:00:00Z"),
                        op(QJsonValue::Undefined, 5000, "2025-03-04T08:00:00Z")};

void serve(TestContext &t, const QJsonArray &ops)
{
    t.server.on("GET", kPath, FakeReply::json(QJsonObject{{"data", ops}}));
}

// The range has to be in place before start(), which sends the first request. The wait also ends
// after a failed read, so failuresAndEmpty() can use it; a timeout only warns and leaves the
// failing to the test's own comparisons. The state uses the context, so it has to be destroyed
// first.
std::unique_ptr<KassaDrillScreenState> opened(TestContext &t, const DateRange &range)
{
    auto s = std::make_unique<KassaDrillScreenState>(t.ctx());
    s->setInitialRange(QVariant::fromValue(range));
    s->start();
    if (!QTest::qWaitFor([&] { return !s->loading(); }, kTryTimeoutMs))
        qWarning("the operations did not load");
    return s;
}

QStringList titles(const KassaDrillScreenState &s)
{
    QStringList out;
    for (const CashOpRow &r : s.opRows().items())
        out << r.amountText;
    return out;
}

// The caller owns the result. The clock is replaced before restart() so that the restarted
// application works with kNow and not with the real time, which "this week" and "today" depend on.
TestContext *context()
{
    auto *t = new TestContext;
    t->clock = std::make_shared<FixedClock>(kNow);
    t->restart();
    return t;
}

} // namespace

class KassaDrillTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this first, and a failure here skips the other tests. Their expected times hold
    // only at UTC+3: midnight on Monday 10 March is written "2025-03-09T21:00:00.000Z".
    void initTestCase() { QCOMPARE(kNow.offsetFromUtc(), 3 * 3600); }

    // Opened for this week: the bar shows it and the request carries local
    // midnights in UTC, the end exclusive.
    void opensOnTheHandedPeriod()
    {
        std::unique_ptr<TestContext> t(context());
        serve(*t, kThree);
        QmlHarness qml;
        (*t)->attach(&qml.engine);
        QQuickItem *page = qml.load("import Dorvexa.Core\nimport Dorvexa.Dashboard\n"
                                    "KassaDrillScreen { range: DateRanges.thisWeek() }");
        QVERIFY2(page, qml.why());
        QTRY_VERIFY(qml.find("kassaList") && qml.find("kassaList")->isVisible());
        const RecordedRequest asked = t->server.last();
        QCOMPARE(asked.queryValue("from"), "2025-03-09T21:00:00.000Z");
        // The week runs only to the end of the current day: kNow is on 12 March, so the exclusive
        // end is midnight on the 13th, which is 21:00 UTC the evening before.
        QCOMPARE(asked.queryValue("to"), "2025-03-12T21:00:00.000Z");
        QVERIFY(qml.find("presetChip2")->property("checked").toBool());
        QCOMPARE(qml.find("presetChip2")->property("text").toString(), "Bu hafta");
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // In, everything else out, and the net; an untyped operation is money out.
    void totalsAndRows()
    {
        std::unique_ptr<TestContext> t(context());
        serve(*t, kThree);
        auto s = opened(*t, DateRange::thisWeek(kNow));
        QCOMPARE(s->inText(), "100,000 so'm");
        // 30,000 out plus the untyped 5,000 make 35,000, and 100,000 less 35,000 leaves 65,000.
        QCOMPARE(s->outText(), "35,000 so'm");
        QCOMPARE(s->netText(), "65,000 so'm");
        // Newest first.
        QCOMPARE(titles(*s), (QStringList{"\u221230,000 so'm", "+100,000 so'm", "\u22125,000 so'm"}));
        const CashOpRow untyped = s->opRows().at(2);
        QVERIFY(!untyped.incoming);
        QVERIFY(untyped.subtitle.startsWith("Chiqim"));

        serve(*t, QJsonArray{op("IN", 50, "2025-03-05T09:00:00Z"), op("OUT", 80, "2025-03-05T08:00:00Z")});
        s->reload();
        QTRY_VERIFY(!s->loading());
        // 50 in and 80 out leave -30. The net is written with a plain hyphen, while the rows carry
        // U+2212 as their minus.
        QCOMPARE(s->netText(), "-30 so'm");
    }

    // A subtitle joins its parts with " · " and leaves out a part that is missing, empty or
    // unreadable, with no separator left behind. Times are shown five hours ahead of UTC, not in
    // the process zone: 09:07:09Z becomes 14:07:09.
    void subtitle_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("subtitle");
        QJsonObject full = op("IN", 1);
        full.insert("shift",
                    QJsonObject{{"number", 12}, {"retailPoint", QJsonObject{{"name", "Chilonzor"}}}});
        full.insert("comment", "Maydalash");
        QTest::newRow("every part") << full
                                    << "Kirim · Smena №12 · Chilonzor · 05.03.2025 14:07:09 · Maydalash";
        QJsonObject bare = op("OUT", 1);
        bare.insert("comment", "");
        QTest::newRow("no shift, empty comment") << bare << "Chiqim · 05.03.2025 14:07:09";
        QTest::newRow("no date") << QJsonObject{{"type", "IN"}, {"date", "kecha"}} << "Kirim";
        QTest::newRow("a shift without a point")
            << QJsonObject{{"type", "IN"}, {"shift", QJsonObject{{"number", "7"}}}} << "Kirim · Smena №7";
    }
    void subtitle()
    {
        QFETCH(QJsonObject, json);
        QTEST(CashOpRow::of(*CashOp::fromJson(json)).subtitle, "subtitle");
    }

    void sorting_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order"); // by amount text
        // A missing type sorts before "IN", and "IN" before "OUT".
        QTest::newRow("type ascending: untyped first")
            << "type" << true << QStringList{"\u22125,000 so'm", "+100,000 so'm", "\u221230,000 so'm"};
        QTest::newRow("type descending")
            << "type" << false << QStringList{"\u221230,000 so'm", "+100,000 so'm", "\u22125,000 so'm"};
        // Amounts sort by size without the sign shown, so 30,000 out comes after 5,000 out.
        QTest::newRow("amount ascending")
            << "amount" << true << QStringList{"\u22125,000 so'm", "\u221230,000 so'm", "+100,000 so'm"};
        // A date that does not parse sorts as 1 January 2000.
        QTest::newRow("date ascending")
            << "date" << true
            << QStringList{"+1 so'm", "\u22125,000 so'm", "+100,000 so'm", "\u221230,000 so'm"};
    }
    void sorting()
    {
        QFETCH(QString, key);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        std::unique_ptr<TestContext> t(context());
        QJsonArray ops = kThree;
        // Added for the date row alone, so the other orders keep three entries.
        if (key == "date")
            ops << op("IN", 1, "yesterday");
        serve(*t, ops);
        // The fake server answers the same operations for any period, so today will do though they
        // are dated 4 to 6 March.
        auto s = opened(*t, DateRange::today(kNow));
        const int asked = t->server.count("GET", kPath);
        // Sorting works on the rows already read, so the request count taken before must not move.
        s->setSort(key, ascending);
        QCOMPARE(titles(*s), order);
        QCOMPARE(s->sortKey(), key);
        QCOMPARE(t->server.count("GET", kPath), asked);
    }

    // A failed read shows the error, not an empty period; the retry reads
    // again; a failed pull keeps the list; an empty answer says so.
    void failuresAndEmpty()
    {
        std::unique_ptr<TestContext> t(context());
        t->server.on("GET", kPath, FakeReply::json(500, QJsonObject{}));
        auto s = opened(*t, DateRange::today(kNow));
        QCOMPARE(s->error(), KassaDrillScreenState::kLoadFailedText);
        QVERIFY(!s->shown());
        // No totals of operations that were not read.
        QCOMPARE(s->inText(), QString());
        QCOMPARE(s->netText(), QString());

        serve(*t, kThree);
        // Setting the range already shown still reads again, which is what a retry needs.
        s->setRange(s->range());
        QTRY_VERIFY(!s->loading());
        QVERIFY(s->error().isEmpty());
        QCOMPARE(s->opRows().count(), 3);

        // A failed reload() keeps the rows and says so in a snack, whereas a failure after
        // setRange() below clears them: the old rows belong to another period.
        t->server.on("GET", kPath, FakeReply::drop());
        s->reload();
        QTRY_VERIFY(!s->loading());
        QVERIFY(s->error().isEmpty());
        QCOMPARE(s->opRows().count(), 3);
        QCOMPARE(lastSnack((*t)->get<Snackbar>()), KassaDrillScreenState::kRefreshFailedText);

        // One element that is not an object refuses the whole answer, so it counts as a failed
        // read and not as an empty period.
        t->server.on("GET", kPath, FakeReply::json(QJsonObject{{"data", QJsonArray{1}}}));
        s->setRange(DateRange::yesterday(kNow));
        QTRY_VERIFY(!s->loading());
        QCOMPARE(s->error(), KassaDrillScreenState::kLoadFailedText);
        QCOMPARE(s->opRows().count(), 0);
    }

    void emptyPage()
    {
        std::unique_ptr<TestContext> t(context());
        serve(*t, QJsonArray{});
        QmlHarness qml;
        (*t)->attach(&qml.engine);
        QQuickItem *page = qml.load("import Dorvexa.Core\nimport Dorvexa.Dashboard\n"
                                    "KassaDrillScreen { range: DateRanges.today() }");
        QVERIFY2(page, qml.why());
        QTRY_VERIFY(qml.find("stateEmpty") && qml.find("stateEmpty")->isVisible());
        QCOMPARE(qml.find("stateEmpty")->property("text").toString(), "Kassa harakati topilmadi");
        QVERIFY(!qml.find("kassaList")->isVisible());
        QVERIFY(!qml.find("stateRetry")->isVisible());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // An older answer never fills the list of a newer period.
    void keepsOnlyTheLatestPeriod()
    {
        std::unique_ptr<TestContext> t(context());
        const QString weekFrom = "2025-03-09T21:00:00.000Z";
        // The week's request is known by its start; its answer takes 400 ms and holds 7, any other
        // comes at once with 9.
        t->server.on("GET", kPath, [=](const RecordedRequest &r) {
            const bool week = r.queryValue("from") == weekFrom;
            FakeReply reply = FakeReply::json(QJsonObject{{"data", QJsonArray{op("IN", week ? 7 : 9)}}});
            if (week)
                reply.delayMs = 400;
            return reply;
        });
        // Built by hand because opened() would wait for the week's answer, and the range has to
        // change while that request is still under way.
        auto s = std::make_unique<KassaDrillScreenState>(t->ctx());
        s->setInitialRange(QVariant::fromValue(DateRange::thisWeek(kNow)));
        s->start();
        QTRY_COMPARE(t->server.count("GET", kPath), 1);
        s->setRange(DateRange::today(kNow));
        // Waits out the delayed answer as well; a check made sooner could pass before that answer
        // had arrived.
        QTRY_VERIFY(networkIdle(*t));
        QVERIFY(eventsDrained());
        QCOMPARE(s->inText(), "9 so'm");
        QCOMPARE(s->range().label, "Bugun");
    }

    // The quick actions: the shifts list, the open shift's report offered for
    // closing, and the sales of the period shown at that moment.
    void quickActions()
    {
        std::unique_ptr<TestContext> t(context());
        serve(*t, kThree);
        auto s = opened(*t, DateRange::thisWeek(kNow));
        auto &nav = (*t)->get<Navigator>();

        s->openShifts();
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::ShiftsList));
        nav.pop();

        s->openZReport();
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::ShiftReport));
        QCOMPARE(nav.routes().last().properties, (QVariantMap{{"closable", true}}));
        nav.pop();

        // The period changes after opening, so handing over the initial week would fail the label
        // and start checks.
        s->setRange(DateRange::yesterday(kNow));
        QTRY_VERIFY(!s->loading());
        s->openSales();
        QTRY_COMPARE(nav.depth(), 2);
        const Navigator::Route sales = nav.routes().last();
        QCOMPARE(sales.url, Routes::url(Routes::SalesDrill));
        QCOMPARE(sales.properties.value("screenTitle").toString(), "Savdolar");
        const DateRange handed = sales.properties.value("range").value<DateRange>();
        QCOMPARE(handed.label, "Kecha");
        QCOMPARE(handed.start, local(2025, 3, 11));
        nav.pop();
    }

    void screenshots()
    {
        std::unique_ptr<TestContext> t(context());
        QJsonArray ops;
        const QStringList points{"Chilonzor", "Yunusobod"};
        const QStringList comments{"Maydalash", "", "Inkassatsiya", "Ijara", "", "Kunlik tushum"};
        for (int i = 0; i < 9; ++i) {
            // Every third operation from the second is money out, and the dates run over 10 to 12
            // March, inside this week: i = 4 gives OUT, 250,000 and 2025-03-11T04:15:00Z.
            QJsonObject o = op(i % 3 == 1 ? "OUT" : "IN", 50000.0 * (i + 1),
                               QString("2025-03-1%1T0%2:15:00Z").arg(i % 3).arg(i % 9));
            o.insert("shift", QJsonObject{{"number", 40 + i % 2},
                                          {"retailPoint", QJsonObject{{"name", points[i % 2]}}}});
            o.insert("comment", comments[i % comments.size()]);
            ops << o;
        }
        serve(*t, ops);
        QmlHarness qml;
        (*t)->attach(&qml.engine);
        screenshotsInBothThemes(qml, "import Dorvexa.Core\nimport Dorvexa.Dashboard",
                                "KassaDrillScreen { anchors.fill: parent; range: DateRanges.thisWeek() }",
                                "kassa", [](QQuickWindow *w) {
                                    // The list has to be up before the picture is taken. A failure
                                    // here returns from the lambda, not from screenshots(), though
                                    // the test is still marked failed.
                                    QTRY_VERIFY(findItem(w->contentItem(), "kassaList") &&
                                                findItem(w->contentItem(), "kassaList")->isVisible());
                                });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_kassa_drill

using test_kassa_drill::KassaDrillTest;
// The moc output has to be included after this, as the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(KassaDrillTest)
#include "test_kassa_drill.moc"
