#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// One part of a payment set against a document: a receiving ("Qabul"), a
// shipment ("Jo'natma") or an invoice ("Hisob"). A document map that is
// present gives its number text (empty when it has none).
struct PaymentAllocation
{
    QString id;
    double amount = 0; // 0 when missing
    std::optional<QString> receivingNumber;
    std::optional<QString> shipmentNumber;
    std::optional<QString> invoiceNumber;

    // None when "amount" is not a number.
    static std::optional<PaymentAllocation> fromJson(const QJsonObject &json);
    bool operator==(const PaymentAllocation &) const = default;
};

// A payment of the register: money received from a counterparty
// ("INCOMING") or paid to it (any other type), with its allocations.
struct Payment
{
    QString id;
    QString type;
    QString number;              // as the server wrote it; empty when none
    std::optional<QString> date; // ISO-8601, as the server wrote it
    double amount = 0;
    std::optional<QString> comment;
    std::optional<QString> counterpartyName;
    std::optional<QString> accountName;
    QList<PaymentAllocation> allocations;

    bool incoming() const { return type == u"INCOMING"; }
    // Invalid when absent or not ISO-8601.
    QDateTime time() const;
    // The amount less what its allocations settle; below 0 when over-allocated.
    double unallocated() const;

    // None without a text or numeric "id" (every action on a payment needs
    // it), or when an amount, its own or an allocation's, is not a number.
    static std::optional<Payment> fromJson(const QJsonObject &json);
    bool operator==(const Payment &) const = default;
};
Q_DECLARE_METATYPE(Payment)
