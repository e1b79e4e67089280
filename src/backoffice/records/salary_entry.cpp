#include "backoffice/records/salary_entry.h"

#include "backoffice/records/record_reader.h"

#include <cmath>

namespace {
double finiteNumber(const QJsonObject &json, const QString &key)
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
    e.percent = finiteNumber(json, QStringLiteral("salaryPercent"));
    e.warehouseName = json::textOpt(json, QStringLiteral("warehouseName"));
    e.todayAccrued = finiteNumber(json, QStringLiteral("todayAccrued"));
    e.accrued = finiteNumber(json, QStringLiteral("accrued"));
    e.paid = finiteNumber(json, QStringLiteral("paid"));
    e.balance = finiteNumber(json, QStringLiteral("balance"));
    return e;
}

std::optional<SalaryPayment> SalaryPayment::fromJson(const QJsonObject &json)
{
    SalaryPayment p;
    const QJsonValue at = json.value(QStringLiteral("paidAt"));
    if (at.isString()) {
        const QDateTime time = QDateTime::fromString(at.toString(), Qt::ISODateWithMs);
        if (time.isValid())
            p.paidAt = time;
    }
    p.amount = finiteNumber(json, QStringLiteral("amount"));
    p.account = json::text(json, QStringLiteral("account"));
    p.note = json::text(json, QStringLiteral("note"));
    return p;
}
