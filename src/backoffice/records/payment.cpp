/*
 * Builds a payment and its allocations from JSON. Payment::fromJson() insists on an id, reads the
 * payment's own fields, then hands each allocation object to PaymentAllocation::fromJson(). Each
 * level checks its own amounts through its own records::Numbers, and a refusal at either level
 * refuses the whole payment.
 */
#include "backoffice/records/payment.h"

#include "backoffice/records/record_reader.h"

#include <QJsonArray>

namespace {
// The number of a document map under `key`; none when there is no such map.
std::optional<QString> documentNumber(const QJsonObject &json, const QString &key)
{
    const QJsonValue doc = json.value(key);
    if (!doc.isObject())
        return std::nullopt;
    // A document without a number gives an empty text, not none, so callers can still tell that
    // the document is there.
    return records::written(doc.toObject(), QStringLiteral("number")).value_or(QString());
}

std::optional<QString> nameOf(const QJsonObject &json, const QString &key)
{
    const QJsonValue v = json.value(key);
    if (!v.isObject())
        return std::nullopt;
    return json::textOpt(v.toObject(), QStringLiteral("name"));
}
} // namespace

std::optional<PaymentAllocation> PaymentAllocation::fromJson(const QJsonObject &json)
{
    records::Numbers numbers(json);
    PaymentAllocation a;
    // An allocation may lack an id, while a payment may not.
    a.id = records::idOf(json.value(QStringLiteral("id"))).value_or(QString());
    a.amount = numbers.number(QStringLiteral("amount"));
    if (!numbers.ok())
        return std::nullopt;
    a.receivingNumber = documentNumber(json, QStringLiteral("receiving"));
    a.shipmentNumber = documentNumber(json, QStringLiteral("shipment"));
    a.invoiceNumber = documentNumber(json, QStringLiteral("invoice"));
    return a;
}

QDateTime Payment::time() const
{
    return date ? QDateTime::fromString(*date, Qt::ISODateWithMs) : QDateTime();
}

double Payment::unallocated() const
{
    // An amount of 100 with allocations of 60 and 50 gives -10; with no allocations the whole
    // amount is left.
    double sum = 0;
    for (const PaymentAllocation &a : allocations)
        sum += a.amount;
    return amount - sum;
}

std::optional<Payment> Payment::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = records::idOf(json.value(QStringLiteral("id")));
    if (!id)
        return std::nullopt;
    records::Numbers numbers(json);
    Payment p;
    p.id = *id;
    p.type = json::text(json, QStringLiteral("type"));
    p.number = records::written(json, QStringLiteral("number")).value_or(QString());
    p.date = json::textOpt(json, QStringLiteral("date"));
    p.amount = numbers.number(QStringLiteral("amount"));
    p.comment = json::textOpt(json, QStringLiteral("comment"));
    p.counterpartyName = nameOf(json, QStringLiteral("counterparty"));
    p.accountName = nameOf(json, QStringLiteral("account"));
    // Allocations that are not objects settle nothing the sheet could show.
    for (const QJsonValue &v : json.value(QStringLiteral("allocations")).toArray()) {
        if (!v.isObject())
            continue;
        const std::optional<PaymentAllocation> a = PaymentAllocation::fromJson(v.toObject());
        // Skipping a refused allocation would leave it out of the sum in unallocated() and show a
        // wrong remainder.
        if (!a)
            return std::nullopt;
        p.allocations.append(*a);
    }
    // Asked only after the amount has been read, so that its result counts.
    if (!numbers.ok())
        return std::nullopt;
    return p;
}
