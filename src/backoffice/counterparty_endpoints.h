#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/counterparty_payment.h"
#include "backoffice/records/customer.h"
#include "backoffice/records/payment.h"
#include "backoffice/records/record_reader.h"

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
    // values: customer
    QCoro::Task<WriteResult> createCounterparty(QString name, std::optional<QString> phone, QString type,
                                                ActionKey key = {});
    QCoro::Task<WriteResult> updateCounterparty(QString id, QString name, QString phone, ActionKey key = {});
    QCoro::Task<WriteResult> createCustomer(NewCustomer customer, ActionKey key = {});     // values: customer
    QCoro::Task<WriteResult> sendDebtReminder(QString counterpartyId, ActionKey key = {}); // values: channel

    // None when the read failed.
    QCoro::Task<records::ListRead<CounterpartyPayment>> counterpartyPayments(QString id);
    // One page of the register (kPaymentPage rows from `skip`) as records;
    // none when the read failed.
    static constexpr int kPaymentPage = 30;
    QCoro::Task<records::ListRead<Payment>> paymentsPage(QString search, int skip);
    QCoro::Task<WriteResult> paySupplier(SupplierPayment payment, ActionKey key = {});
    QCoro::Task<WriteResult> repayDebt(QString counterpartyId, double amount, ActionKey key = {});
    // type: "INCOMING" or "OUTGOING"; a receiving gets the whole amount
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
