#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// What the server accrued, paid and still owes one salaried employee.
struct SalaryEntry
{
    QString userId;
    std::optional<QString> name;
    bool warehouseMode = false; // "mode" "warehouse"; anything else is the seller's own sales
    double percent = 0;
    std::optional<QString> warehouseName;
    double todayAccrued = 0;
    double accrued = 0;
    double paid = 0;
    double balance = 0;

    // An entry without a user cannot be paid: it refuses the list.
    static std::optional<SalaryEntry> fromJson(const QJsonObject &json);
    bool operator==(const SalaryEntry &) const = default;
};

// One salary payment made to an employee.
struct SalaryPayment
{
    std::optional<QDateTime> paidAt; // none when not an ISO-8601 time
    double amount = 0;
    QString account;
    QString note;

    static std::optional<SalaryPayment> fromJson(const QJsonObject &json);
    bool operator==(const SalaryPayment &) const = default;
};

// An employee's salary payments, in server order, and their total.
struct SalaryHistory
{
    QList<SalaryPayment> payments;
    double total = 0;
    bool operator==(const SalaryHistory &) const = default;
};
