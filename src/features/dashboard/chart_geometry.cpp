/*
 * Turns each change of the chart's inputs into a movement from the lines on screen to the new
 * ones. The input setters end in relayout, which keeps the drawn position as the starting point,
 * asks ChartLayout for the new fractions and sets progress back to 0. The view then drives
 * setProgress towards 1, and mainLine, compareLine and fillArea blend start and target for the
 * current progress before scaling to pixels.
 */
#include "features/dashboard/chart_geometry.h"

#include <QVariantMap>
#include <algorithm>

void ChartGeometry::setValues(const QList<double> &values)
{
    if (values == m_values)
        return;
    m_values = values;
    relayout();
}

void ChartGeometry::setCompare(const QList<double> &compare)
{
    if (compare == m_compare)
        return;
    m_compare = compare;
    relayout();
}

void ChartGeometry::setLabels(const QStringList &labels)
{
    if (labels == m_labels)
        return;
    m_labels = labels;
    relayout();
}

void ChartGeometry::setNegativeHeadroom(bool on)
{
    if (on == m_negativeHeadroom)
        return;
    m_negativeHeadroom = on;
    relayout();
}

void ChartGeometry::setDrawnPoints(int points)
{
    if (points == m_drawnPoints)
        return;
    m_drawnPoints = points;
    relayout();
}

void ChartGeometry::setProgress(double progress)
{
    // Only the lines depend on progress, so ticks and labels are not announced again here.
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == m_progress)
        return;
    m_progress = progress;
    Q_EMIT linesChanged();
}

// The start points must be taken before m_layout and m_progress are overwritten, since between
// reads both. When values and labels change in a row, the second call blends at progress 0 and so
// keeps the start positions of the first.
void ChartGeometry::relayout()
{
    // The lines move on from where they are drawn now.
    m_fromMain = between(m_fromMain, m_layout.main, m_progress);
    m_fromCompare = between(m_fromCompare, m_layout.compare, m_progress);
    m_layout = ChartLayout::of(m_values, m_compare, m_negativeHeadroom, m_labels, m_drawnPoints);
    m_progress = 0;
    Q_EMIT inputChanged();
    Q_EMIT layoutChanged();
    Q_EMIT linesChanged();
    Q_EMIT moved();
}

QVariantList ChartGeometry::ticks() const
{
    QVariantList out;
    for (const ChartLayout::Tick &t : m_layout.ticks)
        out << QVariantMap{{QStringLiteral("y"), t.y}, {QStringLiteral("text"), t.text}};
    return out;
}

QVariantList ChartGeometry::bottomLabels() const
{
    QVariantList out;
    for (const ChartLayout::BottomLabel &l : m_layout.bottomLabels)
        out << QVariantMap{{QStringLiteral("x"), l.x}, {QStringLiteral("text"), l.text}};
    return out;
}

// Point i moves from the old point i (the old last one when there were
// fewer, the bottom when there were none) to its new place.
QList<QPointF> ChartGeometry::between(const QList<QPointF> &from, const QList<QPointF> &to, double t)
{
    // Returning the target itself at the end avoids any rounding left by the blend.
    if (t >= 1)
        return to;
    QList<QPointF> out;
    out.reserve(to.size());
    for (qsizetype i = 0; i < to.size(); ++i) {
        // With 2 old points and 4 new ones, new points 2 and 3 both start from old point 1. At t
        // 0.25 a y going from 0.2 to 0.6 is drawn at 0.3.
        const QPointF start =
            from.isEmpty() ? QPointF(to.at(i).x(), 0) : from.at(std::min(i, from.size() - 1));
        out << start + (to.at(i) - start) * t;
    }
    return out;
}

// Fractions count y from the bottom while pixels count it from the top, so y 0.25 in a height of
// 200 lands at 150.
QList<QPointF> ChartGeometry::scaled(const QList<QPointF> &points, double w, double h)
{
    QList<QPointF> out;
    out.reserve(points.size());
    for (const QPointF &p : points)
        out << QPointF(p.x() * w, (1 - p.y()) * h);
    return out;
}

QList<QPointF> ChartGeometry::mainLine(double w, double h) const
{
    return scaled(between(m_fromMain, m_layout.main, m_progress), w, h);
}

QList<QPointF> ChartGeometry::compareLine(double w, double h) const
{
    return scaled(between(m_fromCompare, m_layout.compare, m_progress), w, h);
}

QList<QPointF> ChartGeometry::fillArea(double w, double h) const
{
    QList<QPointF> area = mainLine(w, h);
    if (area.isEmpty())
        return area;
    const QPointF first = area.first();
    // Down to the bottom under the last point, back under the first, then up to it: a line of n
    // points becomes n + 3.
    area << QPointF(area.last().x(), h) << QPointF(first.x(), h) << first;
    return area;
}
