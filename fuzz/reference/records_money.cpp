/*
 * Describes how the JSON of accounts, cash operations, currencies, customers and payments maps
 * onto records. The accessors hand out const descriptors built once, on first use, and C++ runs
 * that initialisation a single time even when threads race for it. moneyMove() supplies the fields
 * that cash operations and counterparty payments share, and payment() pulls in allocation(), which
 * in turn relies on documentNumber() to tell a missing document from one without a number.
 */
#include "reference/records.h"

namespace ref {

// isBank is derived and not read from a flag: it compares "type" with the text "BANK", so other
// types of account are not told apart in the record.
const Desc<CashAccount> &cashAccount()
{
    static const Desc<CashAccount> d = Desc<CashAccount>("CashAccount")
                                           .requiredId("id", &CashAccount::id)
                                           .textOpt("name", &CashAccount::name)
                                           .textIs("type", "BANK", &CashAccount::isBank)
                                           .number("balance", &CashAccount::balance);
    return d;
}

namespace {
// The fields a cash operation and a counterparty's payment share.
template <typename T> Desc<T> &moneyMove(Desc<T> &d)
{
    // Works for any T that has members named type, amount, date and comment. It changes the
    // descriptor passed in and returns it, so a caller can go on chaining. payment() does not use
    // it, because there the comment is optional and here it is not.
    return d.text("type", &T::type)
        .number("amount", &T::amount)
        .textOpt("date", &T::date)
        .text("comment", &T::comment);
}
} // namespace

// Adds to the shared fields the shift's number and, two levels down, the name of its retail point.
const Desc<CashOp> &cashOp()
{
    static const Desc<CashOp> d = [] {
        Desc<CashOp> d("CashOp");
        // The return value of moneyMove() is d itself, so these two fields land in the local that
        // is returned below.
        moneyMove(d)
            .written("shift.number", &CashOp::shiftNumber)
            .textOpt("shift.retailPoint.name", &CashOp::pointName);
        return d;
    }();
    return d;
}

// Has just the shared fields. A field that only this record needs belongs here and not in
// moneyMove(), which would add it to cash operations too.
const Desc<CounterpartyPayment> &counterpartyPayment()
{
    static const Desc<CounterpartyPayment> d = [] {
        Desc<CounterpartyPayment> d("CounterpartyPayment");
        moneyMove(d);
        return d;
    }();
    return d;
}

// The date goes through text here but through textOpt in moneyMove(), so the two records do not
// treat a missing date alike.
const Desc<Expense> &expense()
{
    static const Desc<Expense> d = Desc<Expense>("Expense")
                                       .number("amount", &Expense::amount)
                                       .text("article", &Expense::article)
                                       .text("comment", &Expense::comment)
                                       .text("date", &Expense::date)
                                       .text("account.name", &Expense::accountName)
                                       .text("counterparty.name", &Expense::counterpartyName);
    return d;
}

// The code identifies a currency and is required. The rate is optional, so a currency without one
// is not mistaken for one with a rate of 0.
const Desc<Currency> &currency()
{
    static const Desc<Currency> d = Desc<Currency>("Currency")
                                        .requiredText("code", &Currency::code)
                                        .flag("isBase", &Currency::isBase)
                                        .text("symbol", &Currency::symbol)
                                        .looseNumberOpt("rate", &Currency::rate)
                                        .flag("isDefault", &Currency::isDefault);
    return d;
}

// Watch the last field: the member isBase is filled from the key "isDefault", whereas currency()
// reads "isBase" and "isDefault" into separate members. Here the id is required and the code is
// not, the reverse of currency().
const Desc<CurrencyRate> &currencyRate()
{
    static const Desc<CurrencyRate> d = Desc<CurrencyRate>("CurrencyRate")
                                            .requiredId("id", &CurrencyRate::id)
                                            .text("code", &CurrencyRate::code)
                                            .text("name", &CurrencyRate::name)
                                            .text("symbol", &CurrencyRate::symbol)
                                            .number("rate", &CurrencyRate::rate)
                                            .isTrue("isDefault", &CurrencyRate::isBase);
    return d;
}

// The id is required as text, not through the id rule used by most records here.
const Desc<Customer> &customer()
{
    static const Desc<Customer> d = Desc<Customer>("Customer")
                                        .requiredText("id", &Customer::id)
                                        .strictText("name", &Customer::name)
                                        .strictText("phone", &Customer::phone)
                                        .number("balance", &Customer::balance)
                                        .number("cashbackBalance", &Customer::cashbackBalance);
    return d;
}

namespace {
// The number of a document map under `key`, "" when it has none; none
// when there is no such map.
std::optional<QString> documentNumber(const QJsonObject &o, const char *key)
{
    // A missing key gives an undefined value, which is not an object, so it ends up as none just
    // like null or a plain string.
    const QJsonValue doc = o.value(QLatin1String(key));
    if (!doc.isObject())
        return std::nullopt;
    // For {"receiving": {}} the result is "", for {"receiving": null} it is none. Callers can thus
    // tell that a document is attached even when its number is absent.
    return written(doc.toObject().value(QStringLiteral("number"))).value_or(QString());
}

// The three document fields are worked out independently, and nothing here demands that exactly
// one of them be present. In each, the custom() name matches the key the lambda passes to
// documentNumber().
const Desc<PaymentAllocation> &allocation()
{
    static const Desc<PaymentAllocation> d =
        Desc<PaymentAllocation>("PaymentAllocation")
            .idOr("id", &PaymentAllocation::id)
            .number("amount", &PaymentAllocation::amount)
            .custom("receiving", &PaymentAllocation::receivingNumber,
                    [](const QJsonObject &o, Reading &) { return documentNumber(o, "receiving"); })
            .custom("shipment", &PaymentAllocation::shipmentNumber,
                    [](const QJsonObject &o, Reading &) { return documentNumber(o, "shipment"); })
            .custom("invoice", &PaymentAllocation::invoiceNumber,
                    [](const QJsonObject &o, Reading &) { return documentNumber(o, "invoice"); });
    return d;
}
} // namespace

// The id is required for the payment but not for its allocations. Date, comment and both names are
// optional and can be none.
const Desc<Payment> &payment()
{
    static const Desc<Payment> d = Desc<Payment>("Payment")
                                       .requiredId("id", &Payment::id)
                                       .text("type", &Payment::type)
                                       .written("number", &Payment::number)
                                       .textOpt("date", &Payment::date)
                                       .number("amount", &Payment::amount)
                                       .textOpt("comment", &Payment::comment)
                                       .textOpt("counterparty.name", &Payment::counterpartyName)
                                       .textOpt("account.name", &Payment::accountName)
                                       // Allocations that are not objects settle nothing; one that
                                       // cannot be read refuses the payment.
                                       .field(listOf<Payment>("allocations", &Payment::allocations,
                                                              allocation(), Elements::SkipNonObjects));
    return d;
}

} // namespace ref
