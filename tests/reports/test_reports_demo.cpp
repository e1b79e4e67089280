/*
 * Loads reports through the app's own endpoint wrapper against a demo back office and checks the
 * tables that come back, then opens the report screens in QML and waits for their content. Each
 * test function builds a fresh DemoFixture and signs in as the owner before asking for anything,
 * so the tests share no state. The _data functions fill the rows that the function of the same
 * name then runs through once per row.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/report_endpoints.h"
#include "qml_harness.h"

#include <QtTest>
#include <algorithm>

namespace {

// Gives the first match, or -1. The index also addresses the cells of a row and of the totals,
// which follow the order of the columns.
int columnOf(const ReportTable &t, const QString &key)
{
    for (int i = 0; i < t.columns.size(); ++i)
        if (t.columns.at(i).key == key)
            return i;
    return -1;
}

bool hasFormat(const ReportTable &t, const QString &format)
{
    return std::any_of(t.columns.begin(), t.columns.end(),
                       [&format](const ReportColumn &c) { return c.format == format; });
}

// Waits for the load, so callers read the table at once. Both dates become the start of their day
// in local time, even the last one; a date left out is passed on as empty. The result is empty for
// a key the back office does not know.
std::optional<ReportTable> report(DemoFixture &d, const QString &key, std::optional<QDate> from = {},
                                  std::optional<QDate> to = {})
{
    std::optional<QDateTime> f;
    std::optional<QDateTime> l;
    if (from)
        f = from->startOfDay();
    if (to)
        l = to->startOfDay();
    return await(ReportEndpoints::of(*d.app).loadReport(key, f, l));
}

} // namespace

// Every report of the catalogue against the demo back office, and the
// catalogue and a report table over it (pictures in both looks when
// DORVEXA_SCREENSHOTS names a folder).
class ReportsDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyReport_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("rows"); // the demo has something to show
        for (const char *key : {"top-products", "product-profit", "by-seller", "by-customer", "by-category",
                                "avg-check", "abc", "abc-customers", "returns-analysis", "reorder",
                                "dead-stock", "valuation", "expiry", "receivables", "cash", "loyalty"})
            QTest::newRow(key) << QString(key) << true;
        // Here an empty table is the expected result: the comparison goes both ways, so this row
        // also fails if the demo starts to return reservations.
        QTest::newRow("reservations") << "reservations" << false;
    }
    void everyReport()
    {
        QFETCH(QString, key);
        QFETCH(bool, rows);
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        // The date at UTC+5, whatever zone the machine is in: 20:30 UTC on the 9th is already the
        // 10th.
        const QDate today = QDateTime::currentDateTimeUtc().addSecs(5 * 3600).date();
        const std::optional<ReportTable> t = report(d, key, today.addDays(-40), today);
        QVERIFY(t);
        QVERIFY(!t->columns.isEmpty());
        QCOMPARE(!t->rows.isEmpty(), rows);
        for (const ReportColumn &c : t->columns) {
            QVERIFY(!c.key.isEmpty());
            QVERIFY(!c.label.isEmpty());
        }
    }

    // The columns the table colours and formats, "from" and "to" as whole
    // days, snapshots the same for any period, and unknown keys refused.
    void shapesAndPeriods()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        const QDate today = QDateTime::currentDateTimeUtc().addSecs(5 * 3600).date();
        const QDate from = today.addDays(-40);

        const std::optional<ReportTable> abc = report(d, "abc", from, today);
        QVERIFY(abc);
        const int cls = columnOf(*abc, "class");
        QVERIFY(cls >= 0);
        // A set drops repeats, so the comparison asks for each letter at least once and no other
        // text.
        QSet<QString> classes;
        for (const auto &row : abc->rows)
            classes.insert(row.at(cls).text);
        QCOMPARE(classes, (QSet<QString>{"A", "B", "C"}));
        QVERIFY(hasFormat(*abc, "percent"));
        const std::optional<ReportTable> expiry = report(d, "expiry");
        QVERIFY(expiry && hasFormat(*expiry, "date"));

        // One day per row: a single day's period holds that day only.
        const std::optional<ReportTable> month = report(d, "avg-check", from, today);
        // More than ten rows put the middle one well away from both ends of the list: of 11 rows
        // it is index 5.
        QVERIFY(month && month->rows.size() > 10);
        const int count = columnOf(*month, "count");
        const auto dayRow = month->rows.at(month->rows.size() / 2);
        // The cell holds a moment, not a plain date, so it is shifted like today above. Midnight
        // at UTC+5 reads as 19:00 UTC on the day before, and without the shift the wrong day would
        // be asked for.
        const QDate day = QDateTime::fromString(dayRow.at(columnOf(*month, "day")).text, Qt::ISODate)
                              .toUTC()
                              .addSecs(5 * 3600)
                              .date();
        // Both ends are the same moment here, so a row comes back only if the last day counts in
        // full.
        const std::optional<ReportTable> one = report(d, "avg-check", day, day);
        QVERIFY(one);
        QCOMPARE(one->rows.size(), 1);
        QCOMPARE(one->rows.first().at(count).number, dayRow.at(count).number);
        // With a single row the total has to equal that row.
        QCOMPARE(one->totals->at(count).number, dayRow.at(count).number);

        const std::optional<ReportTable> anyTime = report(d, "valuation");
        QVERIFY(anyTime && !anyTime->rows.isEmpty());
        QCOMPARE(report(d, "valuation", day, day), anyTime);

        QVERIFY(!report(d, "no-such-report"));
        // The loader only gives an empty result; the status tells the refusals apart: 404 for an
        // unknown key, 400 for a known key with an unreadable date.
        QCOMPARE(await(d.api->get("/api/reports/no-such-report")).status, 404);
        QCOMPARE(await(d.api->get("/api/reports/abc", {{"from", "x"}})).status, 400);
    }

    void screens_data()
    {
        // The page is QML source, and the second column names the item whose visibility counts as
        // the screen having loaded.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("catalogue") << "ReportsScreen { anchors.fill: parent }"
                                   << "reportTile1";
        QTest::newRow("abc")
            << "ReportViewScreen { anchors.fill: parent; screenTitle: \"ABC tahlil (mahsulot)\";"
               " reportKey: \"abc\" }"
            << "reportContent";
        QTest::newRow("valuation")
            << "ReportViewScreen { anchors.fill: parent; screenTitle: \"Ombor qiymati\";"
               " reportKey: \"valuation\"; noRange: true }"
            << "reportContent";
    }
    void screens()
    {
        QFETCH(QString, page);
        QFETCH(QString, shown);
        // Declared before the harness, so the QML engine is destroyed first, while the app
        // attached to it still exists.
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        QmlHarness qml;
        d.app->attach(&qml.engine);
        QVERIFY2(qml.load(("import Dorvexa.Reports\n" + page).toUtf8()), qml.why());
        // The item may not exist yet, so each try looks it up again before asking whether it is
        // visible.
        QTRY_VERIFY_WITH_TIMEOUT(qml.find(shown) && qml.find(shown)->isVisible(), DemoFixture::kWaitMs);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        if (screenshotFolder().isEmpty())
            return;
        screenshotsInBothThemes(qml, "import Dorvexa.Reports", page,
                                "reports-" + QString(QTest::currentDataTag()), [&shown](QQuickWindow *w) {
                                    // The same wait for the window handed in, searched from its
                                    // own content item instead of through the harness.
                                    QTRY_VERIFY_WITH_TIMEOUT(
                                        findItem(w->contentItem(), shown) &&
                                            findItem(w->contentItem(), shown)->isVisible(),
                                        DemoFixture::kWaitMs);
                                });
        // Checked again, since taking the pictures can add warnings of its own.
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

QTEST_MAIN(ReportsDemoTest)
#include "test_reports_demo.moc"
