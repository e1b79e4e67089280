/*
 * Maps a role code to its rights; an unknown code may modify but not see all.
 */
#include "features/dashboard/dash_common.h"

DashScope dashScopeOf(const QString &role)
{
    const QString code = role.isEmpty() ? QStringLiteral("CASHIER") : role;
    return {code == QLatin1String("OWNER") || code == QLatin1String("ADMIN"),
            code != QLatin1String("VIEWER")};
}
