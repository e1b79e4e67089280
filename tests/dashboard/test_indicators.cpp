/*
 * Drives the indicators screen and its state against a fake server and checks both what is asked
 * and what is shown. sample() builds an answer, serve() registers it, and Tab then loads the QML
 * page, which sends its first request on opening, so a reply has to be registered before a Tab is
 * built. From there a test clicks or calls the state, waits for the request and the redraw, and
 * compares figures and items. The parsing, change-text and chart-geometry tests skip the screen
 * and call their code directly.
 */
#include "backoffice/records/indicators.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/dashboard/chart_geometry.h"
#include "features/dashboard/indicators_screen_state.h"
#include "qml_harness.h"
#include "session/chat_unread.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QQmlProperty>
#include <QQuickItem>
#include <QtTest>

namespace test_indicators {
namespace {

// A full answer with known gaps: the second point has no name and no cash figure, and moneyDiff
// comes without a change. salesSum is a parameter so that two answers can be told apart on screen,
// as latestRangeWins() does with 7 and 30.
QJsonObject sample(double salesSum = 21409550)
{
    return QJsonObject{
        {"sales", QJsonObject{{"current", QJsonArray{0, 100, 250, 400, 380, 500, 620}},
                              {"compare", QJsonArray{50, 80, 200, 300, 350, 420, 400}}}},
        {"money", QJsonObject{{"net", QJsonArray{-2000000, 500000, 1000000}}}},
        {"labels", QJsonArray{"Du", "Se", "Cho", "Pa", "Ju", "Sha", "Ya"}},
        {"totals", QJsonObject{{"salesCount", 1234},
                               {"salesSum", salesSum},
                               {"salesChangePct", 12.9},
                               {"profit", 5400000},
                               {"profitChangePct", -7.2},
                               {"cashBalance", 9870000},
                               {"moneyIn", 3000000},
                               {"moneyOut", 1200000},
                               {"moneyDiff", 1800000}}},
        {"points",
         QJsonArray{QJsonObject{{"name", "Chilonzor"}, {"cashInRegister", 150000}, {"revenue", 2000000}},
                    QJsonObject{{"revenue", 7}}}}};
}

// Wraps the figures in the "data" member. A later call takes the place of the earlier reply, which
// failedReadShowsError() uses to turn a failure into an answer. delayMs holds the reply back so
// that the spinner can be observed.
void serve(TestContext &t, const QJsonObject &data, int delayMs = 0)
{
    FakeReply reply = FakeReply::json(QJsonObject{{"data", data}});
    reply.delayMs = delayMs;
    t.server.on("GET", "/api/indicators", reply);
}

// Duplicates are kept, so a needless second read shows up as {"today", "today"} and fails the
// comparison.
QStringList rangesAsked(const TestContext &t)
{
    QStringList out;
    for (const RecordedRequest &r : t.server.requestsTo("GET", "/api/indicators"))
        out << r.queryValue("range");
    return out;
}

// Flattens each stat to one string, so a whole row compares in one go. A change of "-7%" with down
// set gives "Foyda=5,400,000 -7%v"; an empty change leaves just "Miqdor=1234", which keeps no
// change apart from "+0%^".
QStringList values(const QList<IndicatorStat> &stats)
{
    QStringList out;
    for (const IndicatorStat &s : stats)
        out << s.label + '=' + s.value +
                   (s.change.isEmpty() ? QString() : ' ' + s.change + (s.down ? "v" : "^"));
    return out;
}

// One loaded screen with shortcuts for looking into it. nav refers into the TestContext, and
// screen and state point at what qml loaded, so build the context first and keep these pointers no
// longer than the Tab.
struct Tab
{
    explicit Tab(TestContext &t)
        : nav(t->get<Navigator>())
    {
        screen = qml.load("import Dorvexa.Dashboard\nIndicatorsScreen { width: 1024; height: 700 }");
        if (screen)
            state = screen->findChild<IndicatorsScreenState *>();
    }
    // The page has swiped in: the item's centre lies inside the window.
    bool inView(const QString &name) const
    {
        // isVisible() says nothing about position, so an item on a page still to the side counts
        // as visible; the mapped centre settles it. In a window 1024 wide, a centre at x = 1500 is
        // refused and one at 500 accepted.
        QQuickItem *item = qml.find(name);
        if (!item || !item->isVisible())
            return false;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        return centre.x() > 0 && centre.x() < qml.window.width();
    }
    bool shows(const QString &name) const { return qml.shows(name); }
    QString text(const QString &name) const
    {
        QQuickItem *item = qml.find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    QmlHarness qml;
    Navigator &nav;
    QQuickItem *screen = nullptr;
    IndicatorsScreenState *state = nullptr;
};

} // namespace

// QtTest runs a slot once per row of the _data slot named after it. Each screen test builds its
// own TestContext and Tab, so request counts start from zero. The QTRY_ forms keep processing
// events until the condition holds or time runs out, which anything behind a request or an
// animation needs.
class IndicatorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changeLine_data()
    {
        QTest::addColumn<double>("pct");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("down");
        // The percentage loses its fraction toward zero before the sign is chosen: 12.9 gives 12,
        // and -0.4 gives 0, written "+0%" with down false. So down follows the number shown, not
        // the sign of pct.
        QTest::newRow("12.9") << 12.9 << "+12%" << false;
        QTest::newRow("-0.4 is none") << -0.4 << "+0%" << false;
        QTest::newRow("-7.2") << -7.2 << "-7%" << true;
        QTest::newRow("0") << 0.0 << "+0%" << false;
        QTest::newRow("-100") << -100.0 << "-100%" << true;
    }
    void changeLine()
    {
        QFETCH(double, pct);
        QFETCH(QString, text);
        QFETCH(bool, down);
        QCOMPARE(IndicatorsScreenState::changeText(pct), text);
        QCOMPARE(IndicatorsScreenState::changeDown(pct), down);
    }

