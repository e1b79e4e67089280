#pragma once

#include <QJsonObject>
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
