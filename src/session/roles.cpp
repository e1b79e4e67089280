/*
 * Answers questions about a role code by exact, case-sensitive comparison, with no state beyond
 * one constant table of labels.
 */
#include "session/roles.h"

#include <QHash>

QString roles::label(const QString &code)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("OWNER"), QStringLiteral("Egasi")},
        {QStringLiteral("ADMIN"), QStringLiteral("Administrator")},
        {QStringLiteral("MANAGER"), QStringLiteral("Menejer")},
        {QStringLiteral("VIEWER"), QStringLiteral("Kuzatuvchi")},
        {QStringLiteral("CASHIER"), QStringLiteral("Kassir")},
    };
    return labels.value(code, code);
}

bool roles::managesStaff(const QString &code)
{
    return code == QLatin1String("OWNER") || code == QLatin1String("ADMIN");
}

RoleScope roles::scopeOf(const QString &code)
{
    const QString role = code.isEmpty() ? QStringLiteral("CASHIER") : code;
    // In field order, canSeeAll then canModify: "MANAGER" gives {false, true} and "VIEWER" {false,
    // false}. An unlisted code gives the same as "MANAGER".
    return {role == QLatin1String("OWNER") || role == QLatin1String("ADMIN"), role != QLatin1String("VIEWER")};
}