    // A missing member, or one of another shape, reads as missing: 0, an
    // empty series, a point without its figures; a null point keeps its
    // place as 0 and a decimal text is read. A figure that is no number
    // refuses the whole answer rather than show it as 0.
    void readsOddFigures()
    {
        const std::optional<Indicators> odd = Indicators::fromJson(
            QJsonObject{{"sales", QJsonArray{1, 2}},
                        {"money", QJsonObject{{"net", QJsonArray{1, "2", QJsonValue(), 4}}}},
                        {"labels", QJsonArray{"Du", 5, QJsonObject{}}},
                        {"totals", QJsonObject{{"salesSum", "100.50"}, {"profit", 7}}},
                        {"points", QJsonArray{7, QJsonObject{{"name", 12}, {"cashInRegister", "3"}}}}});
        QVERIFY(odd);
        QVERIFY(odd->salesCurrent.isEmpty());
        QCOMPARE(odd->moneyNet, (QList<double>{1, 2, 0, 4}));
        QCOMPARE(odd->labels, (QStringList{"Du", "5", ""}));
        QCOMPARE(odd->salesSum, 100.5);
        QCOMPARE(odd->profit, 7.0);
        QCOMPARE(odd->salesChangePct, 0.0);
        QCOMPARE(odd->points.size(), 2);
        QCOMPARE(odd->points.at(0), IndicatorPoint{});
        QCOMPARE(odd->points.at(1).name, std::optional<QString>("12"));
        QCOMPARE(odd->points.at(1).cashInRegister, 3.0);
        // An empty object is a valid answer, equal to a default Indicators; failedReadShowsError()
        // relies on this to reach the empty chart.
        QCOMPARE(Indicators::fromJson(QJsonObject{}), std::optional<Indicators>(Indicators{}));
        QVERIFY(!Indicators::fromJson(QJsonObject{{"totals", QJsonObject{{"profit", "x"}}}}));
        // An object in a number series refuses the answer, whereas an object among the labels
        // above merely reads as an empty text.
        QVERIFY(!Indicators::fromJson(
            QJsonObject{{"money", QJsonObject{{"net", QJsonArray{1, QJsonObject{}}}}}}));
    }

