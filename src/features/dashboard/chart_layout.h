#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

// Where the indicators' line chart puts its lines, grid and labels. Pure
// arithmetic, so the chart item only draws: points are fractions of the
// plot (x 0 at the left, y 0 at the bottom), the item scales them.
struct ChartLayout
{
    // The headroom above the highest value, and below the lowest when asked.
    static constexpr double kHeadroom = 1.15;
    // About this many grid intervals fit the height.
    static constexpr int kGridSteps = 5;
    // At most about this many bottom labels.
    static constexpr int kBottomLabels = 6;

    struct Tick
    {
        double value = 0;
        double y = 0; // fraction of the height, from the bottom
        QString text;
        bool operator==(const Tick &) const = default;
    };
    struct BottomLabel
    {
        int index = 0;
        double x = 0; // fraction of the width
        QString text;
        bool operator==(const BottomLabel &) const = default;
    };

    bool empty = true; // no main series: only "Ma'lumot yo'q"
    double minY = 0;
    double maxY = 1;
    QList<Tick> ticks;
    QList<BottomLabel> bottomLabels;
    QList<QPointF> main;
    QList<QPointF> compare; // only the points within the main series' width

    // `drawn`: how many of the main series' first points the line reaches
    // (the axis still spans them all); -1 for every point.
    static ChartLayout of(const QList<double> &main, const QList<double> &compare, bool negativeHeadroom,
                          const QStringList &labels, int drawn = -1);

    // The bounds of the vertical axis over both series.
    static std::pair<double, double> yRange(const QList<double> &main, const QList<double> &compare,
                                            bool negativeHeadroom);
    // Points 0, k, 2k... and the last, k = ceil(n / kBottomLabels).
    static QList<int> labelledIndices(int n);
    // The grid values: multiples of a round step within [min, max].
    static QList<double> tickValues(double min, double max);
    // "999", "3k", "1.0M", "10M": halves go away from zero.
    static QString shortM(double x);
};
