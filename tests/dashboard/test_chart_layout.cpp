/*
 * Checks the arithmetic behind the dashboard charts without drawing anything. ChartLayout::of
 * turns a main series, a comparison series and label texts into points, grid lines and bottom
 * labels, with plot positions as fractions from 0 to 1. The helpers for short numbers, axis range,
 * labelled positions and grid values are tested alone with tables of cases, and the later tests
 * check how a whole layout fits together.
 */
#include "features/dashboard/chart_layout.h"

#include <QtTest>

namespace test_chart_layout {
using Series = QList<double>;
using Indices = QList<int>;

class ChartLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The unit and the number of decimals are chosen from the unrounded value: 999999 stays in
    // thousands and reads "1000k", and 9960000 keeps its decimal as "10.0M", while 10000000 reads
    // "10M". Halves round away from zero, so -1500 gives "-2k", and a value that rounds to zero
    // loses its minus.
    void shortM_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("999") << 999.0 << "999";
        QTest::newRow("1000") << 1000.0 << "1k";
        QTest::newRow("2500 half up") << 2500.0 << "3k";
        QTest::newRow("950000") << 950000.0 << "950k";
        QTest::newRow("999999") << 999999.0 << "1000k";
        QTest::newRow("1000000") << 1000000.0 << "1.0M";
        QTest::newRow("2450000 half up") << 2450000.0 << "2.5M";
        QTest::newRow("9960000") << 9960000.0 << "10.0M";
        QTest::newRow("10000000") << 10000000.0 << "10M";
        QTest::newRow("25000000") << 25000000.0 << "25M";
        QTest::newRow("-1500 half away") << -1500.0 << "-2k";
        QTest::newRow("-2500000") << -2500000.0 << "-2.5M";
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("0.5") << 0.5 << "1";
        QTest::newRow("-0.3 no minus") << -0.3 << "0";
        QTest::newRow("120.4") << 120.4 << "120";
    }
    void shortM()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(ChartLayout::shortM(x), text);
    }

    // The top is the largest value times 1.15, so 500 gives 575. The bottom gets the same stretch
    // only with negativeHeadroom: -2000000 becomes -2300000, but -100 stays -100 without it. Zero
    // is always within the range, and an all-zero series counts as having a top of 1, giving 1.15,
    // so the axis keeps some height.
    void yRange_data()
    {
        QTest::addColumn<Series>("main");
        QTest::addColumn<Series>("compare");
        QTest::addColumn<bool>("negativeHeadroom");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("money with headroom")
            << Series{-2000000, 0, 1000000} << Series{} << true << -2300000.0 << 1150000.0;
        QTest::newRow("sales without") << Series{-100, 500} << Series{} << false << -100.0 << 575.0;
        QTest::newRow("all zeros") << Series{0, 0, 0} << Series{} << false << 0.0 << 1.15;
        QTest::newRow("all zeros, headroom") << Series{0} << Series{} << true << 0.0 << 1.15;
        QTest::newRow("positive only starts at 0") << Series{200, 300} << Series{} << true << 0.0 << 345.0;
        QTest::newRow("compare counts too") << Series{100} << Series{400, -50} << false << -50.0 << 460.0;
        QTest::newRow("negative only ends at 0") << Series{-10, -20} << Series{} << true << -23.0 << 0.0;
    }
    void yRange()
    {
        QFETCH(Series, main);
        QFETCH(Series, compare);
        QFETCH(bool, negativeHeadroom);
        QFETCH(double, min);
        QFETCH(double, max);
        const auto [bottom, top] = ChartLayout::yRange(main, compare, negativeHeadroom);
        // QCOMPARE gives doubles a small relative tolerance, which absorbs the rounding of the
        // 1.15 factor; an expected 0 must be met exactly.
        QCOMPARE(bottom, min);
        QCOMPARE(top, max);
    }

    // The expected steps fit n / 6 rounded up: 13 gives 3, 7 and 8 give 2, and 31 gives 6. The
    // last position is added when the step misses it, as 7 is for n = 8.
    void bottomLabels_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<Indices>("indices");
        QTest::newRow("13: every 3rd") << 13 << Indices{0, 3, 6, 9, 12};
        QTest::newRow("7: every 2nd") << 7 << Indices{0, 2, 4, 6};
        QTest::newRow("8: the last too") << 8 << Indices{0, 2, 4, 6, 7};
        QTest::newRow("6: all") << 6 << Indices{0, 1, 2, 3, 4, 5};
        QTest::newRow("31 days") << 31 << Indices{0, 6, 12, 18, 24, 30};
        QTest::newRow("1") << 1 << Indices{0};
        QTest::newRow("0") << 0 << Indices{};
    }
    void bottomLabels()
    {
        QFETCH(int, n);
        QFETCH(Indices, indices);
        QCOMPARE(ChartLayout::labelledIndices(n), indices);
    }

    // Labels come from the list by position; past its end they are blank.
    void labelTextsByPosition()
    {
        // Seven points are labelled at 0, 2, 4 and 6, but only three texts are passed. Positions 0
        // and 2 find "Du" and "Cho"; 4 and 6 lie past the end.
        const ChartLayout layout =
            ChartLayout::of(Series(7, 1.0), {}, false, QStringList{"Du", "Se", "Cho", "Pa", "Ju"}.mid(0, 3));
        QStringList texts;
        for (const auto &label : layout.bottomLabels)
            texts << label.text;
        QCOMPARE(texts, (QStringList{"Du", "Cho", "", ""}));
        // The last label sits at the right edge, 6 / 6 = 1.
        QCOMPARE(layout.bottomLabels.last().x, 1.0);
    }

    // The grid sits on round values inside the axis, labelled short.
    void ticks_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<Series>("values");
        // Ticks are multiples of a round step that fall inside the range. With a step of 1000000,
        // -3000000 and 2000000 fall outside; with 200, the grid from -100 to 575 is 0, 200 and
        // 400.
        QTest::newRow("money") << -2300000.0 << 1150000.0 << Series{-2000000, -1000000, 0, 1000000};
        QTest::newRow("sales") << -100.0 << 575.0 << Series{0, 200, 400};
        // The range is only 1.15 high, yet the step does not go below 1.
        QTest::newRow("zeros: whole steps only") << 0.0 << 1.15 << Series{0, 1};
        QTest::newRow("empty range") << 0.0 << 0.0 << Series{};
    }
    void ticks()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(Series, values);
        QCOMPARE(ChartLayout::tickValues(min, max), values);
    }

    // An empty main series draws nothing, whatever the comparison holds.
    void emptyMainSeries()
    {
        // The comparison and the labels are filled on purpose, to show that the main series alone
        // decides.
        const ChartLayout layout = ChartLayout::of({}, {5, 6}, false, {"a"});
        QVERIFY(layout.empty);
        QVERIFY(layout.main.isEmpty());
        QVERIFY(layout.compare.isEmpty());
        QVERIFY(layout.ticks.isEmpty());
        QVERIFY(layout.bottomLabels.isEmpty());
    }

    // The line stops at the points drawn, over an axis that still spans
    // the whole series; a count outside the series draws every point.
    void drawnPart_data()
    {
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("points");
        QTest::newRow("all") << -1 << 4;
        QTest::newRow("first two") << 2 << 2;
        QTest::newRow("only the first") << 1 << 1;
        QTest::newRow("none asked") << 0 << 4;
        QTest::newRow("beyond the series") << 9 << 4;
    }
    void drawnPart()
    {
        QFETCH(int, drawn);
        QFETCH(int, points);
        // The full layout is the yardstick. With two points drawn the axis still covers all four
        // values, so the two keep the exact places they have in the full line.
        const ChartLayout whole = ChartLayout::of({10, 20, 0, 0}, {5, 5, 5, 5}, false, {"a", "b", "c", "d"});
        const ChartLayout part =
            ChartLayout::of({10, 20, 0, 0}, {5, 5, 5, 5}, false, {"a", "b", "c", "d"}, drawn);
        QCOMPARE(part.main, whole.main.mid(0, points));
        // The cut concerns the main line alone; comparison, labels and ticks stay complete.
        QCOMPARE(part.compare, whole.compare);
        QCOMPARE(part.bottomLabels, whole.bottomLabels);
        QCOMPARE(part.ticks, whole.ticks);
    }

    // Points span the plot: x by position, y between the axis bounds; the
    // comparison is cut at the main series' width.
    void pointsSpanThePlot()
    {
        const ChartLayout layout = ChartLayout::of({0, 115, 23}, {46, 46, 46, 46}, false, {});
        QCOMPARE(layout.minY, 0.0);
        // 115 * 1.15 = 132.25, so the highest point ends at 115 / 132.25, about 0.87, and not at
        // the top edge.
        QCOMPARE(layout.maxY, 132.25);
        QCOMPARE(layout.main.size(), 3);
        QCOMPARE(layout.main.at(0), QPointF(0, 0));
        QCOMPARE(layout.main.at(1).x(), 0.5);
        QCOMPARE(layout.main.at(1).y(), 115 / 132.25);
        QCOMPARE(layout.main.at(2).x(), 1.0);
        // The comparison has four values but the main series only three, so the fourth is dropped.
        QCOMPARE(layout.compare.size(), 3);
        for (const auto &tick : layout.ticks)
            QVERIFY(tick.y >= 0 && tick.y <= 1);
    }
};

} // namespace test_chart_layout

using test_chart_layout::ChartLayoutTest;
// Layout is plain calculation, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(ChartLayoutTest)
#include "test_chart_layout.moc"
