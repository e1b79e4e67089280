#pragma once

#include "features/dashboard/chart_layout.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

// The QML face of ChartLayout for the chart item: the series in, the lines
// scaled to the plot out. `progress` runs from 0 to 1 while the lines move
// from the values shown before to the new ones.
class ChartGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values WRITE setValues NOTIFY inputChanged)
    Q_PROPERTY(QList<double> compare READ compare WRITE setCompare NOTIFY inputChanged)
    Q_PROPERTY(QStringList labels READ labels WRITE setLabels NOTIFY inputChanged)
    Q_PROPERTY(bool negativeHeadroom READ negativeHeadroom WRITE setNegativeHeadroom NOTIFY inputChanged)
    // How many of the first values the main line reaches; -1: all.
    Q_PROPERTY(int drawnPoints READ drawnPoints WRITE setDrawnPoints NOTIFY inputChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY linesChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY layoutChanged)
    Q_PROPERTY(bool hasCompare READ hasCompare NOTIFY layoutChanged)
    // {y, text}: y as a fraction of the plot height from the bottom.
    Q_PROPERTY(QVariantList ticks READ ticks NOTIFY layoutChanged)
    // {x, text}: x as a fraction of the plot width.
    Q_PROPERTY(QVariantList bottomLabels READ bottomLabels NOTIFY layoutChanged)
public:
    using QObject::QObject;

    QList<double> values() const { return m_values; }
    void setValues(const QList<double> &values);
    QList<double> compare() const { return m_compare; }
    void setCompare(const QList<double> &compare);
    QStringList labels() const { return m_labels; }
    void setLabels(const QStringList &labels);
    bool negativeHeadroom() const { return m_negativeHeadroom; }
    void setNegativeHeadroom(bool on);
    int drawnPoints() const { return m_drawnPoints; }
    void setDrawnPoints(int points);
    double progress() const { return m_progress; }
    void setProgress(double progress);

    bool empty() const { return m_layout.empty; }
    bool hasCompare() const { return !m_layout.compare.isEmpty(); }
    QVariantList ticks() const;
    QVariantList bottomLabels() const;
    const ChartLayout &layout() const { return m_layout; }

    // The lines as drawn now, in pixels of a plot w × h (y downwards).
    Q_INVOKABLE QList<QPointF> mainLine(double w, double h) const;
    Q_INVOKABLE QList<QPointF> compareLine(double w, double h) const;
    // The main line closed along the bottom of the plot.
    Q_INVOKABLE QList<QPointF> fillArea(double w, double h) const;

Q_SIGNALS:
    void inputChanged();
    void layoutChanged();
    void linesChanged();
    // New values: the view runs progress from 0 to 1.
    void moved();

private:
    void relayout();
    static QList<QPointF> between(const QList<QPointF> &from, const QList<QPointF> &to, double t);
    static QList<QPointF> scaled(const QList<QPointF> &points, double w, double h);

    QList<double> m_values;
    QList<double> m_compare;
    QStringList m_labels;
    bool m_negativeHeadroom = false;
    int m_drawnPoints = -1;
    double m_progress = 1;
    ChartLayout m_layout;
    QList<QPointF> m_fromMain;
    QList<QPointF> m_fromCompare;
};
