#include "backoffice/records/customer.h"

#include <QJsonValue>

namespace {
bool absent(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}
} // namespace

std::optional<Customer> Customer::fromJson(const QJsonObject &json)
{
    const QJsonValue id = json.value(QStringLiteral("id"));
    const QJsonValue name = json.value(QStringLiteral("name"));
    const QJsonValue phone = json.value(QStringLiteral("phone"));
    const QJsonValue balance = json.value(QStringLiteral("balance"));
    const QJsonValue cashback = json.value(QStringLiteral("cashbackBalance"));
    if (!id.isString())
        return std::nullopt;
    if ((!absent(name) && !name.isString()) || (!absent(phone) && !phone.isString()) ||
        (!absent(balance) && !balance.isDouble()) || (!absent(cashback) && !cashback.isDouble()))
        return std::nullopt;
    Customer c;
    c.id = id.toString();
    c.name = name.toString();
    if (phone.isString())
        c.phone = phone.toString();
    c.balance = balance.toDouble();
    c.cashbackBalance = cashback.toDouble();
    return c;
}

QJsonObject Customer::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("phone"), phone ? QJsonValue(*phone) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("balance"), balance},
                       {QStringLiteral("cashbackBalance"), cashbackBalance}};
}
