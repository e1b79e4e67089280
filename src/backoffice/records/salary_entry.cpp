/*
 * Reads salary balances and single salary payments. In both, amounts pass through a number reader
 * that defaults absent ones to 0 and refuses the record when one is of the wrong kind. An entry
 * also needs a user id, while a payment requires no field.
 */
#include "backoffice/records/salary_entry.h"

#include "backoffice/records/record_reader.h"

std::optional<SalaryEntry> SalaryEntry::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("userId")));
    if (!id)
        return std::nullopt;
    records::Numbers numbers(json);
    SalaryEntry e;
    e.userId = *id;
    e.name = json::textOpt(json, QStringLiteral("name"));
    // An exact match: a missing mode, another text or another kind all give false.
    e.warehouseMode = json.value(QStringLiteral("mode")) == QJsonValue(QStringLiteral("warehouse"));
    e.percent = numbers.number(QStringLiteral("salaryPercent"));
    e.warehouseName = json::textOpt(json, QStringLiteral("warehouseName"));
    e.todayAccrued = numbers.number(QStringLiteral("todayAccrued"));
    e.accrued = numbers.number(QStringLiteral("accrued"));
    e.paid = numbers.number(QStringLiteral("paid"));
    e.balance = numbers.number(QStringLiteral("balance"));
    if (!numbers.ok())
        return std::nullopt;
    return e;
}

std::optional<SalaryPayment> SalaryPayment::fromJson(const QJsonObject &json)
{
    records::Numbers numbers(json);
    SalaryPayment p;
    const QJsonValue at = json.value(QStringLiteral("paidAt"));
    if (at.isString()) {
        // An unreadable time leaves `paidAt` none and keeps the payment, unlike a bad amount,
        // which refuses it.
        const QDateTime time = QDateTime::fromString(at.toString(), Qt::ISODateWithMs);
        if (time.isValid())
            p.paidAt = time;
    }
    p.amount = numbers.number(QStringLiteral("amount"));
    if (!numbers.ok())
        return std::nullopt;
    p.account = json::text(json, QStringLiteral("account"));
    p.note = json::text(json, QStringLiteral("note"));
    return p;
}
