#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A user account of the organisation as the staff list shows and edits it.
struct StaffMember
{
    QString id;
    std::optional<QString> name;
    std::optional<QString> role;
    std::optional<QString> position;
    std::optional<QString> avatarUrl;
    std::optional<QString> lastSeenAt;  // ISO-8601, as sent
    std::optional<QString> lastLoginAt; // ISO-8601, as sent
    std::optional<double> salaryPercent;
    std::optional<QString> salaryWarehouseId;

    // A user without an id cannot be edited: it refuses the list.
    static std::optional<StaffMember> fromJson(const QJsonObject &json);
    bool operator==(const StaffMember &) const = default;
};

// What the organisation still owes one user, from the salary rows.
struct SalaryBalance
{
    QString userId;
    double balance = 0; // absent or null: 0

    static std::optional<SalaryBalance> fromJson(const QJsonObject &json);
    bool operator==(const SalaryBalance &) const = default;
};

// An employee of the attendance month.
struct WorkEmployee
{
    QString id;
    std::optional<QString> name;

    static std::optional<WorkEmployee> fromJson(const QJsonObject &json);
    bool operator==(const WorkEmployee &) const = default;
};

// One user's arrival and departure on one day.
struct WorkSession
{
    QString userId;                 // empty when absent: matches nobody
    QString day;                    // "yyyy-MM-dd" as sent
    std::optional<QString> checkIn; // ISO-8601, or a number's digits
    std::optional<QString> checkOut;
    bool checkInConfirmed = false;
    bool checkOutConfirmed = false;

    static std::optional<WorkSession> fromJson(const QJsonObject &json);
    bool operator==(const WorkSession &) const = default;
};

// The sessions of one month and the employees they belong to.
struct WorkMonth
{
    QList<WorkEmployee> employees;
    QList<WorkSession> sessions;
};