    // Opening: the spinner and today's figures on the sales page; the
    // selected range again asks nothing; another range asks and spins.
    void opensOnTodayAndSwitchesRanges()
    {
        TestContext t;
        // The 200 ms keep the answer away long enough for the spinner to be checked right after
        // loading.
        serve(t, sample(), 200);
        Tab tab(t);
        QVERIFY(tab.state);
        QVERIFY(tab.shows("indicatorsLoading"));
        QCOMPARE(tab.text("pageTitle"), "SAVDOLAR");
        QTRY_VERIFY(tab.shows("indicatorsPager"));
        QCOMPARE(rangesAsked(t), QStringList{"today"});
        QCOMPARE(tab.state->rangeKey(), "today");
        QCOMPARE(values(tab.state->salesStats()),
                 (QStringList{"Miqdor=1234", "Summa=21,409,550 +12%^", "Foyda=5,400,000 -7%v"}));
        // Money in and out carry no change at all; the difference does, and as sample() gives none
        // it reads as 0 and is written "+0%".
        QCOMPARE(values(tab.state->moneyStats()),
                 (QStringList{"Keldi=3,000,000", "Ketdi=1,200,000", "Farq=1,800,000 +0%^"}));
        QCOMPARE(tab.text("balance"), "9,870,000");
        QVERIFY(tab.shows("salesChart"));
        QVERIFY(!tab.shows("chartEmpty"));

        tab.qml.click(tab.qml.find("range_today"));
        // Draining the events gives a request sent by mistake the chance to reach the server
        // before the ranges are compared.
        QVERIFY(eventsDrained());
        QCOMPARE(rangesAsked(t), QStringList{"today"});

        tab.qml.click(tab.qml.find("range_week"));
        QTRY_VERIFY(tab.shows("indicatorsLoading"));
        QTRY_COMPARE(rangesAsked(t), (QStringList{"today", "week"}));
        QTRY_VERIFY(tab.shows("indicatorsPager"));
        QVERIFY2(tab.qml.warnings.isEmpty(), tab.qml.why());
    }

    // A swipe names the page and moves the dot; the next load opens on it.
    // Only the chart on screen holds its smoothing layer.
    void pageSurvivesReloads()
    {
        TestContext t;
        serve(t, sample());
        Tab tab(t);
        QTRY_VERIFY(tab.shows("indicatorsPager"));
        // QQmlProperty resolves the dotted path "layer.enabled", which QObject::property() would
        // not. The search starts at the given chart because both charts have an item named
        // chartLines.
        const auto smoothed = [&tab](const QString &chart) {
            return QQmlProperty::read(findItem(tab.qml.find(chart), QStringLiteral("chartLines")),
                                      "layer.enabled")
                .toBool();
        };
        QVERIFY(smoothed("salesChart"));
        QVERIFY(!smoothed("moneyChart"));
        QQuickItem *pager = tab.qml.find("indicatorsPager");
        QMetaObject::invokeMethod(pager, "setCurrentIndex", Q_ARG(int, 1));
        QTRY_COMPARE(tab.text("pageTitle"), "PUL");
        QVERIFY(!smoothed("salesChart"));
        QVERIFY(smoothed("moneyChart"));
        QQuickItem *dot = tab.qml.find("currentDot");
        QVERIFY(dot);
        // The dots are siblings in page order, so the place of currentDot among its parent's
        // children is the page number.
        QCOMPARE(dot->parentItem()->childItems().indexOf(dot), 1);

        tab.qml.click(tab.qml.find("range_month"));
        QTRY_COMPARE(rangesAsked(t).size(), 2);
        QTRY_VERIFY(tab.shows("indicatorsPager"));
        // Looked up again instead of through pager, which was fetched before the reload.
        QCOMPARE(tab.qml.find("indicatorsPager")->property("currentIndex").toInt(), 1);
        QCOMPARE(tab.text("pageTitle"), "PUL");
        QVERIFY(tab.shows("moneyChart"));
        QVERIFY2(tab.qml.warnings.isEmpty(), tab.qml.why());
    }

