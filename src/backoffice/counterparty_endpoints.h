#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/counterparty_payment.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/payment.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/write_request.h"

#include <QList>
#include <optional>

// A new customer; the optional fields are sent only when given.
struct NewCustomer
{
    QString name;
    std::optional<QString> phone;
    std::optional<QString> email;
    QString firstName;
    std::optional<QString> imageUrl;
    std::optional<QString> lastName;
    std::optional<QString> telegramUsername;
    // The picked photo's file, uploaded before the write; not sent.
    QString photoFile = {};

    // {"name", "type": "CUSTOMER", "phone"?, "firstName", "lastName"?, "email"?,
    //  "telegramUsername"?, "imageUrl"?}
    OrderedJson toJson() const;
    // Each upload gives the photo a new address, so the picked file, not the
    // address, tells one attempt from another: the form sent again after a
    // lost answer makes one customer.
    QByteArray keyContent() const;
};

// A new counterparty of any type; a phone left empty is not sent.
struct NewCounterparty
{
    QString name;
    std::optional<QString> phone;
    QString type; // "CUSTOMER", "SUPPLIER" or "BOTH"

    // {"name", "type", "phone"?}
    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// A counterparty's name and phone ("" clears the phone).
struct CounterpartyEdit
{
    QString name;
    QString phone;

    // {"name", "phone"}
    OrderedJson toJson() const;
};

// A debt reminder the server sends the counterparty (SMS or Telegram).
struct DebtReminder
{
    QString counterpartyId;

    // {"counterpartyId"}
    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// A customer's debt paid back at the register.
struct DebtRepayment
{
    QString counterpartyId;
    double amount = 0;

    // {"type": "INCOMING", "counterpartyId", "amount"}
    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// A payment from the register; a receiving, when given, gets the whole amount.
struct NewPayment
{
    QString type; // "INCOMING" or "OUTGOING"
    QString counterpartyId;
    double amount = 0;
    std::optional<QString> comment;
    std::optional<QString> receivingId;

    // {"type", "counterpartyId", "amount", "comment"?, "allocations"?: [{"receivingId", "amount"}]}
    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// A payment's amount (none keeps it) and comment.
struct PaymentEdit
{
    std::optional<double> amount;
    QString comment;

    // {"amount"?, "comment"}
    OrderedJson toJson() const;
};

// A part of a payment put against one receiving.
struct NewAllocation
{
    QString paymentId;
    QString receivingId;
    double amount = 0;

    // {"receivingId", "amount"}; the payment goes in the path.
    OrderedJson toJson() const;
    QByteArray keyContent() const { return paymentId.toUtf8() + ' ' + toJson().keyContent(); }
};

// The removal of one allocation from its payment (no body).
struct AllocationRemoval
{
    QString paymentId;
    QString allocationId;

    OrderedJson toJson() const { return {}; }
    QByteArray keyContent() const { return paymentId.toUtf8() + ' ' + allocationId.toUtf8(); }
};

// An outgoing payment to a supplier, optionally allocated to one receiving.
struct SupplierPayment
{
    QString counterpartyId;
    double amount = 0;
    std::optional<QString> comment;
    std::optional<QString> receivingId;
    std::optional<double> allocationAmount; // the whole amount when not given
    std::optional<QString> currency;
    std::optional<QString> date;
};

// Counterparties (customers and suppliers) and payments with their allocations.
class CounterpartyEndpoints : public EndpointFamily<CounterpartyEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    QCoro::Task<records::ListRead<Customer>> loadCounterparties(QString q);
    QCoro::Task<records::ListRead<Customer>> searchCustomers(QString q); // every type but "SUPPLIER"
    QCoro::Task<records::ListRead<Customer>> searchSuppliers(QString q); // every type but "CUSTOMER"
    QCoro::Task<WriteResult> createCounterparty(NewCounterparty counterparty,
                                                ActionKey key = {}); // values: customer
    QCoro::Task<WriteResult> updateCounterparty(RecordChange<CounterpartyEdit> edit, ActionKey key = {});
    QCoro::Task<WriteResult> createCustomer(NewCustomer customer, ActionKey key = {});    // values: customer
    QCoro::Task<WriteResult> sendDebtReminder(DebtReminder reminder, ActionKey key = {}); // values: channel
    // None when the read failed.
    QCoro::Task<records::ListRead<CounterpartyPayment>> counterpartyPayments(QString id);
    // One page of the register (kPaymentPage rows from `skip`) as records;
    // none when the read failed.
    static constexpr int kPaymentPage = 30;
    QCoro::Task<records::ListRead<Payment>> paymentsPage(QString search, int skip);
    QCoro::Task<WriteResult> paySupplier(SupplierPayment payment, ActionKey key = {});
    QCoro::Task<WriteResult> repayDebt(DebtRepayment repayment, ActionKey key = {});
    QCoro::Task<WriteResult> createPayment(NewPayment payment, ActionKey key = {});
    QCoro::Task<WriteResult> updatePayment(RecordChange<PaymentEdit> edit, ActionKey key = {});
    QCoro::Task<WriteResult> deletePayment(RecordAction payment, ActionKey key = {});
    QCoro::Task<WriteResult> allocatePayment(NewAllocation allocation, ActionKey key = {});
    QCoro::Task<WriteResult> deallocatePayment(AllocationRemoval removal, ActionKey key = {});

    // The same writes from their parts.
    QCoro::Task<WriteResult> repayDebt(QString counterpartyId, double amount, ActionKey key = {});
    QCoro::Task<WriteResult> createCounterparty(QString name, std::optional<QString> phone, QString type,
                                                ActionKey key = {});
    QCoro::Task<WriteResult> updateCounterparty(QString id, QString name, QString phone, ActionKey key = {});
    QCoro::Task<WriteResult> sendDebtReminder(QString counterpartyId, ActionKey key = {});
    QCoro::Task<WriteResult> createPayment(QString type, QString counterpartyId, double amount,
                                           std::optional<QString> comment = std::nullopt,
                                           std::optional<QString> receivingId = std::nullopt,
                                           ActionKey key = {});
    QCoro::Task<WriteResult> updatePayment(QString id, std::optional<double> amount, QString comment,
                                           ActionKey key = {});
    QCoro::Task<WriteResult> deletePayment(QString id, ActionKey key = {});
    QCoro::Task<WriteResult> allocatePayment(QString paymentId, QString receivingId, double amount,
                                             ActionKey key = {});
    QCoro::Task<WriteResult> deallocatePayment(QString paymentId, QString allocId, ActionKey key = {});

private:
    QCoro::Task<records::ListRead<Customer>> counterparties(QString q, QString excludedType);
    QCoro::Task<WriteResult> postPayment(OrderedJson body, ActionKey key);
};

namespace replies {
// "data": the counterparties, those of `excludedType` left out; none when the
// list or one of the others cannot be read.
records::ListRead<Customer> counterparties(const Reply &reply, const QString &excludedType);
} // namespace replies
