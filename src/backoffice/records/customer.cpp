/*
 * Reads a counterparty from server JSON, writes it back under the same keys, and recovers one from
 * the value a page closed with. The picker relies on that last step: it pushes the dialog's route,
 * waits for the result and passes it to fromVariant, where a value that is neither the record nor
 * a map with an id becomes none.
 */
#include "backoffice/records/customer.h"

#include "backoffice/records/record_reader.h"
#include "core/navigator.h"
#include "core/routes.h"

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
    // Only a text is accepted, so a numeric id refuses the record here, although records::idOf
    // takes whole numbers for other records.
    if (!id.isString())
        return std::nullopt;
    if ((!absent(name) && !name.isString()) || (!absent(phone) && !phone.isString()))
        return std::nullopt;
    records::Numbers numbers(json);
    Customer c;
    c.id = id.toString();
    c.name = name.toString();
    // An empty text is still stored, so hasPhone() is then true; only an absent or null phone
    // leaves none.
    if (phone.isString())
        c.phone = phone.toString();
    c.balance = numbers.number(QStringLiteral("balance"));
    c.cashbackBalance = numbers.number(QStringLiteral("cashbackBalance"));
    if (!numbers.ok())
        return std::nullopt;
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

std::optional<Customer> Customer::fromVariant(const QVariant &value)
{
    const QVariant v = Navigator::plain(value);
    // The record itself comes back whole, balances included; the map path below fills id, name and
    // phone, leaving both balances at 0.
    if (v.metaType() == QMetaType::fromType<Customer>())
        return v.value<Customer>();
    if (v.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap m = v.toMap();
    if (m.value(QStringLiteral("id")).toString().isEmpty())
        return std::nullopt;
    Customer c;
    c.id = m.value(QStringLiteral("id")).toString();
    c.name = m.value(QStringLiteral("name")).toString();
    const QString phone = m.value(QStringLiteral("phone")).toString();
    if (!phone.isEmpty())
        c.phone = phone;
    return c;
}

QCoro::Task<std::optional<Customer>> showCustomerPicker(Navigator &navigator)
{
    const QUrl url = Routes::url(Routes::CustomerPicker);
    const QVariantMap none;
    const QVariant result = co_await navigator.push(url, none, Navigator::Dialog);
    co_return Customer::fromVariant(result);
}
