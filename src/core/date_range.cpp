/*
 * Turns a moment into half-open periods that start at a local midnight. The presets share
 * todayMidnight as their anchor, and those that include today run to the end of it, not to the
 * current time. The QML singleton adds only the clock and the conversion to local calendar days.
 */
#include "core/date_range.h"

#include "core/app_context.h"

namespace {

QDateTime localMidnight(QDate day)
{
    return QDateTime(day, QTime(0, 0));
}

QDateTime todayMidnight(const QDateTime &now)
{
    // Converted before the date is taken: 22:00 UTC in a UTC+5 zone already belongs to the next
    // day.
    return localMidnight(now.toLocalTime().date());
}

QString dayMonth(QDate day)
{
    return QStringLiteral("%1.%2")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'));
}

} // namespace

DateRange DateRange::yesterday(const QDateTime &now)
{
    const QDateTime midnight = todayMidnight(now);
    return {midnight.addSecs(-secsPerDay), midnight, QStringLiteral("Kecha")};
}

DateRange DateRange::today(const QDateTime &now)
{
    const QDateTime midnight = todayMidnight(now);
    return {midnight, midnight.addSecs(secsPerDay), QStringLiteral("Bugun")};
}

DateRange DateRange::thisWeek(const QDateTime &now)
{
    const QDateTime midnight = todayMidnight(now);
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday gives 2 and a Monday 0.
    const int sinceMonday = midnight.date().dayOfWeek() - 1;
    return {midnight.addSecs(-secsPerDay * sinceMonday), midnight.addSecs(secsPerDay),
            QStringLiteral("Bu hafta")};
}

DateRange DateRange::thisMonth(const QDateTime &now)
{
    const QDateTime midnight = todayMidnight(now);
    const QDate day = midnight.date();
    return {localMidnight(QDate(day.year(), day.month(), 1)), midnight.addSecs(secsPerDay),
            QStringLiteral("Bu oy")};
}

DateRange DateRange::custom(QDate first, QDate last)
{
    // The last day is included, so 3 to 5 March ends at midnight on 6 March.
    return {localMidnight(first), localMidnight(last).addSecs(secsPerDay),
            dayMonth(first) + QStringLiteral(" — ") + dayMonth(last)};
}

QVariantList DateRangePresets::presets() const
{
    // One reading serves all four, so the presets agree even when midnight passes during the call.
    const QDateTime at = now();
    return {QVariant::fromValue(DateRange::yesterday(at)), QVariant::fromValue(DateRange::today(at)),
            QVariant::fromValue(DateRange::thisWeek(at)), QVariant::fromValue(DateRange::thisMonth(at))};
}

DateRange DateRangePresets::custom(const QDateTime &first, const QDateTime &last) const
{
    return DateRange::custom(first.toLocalTime().date(), last.toLocalTime().date());
}

DateRangePresets::DateRangePresets(std::shared_ptr<const Clock> clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : std::make_shared<const Clock>())
{
}

DateRangePresets *DateRangePresets::create(QQmlEngine *engine, QJSEngine *)
{
    const AppContext *ctx = AppContext::fromEngine(engine);
    return new DateRangePresets(ctx ? ctx->options().clock : nullptr);
}
