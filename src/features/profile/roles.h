#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The system's role codes and the labels shown for them.
namespace roles {
// "OWNER" "Egasi", ... ; a code outside the table is returned unchanged.
QString label(const QString &code);
// Staff, attendance, salary and currency pages are for owners and
// administrators only; the code must match exactly.
bool managesStaff(const QString &code);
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