    // "Hafta" then "Oy": the week's late answer never shows under "Oy".
    void latestRangeWins()
    {
        TestContext t;
        serve(t, sample());
        Tab tab(t);
        QTRY_VERIFY(tab.shows("indicatorsPager"));
        // Replaces the fixed reply by one that depends on the range. The week's answer is held for
        // 400 ms while the month's goes out at once, so the older request is answered last; the
        // sums 7 and 30 mark which answer is which.
        t.server.on("GET", "/api/indicators", [](const RecordedRequest &r) {
            const bool week = r.queryValue("range") == "week";
            FakeReply reply = FakeReply::json(QJsonObject{{"data", sample(week ? 7 : 30)}});
            reply.delayMs = week ? 400 : 0;
            return reply;
        });
        tab.state->setRange("week");
        tab.state->setRange("month");
        QTRY_COMPARE(t.server.handled("GET", "/api/indicators"), 3);
        QVERIFY(eventsDrained());
        QTRY_VERIFY(!tab.state->loading());
        QCOMPARE(tab.state->rangeKey(), "month");
        // Index 1 is the "Summa" stat, fed from salesSum.
        QCOMPARE(tab.state->salesStats().at(1).value, "30");
        QTRY_VERIFY(networkIdle(t));
    }

    // A failed read is said so with a retry, not drawn as zeros; no snack.
    void failedReadShowsError()
    {
        TestContext t;
        t.server.on("GET", "/api/indicators", FakeReply::json(500, QJsonObject{{"error", "x"}}));
        Tab tab(t);
        QTRY_VERIFY(tab.shows("stateRetry"));
        QVERIFY(!tab.shows("indicatorsPager"));
        QVERIFY(!tab.shows("salesChart"));
        QVERIFY(lastSnack(t->get<Snackbar>()).isEmpty());

        // The same path now succeeds with no figures, so the retry tells an empty answer from a
        // failed one.
        serve(t, QJsonObject{});
        tab.qml.click(tab.qml.find("stateRetry"));
        QTRY_VERIFY(tab.shows("indicatorsPager"));
        QCOMPARE(rangesAsked(t), (QStringList{"today", "today"}));
        // The server answered with nothing: that is empty, and says so.
        QVERIFY(tab.shows("chartEmpty"));
        QCOMPARE(values(tab.state->salesStats()), (QStringList{"Miqdor=0", "Summa=0 +0%^", "Foyda=0 +0%^"}));
        // noPoints sits on the third page, so the pager has to move to index 2 first.
        QMetaObject::invokeMethod(tab.qml.find("indicatorsPager"), "setCurrentIndex", Q_ARG(int, 2));
        QTRY_VERIFY(tab.shows("noPoints"));
        QVERIFY2(tab.qml.warnings.isEmpty(), tab.qml.why());
    }

    // Points in the server's order; a missing name is "—", missing money 0.
    void pointsPage()
    {
        TestContext t;
        serve(t, sample());
        Tab tab(t);
        QTRY_VERIFY(tab.shows("indicatorsPager"));
        // The rows hold finished texts: 150000 is grouped to "150,000", and the second point,
        // which carries only a revenue of 7, gets "—" for the name and "0" for the cash.
        const auto &points = tab.state->points();
        QCOMPARE(points.size(), 2);
        QCOMPARE(points.at(0), (IndicatorPointRow{"Chilonzor", "150,000", "2,000,000"}));
        QCOMPARE(points.at(1), (IndicatorPointRow{"—", "0", "7"}));
        QMetaObject::invokeMethod(tab.qml.find("indicatorsPager"), "setCurrentIndex", Q_ARG(int, 2));
        QTRY_COMPARE(tab.text("pageTitle"), "SAVDO NUQTALARI");
        QTRY_VERIFY(tab.shows("pointCard"));
        QVERIFY(!tab.shows("noPoints"));
    }

    // The chat badge shows the shared count only above 0.
    void chatBadge()
    {
        TestContext t;
        serve(t, sample());
        Tab tab(t);
        QVERIFY(!tab.shows("chatBadge"));
        // The count is set on the shared object and not through the screen, so the badge has to
        // follow its changes in both directions.
        t->get<ChatUnread>().setCount(5);
        QTRY_VERIFY(tab.shows("chatBadge"));
        QCOMPARE(tab.text("chatBadgeText"), "5");
        t->get<ChatUnread>().setCount(0);
        QTRY_VERIFY(!tab.shows("chatBadge"));
    }

