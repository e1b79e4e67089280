#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// What the signed-in user may do on the dashboards and sales screens.
struct RoleScope
{
    bool canSeeAll = false; // every seller's sales, administrative product actions
    bool canModify = true;  // edit, return and void sales
    bool operator==(const RoleScope &) const = default;
};

// The system's role codes, the labels shown for them and what each may do.
namespace roles {
// "OWNER" "Egasi", ... ; a code outside the table is returned unchanged.
QString label(const QString &code);
// Staff, attendance, salary and currency pages are for owners and
// administrators only; the code must match exactly.
bool managesStaff(const QString &code);
// The scope of a role code, compared exactly; no user or no role reads as
// "CASHIER".
RoleScope scopeOf(const QString &code);
} // namespace roles

class RolesQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Roles)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString label(const QString &code) const { return roles::label(code); }
    Q_INVOKABLE bool managesStaff(const QString &code) const { return roles::managesStaff(code); }
};
