#pragma once

#include "backoffice/records/staff_member.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// Times of the attendance screen, in Tashkent.
namespace attendance {
// "HH:mm" of an ISO-8601 time in Tashkent; "—" when absent or unparsable.
QString hm(const std::optional<QString> &time);
// The same for a dialog's prefill: empty instead of "—".
QString hmRaw(const std::optional<QString> &time);
// The first session of `userId` on `day` ("yyyy-MM-dd", compared as text).
const WorkSession *sessionFor(const QList<WorkSession> &sessions, const QString &userId, const QString &day);
} // namespace attendance

// One employee on the chosen day, every text ready to bind.
struct AttendanceRow
{
    Q_GADGET
    QML_VALUE_TYPE(attendanceRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString initial MEMBER initial CONSTANT)
    Q_PROPERTY(bool atWork MEMBER atWork CONSTANT)
    Q_PROPERTY(QString checkIn MEMBER checkIn CONSTANT)
    Q_PROPERTY(QString checkOut MEMBER checkOut CONSTANT)
    Q_PROPERTY(bool checkInConfirmed MEMBER checkInConfirmed CONSTANT)
    Q_PROPERTY(bool checkOutConfirmed MEMBER checkOutConfirmed CONSTANT)
public:
    QString userId;
    QString name;    // "—" when absent
    QString initial; // "?" for no name
    bool atWork = false;
    QString checkIn;  // "08:30" or "—"
    QString checkOut; // "18:00" or "—"
    // Only with a time shown.
    bool checkInConfirmed = false;
    bool checkOutConfirmed = false;

    static AttendanceRow of(const WorkEmployee &employee, const WorkSession *session);
    friend bool operator==(const AttendanceRow &, const AttendanceRow &) = default;
};
Q_DECLARE_METATYPE(AttendanceRow)