    // Every button and link opens its page; the cash drill-down gets the
    // tab's period; nothing is read again on the way back.
    void opensPages_data()
    {
        // range and page bring the button into view, and button is the object name to click.
        // property names a route property to compare with value; when it is empty, no property is
        // compared.
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::newRow("bell") << "today" << 0 << "notificationsButton" << int(Routes::Notifications) << ""
                              << "";
        QTest::newRow("search") << "today" << 0 << "searchButton" << int(Routes::GlobalSearch) << ""
                                << "";
        QTest::newRow("chat") << "today" << 0 << "chatButton" << int(Routes::ChatHome) << ""
                              << "";
        QTest::newRow("assistant") << "today" << 0 << "assistantButton" << int(Routes::Assistant) << ""
                                   << "";
        QTest::newRow("sales") << "week" << 0 << "salesHistoryLink" << int(Routes::SalesHistory) << ""
                               << "";
        QTest::newRow("profit") << "week" << 0 << "profitLink" << int(Routes::Profit) << ""
                                << "";
        QTest::newRow("cash, month") << "month" << 1 << "cashDrillLink" << int(Routes::KassaDrill) << "range"
                                     << "Bu oy";
        QTest::newRow("cash, today") << "today" << 1 << "cashDrillLink" << int(Routes::KassaDrill) << "range"
                                     << "Bugun";
    }
    void opensPages()
    {
        QFETCH(QString, range);
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(int, route);
        QFETCH(QString, property);
        QFETCH(QString, value);
        TestContext t;
        serve(t, sample());
        t.server.on("GET", "/api/notifications", FakeReply::json(QJsonObject{{"items", QJsonArray{}}}));
        Tab tab(t);
        QTRY_VERIFY(tab.shows("indicatorsPager"));
        tab.state->setRange(range);
        QTRY_VERIFY(tab.shows("indicatorsPager"));
        QMetaObject::invokeMethod(tab.qml.find("indicatorsPager"), "setCurrentIndex", Q_ARG(int, page));
        // A click goes to where the button is at that moment, so wait until its page has swiped
        // into the window.
        QTRY_VERIFY(tab.inView(button));
        // Counted before the click, so a difference at the end comes from opening or closing the
        // page.
        const int asked = t.server.count("GET", "/api/indicators");
        tab.qml.click(tab.qml.find(button));
        QTRY_COMPARE(tab.nav.depth(), 2);
        const Navigator::Route opened = tab.nav.routes().last();
        QCOMPARE(opened.url, Routes::url(Routes::Route(route)));
        // The range travels as a DateRange inside a QVariant, so it is unpacked and compared by
        // its label, "Bu oy" for the month.
        if (property == "range")
            QCOMPARE(opened.properties.value(property).value<DateRange>().label, value);
        else if (!property.isEmpty())
            QCOMPARE(opened.properties.value(property).toString(), value);
        tab.nav.pop();
        QVERIFY(eventsDrained());
        QCOMPARE(t.server.count("GET", "/api/indicators"), asked);
    }

    // The avatar: the person icon without a picture; the profile is read
    // again once the account page closes.
    void avatarReloadsAfterAccount()
    {
        TestContext t;
        serve(t, sample());
        // The profile has a name but no picture, which is the case where the person icon is shown.
        t.server.on("GET", "/api/users/me",
                    FakeReply::json(QJsonObject{{"data", QJsonObject{{"name", "Ali"}}}}));
        Tab tab(t);
        QTRY_COMPARE(t.server.count("GET", "/api/users/me"), 1);
        QVERIFY(tab.shows("avatarPerson"));
        tab.qml.click(tab.qml.find("accountButton"));
        QTRY_COMPARE(tab.nav.depth(), 2);
        QCOMPARE(tab.nav.routes().last().url, Routes::url(Routes::Account));
        tab.nav.pop();
        QTRY_COMPARE(t.server.count("GET", "/api/users/me"), 2);
        QVERIFY(tab.shows("avatarPerson"));
    }

