#include "backoffice/records/salary_entry.h"

#include "backoffice/records/record_reader.h"

#include <cmath>

namespace {
double amount(const QJsonObject &json, const QString &key)
{
    const double v = json::number(json, key);
    return std::isfinite(v) ? v : 0;
}
} // namespace

std::optional<SalaryEntry> SalaryEntry::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("userId")));
    if (!id)
        return std::nullopt;
    SalaryEntry e;
    e.userId = *id;
    e.name = json::textOpt(json, QStringLiteral("name"));
    e.warehouseMode = json.value(QStringLiteral("mode")) == QJsonValue(QStringLiteral("warehouse"));
    e.percent = amount(json, QStringLiteral("salaryPercent"));
    e.warehouseName = json::textOpt(json, QStringLiteral("warehouseName"));
    e.todayAccrued = amount(json, QStringLiteral("todayAccrued"));
    e.accrued = amount(json, QStringLiteral("accrued"));
    e.paid = amount(json, QStringLiteral("paid"));
    e.balance = amount(json, QStringLiteral("balance"));
    return e;
}
