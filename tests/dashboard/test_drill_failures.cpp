/*
 * Runs one scenario over the cash and sales drill-down pages, with the page, its server path, a
 * sample row and the kind of read that fails taken from the data table. A page is loaded from a
 * line of QML, its state object is found through a property, and the reply for the path is
 * switched between a good one and a 500 to make a chosen read fail. A failed refresh ends the test
 * early with the old list still shown; the other cases go on to the error and its retry button.
 */
#include "core/date_range.h"
#include "core/snackbar.h"
#include "failed_read_view.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "test_context.h"
#include "ui/screen_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace test_drill_failures {
namespace {

// The amount matters: it makes the page draw a sum with "so'm", the text that must vanish on
// failure and return after the retry.
const QJsonObject kCashOp{{"type", "IN"}, {"amount", 100000}, {"date", "2025-03-05T09:07:09Z"}};
const QJsonObject kSale{
    {"id", "s1"}, {"number", 7}, {"total", 25000}, {"paid", 25000}, {"date", "2025-03-05T09:07:09Z"}};

} // namespace

// The cash and sales drill-downs on a failed read: the first one, or one for
// a newly picked period or seller, shows the error alone (no totals, no
// count, no "nothing found"); a failed refresh keeps the list and says so.
class DrillFailuresTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedRead_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("rowItem");
        QTest::addColumn<QString>("then"); // "" (the first read fails), "period", "seller" or "refresh"
        QTest::addColumn<QStringList>("never");
        const QString kassa = "KassaDrillScreen { range: DateRanges.today() }";
        const QString sales = "SalesDrillScreen { screenTitle: \"Savdolar\"; range: DateRanges.today() }";
        // Texts that must not be on screen beside the error. The currency alone catches any total,
        // even one drawn as zero.
        const QStringList kassaNever{"so'm", "Kassa harakati topilmadi"};
        const QStringList salesNever{"so'm", "ta savdo", "Savdo topilmadi"};
        QTest::newRow("cash, first read")
            << kassa << "/api/retail-cash" << kCashOp << "cashOpRow" << "" << kassaNever;
        QTest::newRow("cash, newly picked period")
            << kassa << "/api/retail-cash" << kCashOp << "cashOpRow" << "period" << kassaNever;
        QTest::newRow("cash, refresh")
            << kassa << "/api/retail-cash" << kCashOp << "cashOpRow" << "refresh" << kassaNever;
        QTest::newRow("sales, first read")
            << sales << "/api/retail-sales" << kSale << "drillSale0" << "" << salesNever;
        QTest::newRow("sales, newly picked period")
            << sales << "/api/retail-sales" << kSale << "drillSale0" << "period" << salesNever;
        // The only case without a cash twin: the seller is picked on the sales page.
        QTest::newRow("sales, another seller")
            << sales << "/api/retail-sales" << kSale << "drillSale0" << "seller" << salesNever;
        QTest::newRow("sales, refresh")
            << sales << "/api/retail-sales" << kSale << "drillSale0" << "refresh" << salesNever;
    }
    void failedRead()
    {
        QFETCH(QString, page);
        QFETCH(QString, path);
        QFETCH(QJsonObject, row);
        QFETCH(QString, rowItem);
        QFETCH(QString, then);
        QFETCH(QStringList, never);
        TestContext t;
        t.server.on("GET", "/api/users", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        const FakeReply answered = FakeReply::json(QJsonObject{{"data", QJsonArray{row}}});
        const FakeReply failure = FakeReply::json(500, QJsonObject{});
        // With an empty "then" the very first read fails; otherwise the page must first fill, so
        // that there is something to lose.
        t.server.on("GET", path, then.isEmpty() ? failure : answered);
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *root = qml.load(("import Dorvexa.Core\nimport Dorvexa.Dashboard\n" + page).toUtf8());
        QVERIFY2(root, qml.why());
        // The value is null if the property is missing or holds another type, and the check below
        // stops the test before it is used.
        auto *state = root->property("screenState").value<ScreenState *>();
        QVERIFY(state);
        QTRY_VERIFY(!state->loading());

        if (!then.isEmpty()) {
            QTRY_VERIFY(findItem(&qml.window, rowItem));
            // Taken while the page is full and before the reply is switched, as the picture a
            // failed refresh must leave unchanged.
            const QStringList before = visibleTexts(root);
            t.server.on("GET", path, failure);
            // The state is not loading at this point, so waiting for that alone could pass before
            // the new read starts. If one read was made so far, the wait below is for the second.
            const int asked = t.server.count("GET", path);
            // The pointer has the base type, so the page's own methods are called by name. A wrong
            // name or argument type makes invokeMethod return false and fails the test here.
            if (then == u"period")
                QVERIFY(QMetaObject::invokeMethod(state, "setRange",
                                                  Q_ARG(DateRange, DateRange::yesterday(t->clock().now()))));
            else if (then == u"seller")
                QVERIFY(QMetaObject::invokeMethod(state, "setSeller", Q_ARG(QString, "all")));
            else
                QVERIFY(QMetaObject::invokeMethod(state, "reload"));
            QTRY_COMPARE(t.server.count("GET", path), asked + 1);
            QTRY_VERIFY(!state->loading());
            // The retry part below does not apply: the list stays, no error replaces it, and only
            // the snack tells of the failure.
            if (then == u"refresh") {
                QTRY_COMPARE(lastSnack(t->get<Snackbar>()), ScreenState::kRefreshFailedText);
                QVERIFY(findItem(&qml.window, rowItem));
                QVERIFY(!findItem(&qml.window, "stateError"));
                QCOMPARE(visibleTexts(root), before);
                QVERIFY2(qml.warnings.isEmpty(), qml.why());
                return;
            }
        }
        QString why;
        // Reached by a failed first read and by a new period or seller; in the latter two the rows
        // already drawn belong to the old choice and must go.
        QVERIFY2(showsFailedRead(&qml.window, never, &why), qPrintable(why));
        QVERIFY(!findItem(&qml.window, rowItem));

        // "Qayta urinish" reads again and fills the page.
        t.server.on("GET", path, answered);
        qml.click(findItem(&qml.window, "stateRetry"));
        QTRY_VERIFY(findItem(&qml.window, rowItem));
        QVERIFY(!findItem(&qml.window, "stateError"));
        // Shows that the sum is normally drawn, so its absence during the error meant something.
        QVERIFY(visibleTexts(root).join('|').contains("so'm"));
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_drill_failures

using test_drill_failures::DrillFailuresTest;
QTEST_MAIN(DrillFailuresTest)
#include "test_drill_failures.moc"