    // New values move the lines from where they were, in 150 ms of frames.
    // Today's hourly lines end at the hour under way (13:20 in Tashkent:
    // fourteen hours begun) instead of running on as zeros; other ranges
    // and other series draw every point.
    void todaysLinesEndAtTheHourUnderWay_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("drawn");
        // The cut needs both conditions, today and 24 points; 7 points today or 24 points in a
        // week give -1, which stands for no cut.
        QTest::newRow("today, by hours") << "today" << 24 << 14;
        QTest::newRow("today, other points") << "today" << 7 << -1;
        QTest::newRow("week") << "week" << 24 << -1;
    }
    void todaysLinesEndAtTheHourUnderWay()
    {
        QFETCH(QString, range);
        QFETCH(int, points);
        QFETCH(int, drawn);
        TestContext t;
        // 08:20 UTC is 13:20 at UTC+5, so hours 0 to 13 have begun: 14 points. The clock is set
        // before restart() so that the restarted application works with it.
        t.clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 17), QTime(8, 20), Qt::UTC));
        t.restart();
        QJsonArray series;
        // Values 100 to 113 for the hours begun, then the zeros that must not be drawn in today's
        // line.
        for (int i = 0; i < points; ++i)
            series.append(i < 14 ? 100 + i : 0);
        QJsonObject data = sample();
        data["sales"] = QJsonObject{{"current", series}, {"compare", series}};
        data["money"] = QJsonObject{{"net", series}};
        serve(t, data);
        Tab tab(t);
        QTRY_VERIFY(tab.shows("indicatorsPager"));
        if (range != "today") {
            tab.qml.click(tab.qml.find("range_" + range));
            QTRY_COMPARE(rangesAsked(t), (QStringList{"today", range}));
        }
        QTRY_COMPARE(tab.state->hoursSoFar(), drawn);
        for (const char *name : {"salesChart", "moneyChart"}) {
            QQuickItem *chart = tab.qml.find(name);
            QVERIFY(chart);
            auto *geometry = chart->findChild<ChartGeometry *>();
            QVERIFY(geometry);
            QTRY_COMPARE(geometry->drawnPoints(), drawn);
            QCOMPARE(geometry->layout().main.size(), drawn > 0 ? drawn : points);
            // x runs from 0 to 1 across all points, drawn or not. With 14 of 24 drawn, the last
            // lies at 13/23, about 0.57, and the rest of the width stays free; with no cut it
            // reaches 1.
            QCOMPARE(geometry->layout().main.last().x(), drawn > 0 ? double(drawn - 1) / (points - 1) : 1.0);
        }
        QVERIFY2(tab.qml.warnings.isEmpty(), tab.qml.why());
    }

    // Steps setProgress() by hand in place of an animation, so each stage of the move can be
    // compared exactly. With a height of 115, the top 15 stay free: the value 100 lies at y = 15
    // and 0 at y = 115, as y grows downward.
    void chartMovesToNewValues()
    {
        ChartGeometry g;
        QSignalSpy moved(&g, &ChartGeometry::moved);
        g.setValues({0, 100});
        QCOMPARE(moved.size(), 1);
        g.setProgress(1);
        QCOMPARE(g.mainLine(100, 115), (QList<QPointF>{{0, 115}, {100, 15}}));
        g.setValues({100, 0});
        // New values reset the progress to 0, and the line must still be the old one at that
        // point, or the chart would jump.
        QCOMPARE(g.progress(), 0.0);
        QCOMPARE(g.mainLine(100, 115), (QList<QPointF>{{0, 115}, {100, 15}}));
        // Halfway, the left point is between 115 and 15 and the right between 15 and 115, so both
        // are at 65.
        g.setProgress(0.5);
        QCOMPARE(g.mainLine(100, 115), (QList<QPointF>{{0, 65}, {100, 65}}));
        g.setProgress(1);
        QCOMPARE(g.mainLine(100, 115), (QList<QPointF>{{0, 15}, {100, 115}}));
        QCOMPARE(g.fillArea(100, 115).size(), 5);
        g.setValues({});
        QVERIFY(g.empty());
        QVERIFY(g.mainLine(100, 115).isEmpty());
    }
};

} // namespace test_indicators

using test_indicators::IndicatorsTest;
// The class is declared in a .cpp, so the moc output included below has to be compiled as part of
// this same source.
QTEST_MAIN(IndicatorsTest)
#include "test_indicators.moc"
