#pragma once

#include "core/clock.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <memory>

// A period picked on a list or report screen: [start, end), start at a local
// midnight. Ranges are the same choice when their labels are equal.
class DateRange
{
    Q_GADGET
    QML_VALUE_TYPE(dateRange)
    Q_PROPERTY(QDateTime start READ getStart CONSTANT)
    Q_PROPERTY(QDateTime end READ getEnd CONSTANT)
    Q_PROPERTY(QString label READ getLabel CONSTANT)
    Q_PROPERTY(QDateTime lastDay READ lastDay CONSTANT)
public:
    QDateTime start;
    QDateTime end;
    QString label;

    // The presets, computed from "now" in local time; a day is 24 hours.
    static DateRange yesterday(const QDateTime &now);
    static DateRange today(const QDateTime &now);
    static DateRange thisWeek(const QDateTime &now); // from Monday
    static DateRange thisMonth(const QDateTime &now);
    // First to last day inclusive, labelled "dd.MM — dd.MM".
    static DateRange custom(QDate first, QDate last);

    // The last day inside the range (end minus one day), at its start.
    QDateTime lastDay() const { return end.addSecs(-secsPerDay); }
    bool sameChoice(const DateRange &other) const { return label == other.label; }

    static constexpr qint64 secsPerDay = 24 * 3600;

private:
    QDateTime getStart() const { return start; }
    QDateTime getEnd() const { return end; }
    QString getLabel() const { return label; }
};

// DateRange's static operations for QML, with "now" from the clock of the
// engine's container.
class DateRangePresets : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DateRanges)
    QML_SINGLETON
public:
    explicit DateRangePresets(std::shared_ptr<const Clock> clock, QObject *parent = nullptr);
    static DateRangePresets *create(QQmlEngine *engine, QJSEngine *);

    Q_INVOKABLE DateRange yesterday() const { return DateRange::yesterday(now()); }
    Q_INVOKABLE DateRange today() const { return DateRange::today(now()); }
    Q_INVOKABLE DateRange thisWeek() const { return DateRange::thisWeek(now()); }
    Q_INVOKABLE DateRange thisMonth() const { return DateRange::thisMonth(now()); }
    // In the order the chip bar shows them.
    Q_INVOKABLE QVariantList presets() const;
    // Takes the local calendar days of two JS Dates.
    Q_INVOKABLE DateRange custom(const QDateTime &first, const QDateTime &last) const;

private:
    QDateTime now() const { return m_clock->now(); }

    std::shared_ptr<const Clock> m_clock;
};
