/*
 * Checks the date ranges behind the presets and the custom picker, all in local time. A range
 * starts at midnight of its first day and ends at the midnight after its last, so the end itself
 * is outside it. The C++ presets are given "now" as an argument, which lets the tables fix the
 * date; the QML ones read it from the clock of the container attached to their engine, which the
 * last test replaces.
 */
#include "core/date_range.h"
#include "test_context.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

namespace {

// A QDateTime made without a zone is local time, so the expected values follow the zone of the
// machine just as the ranges do. Leaving out the time gives midnight.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

} // namespace

class DateRangeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presetsFollowTheLocalCalendar_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("label");
        // 15 April 2024 is a Monday; no clock change falls in these weeks.
        const QDateTime monday = local(2024, 4, 15, 9, 30);
        // The last minute of a week that starts on Monday: Sunday the 21st less six days is the
        // 15th.
        const QDateTime sunday = local(2024, 4, 21, 23, 59);
        // Midnight exactly belongs to the day it opens, so "today" is 1 May and not 30 April.
        const QDateTime first = local(2024, 5, 1, 0, 0);
        // A week or month still running ends after today, not at its calendar end: on Monday the
        // 15th it covers the 15th alone and ends on the 16th.
        QTest::newRow("monday: week starts today")
            << monday << "thisWeek" << local(2024, 4, 15) << local(2024, 4, 16) << "Bu hafta";
        QTest::newRow("sunday: week starts six days back")
            << sunday << "thisWeek" << local(2024, 4, 15) << local(2024, 4, 22) << "Bu hafta";
        QTest::newRow("sunday: today")
            << sunday << "today" << local(2024, 4, 21) << local(2024, 4, 22) << "Bugun";
        QTest::newRow("sunday: month")
            << sunday << "thisMonth" << local(2024, 4, 1) << local(2024, 4, 22) << "Bu oy";
        QTest::newRow("1st: month is today")
            << first << "thisMonth" << local(2024, 5, 1) << local(2024, 5, 2) << "Bu oy";
        QTest::newRow("1st: today") << first << "today" << local(2024, 5, 1) << local(2024, 5, 2) << "Bugun";
        QTest::newRow("1st: yesterday is last month")
            << first << "yesterday" << local(2024, 4, 30) << local(2024, 5, 1) << "Kecha";
        QTest::newRow("1 March of a leap year: yesterday")
            << local(2024, 3, 1, 12) << "yesterday" << local(2024, 2, 29) << local(2024, 3, 1) << "Kecha";
        // Holds only where local time is more than two hours behind UTC: at UTC-4, 02:00 on the
        // 16th is 22:00 on the 15th. The test has to run in such a zone.
        QTest::newRow("now given in UTC reads locally")
            << QDateTime(QDate(2024, 4, 16), QTime(2, 0), Qt::UTC) << "today" << local(2024, 4, 15)
            << local(2024, 4, 16) << "Bugun";
    }
    void presetsFollowTheLocalCalendar()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, preset);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, label);
        // Any other name falls through to thisMonth, so a misspelt preset in the table would be
        // tested as a month.
        const DateRange r = preset == "yesterday"  ? DateRange::yesterday(now)
                            : preset == "today"    ? DateRange::today(now)
                            : preset == "thisWeek" ? DateRange::thisWeek(now)
                                                   : DateRange::thisMonth(now);
        QCOMPARE(r.start, start);
        QCOMPARE(r.end, end);
        QCOMPARE(r.label, label);
    }

    void customRangesCoverWholeDays_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("label");
        QTest::newRow("3 to 7 March") << QDate(2024, 3, 3) << QDate(2024, 3, 7) << local(2024, 3, 8)
                                      << QString::fromUtf8("03.03 — 07.03");
        QTest::newRow("one day") << QDate(2024, 4, 5) << QDate(2024, 4, 5) << local(2024, 4, 6)
                                 << QString::fromUtf8("05.04 — 05.04");
        // The label shows day and month only; the years are kept in the dates themselves.
        QTest::newRow("across the year") << QDate(2023, 12, 30) << QDate(2024, 1, 2) << local(2024, 1, 3)
                                         << QString::fromUtf8("30.12 — 02.01");
    }
    void customRangesCoverWholeDays()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QDateTime, end);
        QFETCH(QString, label);
        const DateRange r = DateRange::custom(first, last);
        QCOMPARE(r.start, QDateTime(first, QTime(0, 0)));
        QCOMPARE(r.end, end);
        QCOMPARE(r.label, label);
        // Reopening the picker over it shows exactly the chosen days.
        QCOMPARE(r.start.date(), first);
        // lastDay() takes back the day that the end adds: an end of 8 March 00:00 gives 7 March.
        QCOMPARE(r.lastDay().date(), last);
    }

    void sameChoiceIsTheLabel()
    {
        const QDateTime now = local(2024, 5, 1, 10);
        // Three days apart the dates differ, yet both are "Bugun", so the choice is the same. On 1
        // May "today" and "this month" cover the same day under different labels, and are not.
        QVERIFY(DateRange::today(now).sameChoice(DateRange::today(now.addDays(3))));
        // Same dates, different choices.
        QVERIFY(!DateRange::today(now).sameChoice(DateRange::thisMonth(now)));
    }

    // QML's presets read "now" from the clock of the engine's container.
    void qmlPresetsUseTheEnginesClock()
    {
        TestContext t;
        // Set before restart(), so that the container attached to the engine below runs on the
        // fixed clock.
        t.clock = std::make_shared<FixedClock>(local(2024, 4, 21, 12));
        t.restart();
        TestContext other; // the fallback now: the engine must not take its clock
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        t->attach(&engine);
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml\nimport Dorvexa.Core\n"
            "QtObject { property string day: Qt.formatDate(DateRanges.today().start, \"yyyy-MM-dd\") }",
            QUrl());
        // Declared after the engine and therefore destroyed before it. create() gives null when
        // the QML does not load, and the next check then prints why.
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        QCOMPARE(made->property("day").toString(), QStringLiteral("2024-04-21"));
    }
};

// A QtObject needs no window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(DateRangeTest)
#include "test_date_range.moc"
