/*
 * Turns one staff record into display texts, with the caller's clock reading deciding presence and
 * both relative times.
 */
#include "features/employees/employee_row.h"

#include "core/app_config.h"
#include "core/format.h"
#include "features/employees/staff_presence.h"
#include "session/roles.h"

EmployeeRow EmployeeRow::of(const StaffMember &user, std::optional<double> balance, const QDateTime &now,
                            const QString &origin)
{
    EmployeeRow row;
    row.id = user.id;
    row.name = user.name.value_or(QStringLiteral("—"));
    if (user.avatarUrl && !user.avatarUrl->isEmpty())
        row.avatarUrl = AppConfig::imageUrl(*user.avatarUrl, origin);
    // The flag is settled first because seenLine below picks its wording from it; both use the
    // same `now`, so they agree.
    row.online = presence::isOnline(user.lastSeenAt, now);
    row.roleLine = roles::label(user.role.value_or(QString()));
    if (user.position && !user.position->isEmpty())
        row.roleLine += QStringLiteral(" · ") + *user.position;
    row.seenLine = row.online ? QStringLiteral("🟢 Online")
                              : QStringLiteral("Online: ") + presence::relative(user.lastSeenAt, now);
    row.loginLine = QStringLiteral("Oxirgi kirish: ") + presence::relative(user.lastLoginAt, now);
    row.owner = user.role == QStringLiteral("OWNER");
    // An owner gets no amount even if one is passed. Zero still counts as known: it shows an
    // amount, with balancePositive false.
    if (!row.owner && balance) {
        row.hasBalance = true;
        row.balance = fmt::money(*balance) + QStringLiteral(" so'm");
        row.balancePositive = *balance > 0;
    }
    return row;
}
