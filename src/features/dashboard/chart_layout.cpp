/*
 * Computes the chart's axis, grid, labels and points as fractions of the plot. ChartLayout::of
 * first fixes the vertical bounds with yRange, because ticks and both lines are placed against the
 * same bounds. The length of the main series sets the horizontal scale for the labels and for the
 * compare series too.
 */
#include "features/dashboard/chart_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// "-0" never shows: a value that rounds to nothing is plain 0.
QString whole(double rounded)
{
    return rounded == 0 ? QStringLiteral("0") : QString::number(rounded, 'f', 0);
}

// Equal bounds give 0 instead of a division by zero.
double fractionOf(double value, double min, double max)
{
    return max > min ? (value - min) / (max - min) : 0;
}

// n is the main series' length, not that of values. With n = 7, a compare series of 3 values ends
// at x = 2/6, and one of 10 values is cut to 7 points.
QList<QPointF> pointsOf(const QList<double> &values, int n, double min, double max)
{
    QList<QPointF> points;
    const int count = std::min(int(values.size()), n);
    points.reserve(count);
    for (int i = 0; i < count; ++i)
        points << QPointF(n > 1 ? double(i) / (n - 1) : 0, fractionOf(values.at(i), min, max));
    return points;
}

} // namespace

std::pair<double, double> ChartLayout::yRange(const QList<double> &main, const QList<double> &compare,
                                              bool negativeHeadroom)
{
    // Starting both at 0 keeps the zero line within the axis. The values 100 and -20 give -20 to
    // 115, or -23 to 115 with negative headroom.
    double max = 0;
    double min = 0;
    for (const QList<double> *series : {&main, &compare})
        for (const double v : *series) {
            if (!std::isfinite(v))
                continue;
            max = std::max(max, v);
            min = std::min(min, v);
        }
    // Without this, a series of zeros would have an axis of no height.
    if (max == 0 && min == 0)
        max = 1;
    double top = max * kHeadroom;
    double bottom = negativeHeadroom ? min * kHeadroom : min;
    // Values near the end of the double range keep their own bounds.
    if (!std::isfinite(top))
        top = max;
    if (!std::isfinite(bottom))
        bottom = min;
    return {bottom, top};
}

QList<int> ChartLayout::labelledIndices(int n)
{
    QList<int> out;
    if (n <= 0)
        return out;
    // Rounded up: n = 14 gives k = 3, so 0, 3, 6, 9 and 12 are labelled, and 13 is added below as
    // the last.
    const int k = (n + kBottomLabels - 1) / kBottomLabels;
    for (int i = 0; i < n; i += k)
        out << i;
    if (out.last() != n - 1)
        out << n - 1;
    return out;
}

QList<double> ChartLayout::tickValues(double min, double max)
{
    const double range = max - min;
    // Written as a negation so that a NaN range is turned away as well.
    if (!(range > 0) || !std::isfinite(range))
        return {};
    const double raw = range / kGridSteps;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // Used when raw exceeds 5 magnitudes, as 60 does: the step is then 100. For -20 to 115, raw is
    // 27, the magnitude 10 and the step 50, giving ticks 0, 50 and 100.
    double step = 10 * magnitude;
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (m * magnitude >= raw) {
            step = m * magnitude;
            break;
        }
    // The labels show whole numbers: finer steps would repeat them.
    step = std::max(step, 1.0);
    QList<double> out;
    // The size check ends the loop after at most 21 values, even where adding step no longer
    // changes v.
    for (double v = std::ceil(min / step) * step; v <= max && out.size() <= 4 * kGridSteps; v += step)
        out << (v == 0 ? 0.0 : v); // no -0
    return out;
}

QString ChartLayout::shortM(double x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    const double a = std::abs(x);
    if (a >= 1e7)
        return whole(std::round(x / 1e6)) + u'M';
    if (a >= 1e6) {
        // Tenths counted whole, so 2.45M rounds as 24.5 tenths and not as 2.4499...
        const qint64 tenths = qint64(std::round(a / 1e5));
        const QString digits = QString::number(tenths / 10) + u'.' + QString::number(tenths % 10);
        return (x < 0 ? QStringLiteral("-") : QString()) + digits + u'M';
    }
    if (a >= 1e3)
        return whole(std::round(x / 1e3)) + u'k';
    return whole(std::round(x));
}

ChartLayout ChartLayout::of(const QList<double> &main, const QList<double> &compare, bool negativeHeadroom,
                            const QStringList &labels, int drawn)
{
    ChartLayout out;
    const int n = int(main.size());
    out.empty = n == 0;
    if (out.empty)
        return out;
    std::tie(out.minY, out.maxY) = yRange(main, compare, negativeHeadroom);
    for (const double v : tickValues(out.minY, out.maxY))
        out.ticks << Tick{v, fractionOf(v, out.minY, out.maxY), shortM(v)};
    for (const int i : labelledIndices(n))
        out.bottomLabels << BottomLabel{i, n > 1 ? double(i) / (n - 1) : 0,
                                        i < labels.size() ? labels.at(i) : QString()};
    out.main = pointsOf(main, n, out.minY, out.maxY);
    // Cut only after the points are placed, so x and the axis still follow the full series; 0 or
    // less leaves the line whole.
    if (drawn >= 1 && drawn < n)
        out.main.resize(drawn);
    out.compare = pointsOf(compare, n, out.minY, out.maxY);
    return out;
}
