/*
 * Reads the staff records: accounts, salary balances, and the employees and sessions of
 * attendance. Accounts, balances and employees are refused without an id, because nothing could be
 * edited or matched by them; a session is kept with an empty user id instead. The readers do not
 * depend on each other.
 */
#include "backoffice/records/staff_member.h"

#include "backoffice/records/record_reader.h"


std::optional<StaffMember> StaffMember::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    StaffMember m;
    m.id = *id;
    m.name = json::textOpt(json, QStringLiteral("name"));
    m.role = json::textOpt(json, QStringLiteral("role"));
    m.position = json::textOpt(json, QStringLiteral("position"));
    m.avatarUrl = json::textOpt(json, QStringLiteral("avatarUrl"));
    m.lastSeenAt = json::textOpt(json, QStringLiteral("lastSeenAt"));
    m.lastLoginAt = json::textOpt(json, QStringLiteral("lastLoginAt"));
    m.salaryPercent = json::numberOpt(json, QStringLiteral("salaryPercent"));
    // Read like an id, but optional: without it the member is still accepted.
    m.salaryWarehouseId = records::idOf(json.value(QStringLiteral("salaryWarehouseId")));
    return m;
}

std::optional<SalaryBalance> SalaryBalance::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("userId")));
    if (!id)
        return std::nullopt;
    // The reader remembers a value it could not take as a number, so ok() has to be asked after
    // the read and before the balance is used.
    records::Numbers numbers(json);
    const double balance = numbers.number(QStringLiteral("balance"));
    if (!numbers.ok())
        return std::nullopt;
    return SalaryBalance{*id, balance};
}

std::optional<WorkEmployee> WorkEmployee::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    return WorkEmployee{*id, json::textOpt(json, QStringLiteral("name"))};
}

std::optional<WorkSession> WorkSession::fromJson(const QJsonObject &json)
{
    WorkSession s;
    s.userId = records::idOf(json.value(QStringLiteral("userId"))).value_or(QString());
    s.day = json::text(json, QStringLiteral("day"));
    s.checkIn = records::written(json, QStringLiteral("checkIn"));
    s.checkOut = records::written(json, QStringLiteral("checkOut"));
    // Only a JSON true confirms; the text "true", the number 1 or an absent key all compare
    // unequal and leave the time unconfirmed.
    s.checkInConfirmed = json.value(QStringLiteral("checkInConfirmed")) == QJsonValue(true);
    s.checkOutConfirmed = json.value(QStringLiteral("checkOutConfirmed")) == QJsonValue(true);
    return s;
}
