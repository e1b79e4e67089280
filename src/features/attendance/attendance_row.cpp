/*
 * Turns an employee and an optional work session into the texts and flags of one attendance row.
 * Times come as ISO text and are shown as hours and minutes, with a dash for one that is missing
 * or cannot be read.
 */
#include "features/attendance/attendance_row.h"

#include "core/format.h"
#include "ui/avatar_text.h"

#include <QDateTime>

namespace attendance {

QString hmRaw(const std::optional<QString> &time)
{
    if (!time)
        return {};
    const QDateTime at = QDateTime::fromString(*time, Qt::ISODateWithMs);
    if (!at.isValid())
        return {};
    return fmt::toTashkent(at).toString(QStringLiteral("HH:mm"));
}

QString hm(const std::optional<QString> &time)
{
    const QString text = hmRaw(time);
    return text.isEmpty() ? QStringLiteral("—") : text;
}

const WorkSession *sessionFor(const QList<WorkSession> &sessions, const QString &userId, const QString &day)
{
    // The first match wins. The pointer leads into the caller's list and holds only while that
    // list lives unchanged.
    for (const WorkSession &s : sessions)
        if (s.userId == userId && s.day == day)
            return &s;
    return nullptr;
}

} // namespace attendance

AttendanceRow AttendanceRow::of(const WorkEmployee &employee, const WorkSession *session)
{
    AttendanceRow row;
    row.userId = employee.id;
    row.name = employee.name.value_or(QStringLiteral("—"));
    // Without a name the initial is made from an empty string, not from the dash shown as the
    // name.
    const QString name = employee.name.value_or(QString());
    row.initial = AvatarText::initial(name);
    if (session) {
        // Goes by the times' presence, not their text: an unreadable check-in without a check-out
        // still counts as at work.
        row.atWork = session->checkIn && !session->checkOut;
        row.checkIn = attendance::hm(session->checkIn);
        row.checkOut = attendance::hm(session->checkOut);
        // A confirmation needs a readable time, so a dash is not marked as confirmed.
        row.checkInConfirmed = session->checkInConfirmed && row.checkIn != QStringLiteral("—");
        row.checkOutConfirmed = session->checkOutConfirmed && row.checkOut != QStringLiteral("—");
    } else {
        row.checkIn = row.checkOut = QStringLiteral("—");
    }
    return row;
}
