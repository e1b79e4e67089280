#pragma once

#include "backoffice/records/staff_member.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One user of the staff list, every text ready to bind.
struct EmployeeRow
{
    Q_GADGET
    QML_VALUE_TYPE(employeeRow)
    Q_PROPERTY(QString userId MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl CONSTANT)
    Q_PROPERTY(bool online MEMBER online CONSTANT)
    Q_PROPERTY(QString roleLine MEMBER roleLine CONSTANT)
    Q_PROPERTY(QString seenLine MEMBER seenLine CONSTANT)
    Q_PROPERTY(QString loginLine MEMBER loginLine CONSTANT)
    Q_PROPERTY(bool owner MEMBER owner CONSTANT)
    Q_PROPERTY(bool hasBalance MEMBER hasBalance CONSTANT)
    Q_PROPERTY(QString balance MEMBER balance CONSTANT)
    Q_PROPERTY(bool balancePositive MEMBER balancePositive CONSTANT)
public:
    QString id;
    QString name;      // "—" when absent
    QString avatarUrl; // the full address, or empty
    bool online = false;
    QString roleLine;  // "Kassir · Sotuvchi"
    QString seenLine;  // "🟢 Online" or "Online: 5 daq oldin"
    QString loginLine; // "Oxirgi kirish: kecha 23:10"
    bool owner = false;
    bool hasBalance = false;
    QString balance; // "1,200 so'm"
    bool balancePositive = false;

    // `now` is the app clock's; the balance only when one is known.
    // `origin` resolves a relative avatar address.
    static EmployeeRow of(const StaffMember &user, std::optional<double> balance, const QDateTime &now,
                          const QString &origin);
    friend bool operator==(const EmployeeRow &, const EmployeeRow &) = default;
};
Q_DECLARE_METATYPE(EmployeeRow)
