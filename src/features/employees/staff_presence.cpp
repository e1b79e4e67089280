/*
 * Words stored timestamps against a given `now`: elapsed time is measured on epoch milliseconds,
 * calendar days in local time.
 */
#include "features/employees/staff_presence.h"

namespace presence {

namespace {
QDateTime parsed(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// Whole seconds from `from` to `to`, truncated toward zero.
qint64 wholeSeconds(const QDateTime &from, const QDateTime &to)
{
    return (to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch()) / 1000;
}
} // namespace

bool isOnline(const std::optional<QString> &lastSeenAt, const QDateTime &now)
{
    if (!lastSeenAt)
        return false;
    const QDateTime seen = parsed(*lastSeenAt);
    // Truncation puts 69.999 s at 69, still online, and 70.000 s at 70, offline.
    return seen.isValid() && wholeSeconds(seen, now) < 70;
}

QString relative(const std::optional<QString> &time, const QDateTime &now)
{
    if (!time || time->isEmpty())
        return QStringLiteral("hech qachon");
    const QDateTime at = parsed(*time);
    if (!at.isValid())
        return QStringLiteral("—");
    const qint64 seconds = wholeSeconds(at, now);
    // A time ahead of `now` gives negative seconds and lands here as well.
    if (seconds < 60)
        return QStringLiteral("hozirgina");
    if (seconds / 60 < 60)
        return QString::number(seconds / 60) + QStringLiteral(" daq oldin");
    const QDateTime local = at.toLocalTime();
    const QString hm = local.toString(QStringLiteral("HH:mm"));
    // Days are calendar dates, not 24-hour spans: at 00:30, 23:10 of the evening before is 80
    // minutes back and reads "kecha 23:10", while 23:40 is still "50 daq oldin".
    const qint64 days = local.date().daysTo(now.toLocalTime().date());
    if (days == 0)
        return QStringLiteral("bugun ") + hm;
    if (days == 1)
        return QStringLiteral("kecha ") + hm;
    static const char *const months[] = {"yan",  "fev", "mar", "apr", "may", "iyun",
                                         "iyul", "avg", "sen", "okt", "noy", "dek"};
    // month() counts from 1, so June is index 5.
    return QString::number(local.date().day()) + u'-' + QLatin1String(months[local.date().month() - 1]) +
           u' ' + hm;
}

} // namespace presence
