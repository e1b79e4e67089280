#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// When a user was last seen or signed in, as the staff list words it.
namespace presence {

// Seen less than 70 whole seconds before `now`, in UTC; a time ahead of
// `now` counts too. Absent or unparsable: not online.
bool isOnline(const std::optional<QString> &lastSeenAt, const QDateTime &now);

// "hech qachon", "—" (unparsable), "hozirgina", "N daq oldin", "bugun HH:mm",
// "kecha HH:mm" or "7-iyun 08:05", by the calendar of the local time zone.
QString relative(const std::optional<QString> &time, const QDateTime &now);

} // namespace presence
