/*
 * Sends the back office's counterparty, payment and allocation requests and judges their replies.
 * Request structs write their own JSON bodies, and each write pairs a body with a rule that says
 * which answers count and which text stands in for a missing message. Creations and payments
 * demand a reply object with data, while edits, deletions and allocations are judged with a looser
 * rule. Overloads taking loose arguments only fill a request struct and call the overload that
 * takes it, so each body is built in one place. List reads give the whole list or none.
 */
#include "backoffice/counterparty_endpoints.h"

namespace {
const QString kCounterparties = QStringLiteral("/api/counterparties");
const QString kPayments = QStringLiteral("/api/payments");
// The refusal text for writes that have no wording of their own.
const QString kXato = QStringLiteral("Xato");

// Writes that must read the reply as an object before anything else.
WriteRule objectReply(const QString &fallback, NeedData data)
{
    // The caller chooses how much "data" must hold: an object when a record is read from it
    // afterwards, mere presence when nothing is.
    WriteRule rule = WriteRule::of(fallback);
    rule.data = data;
    rule.wrongDataIsFault = true;
    rule.objectFirst = true;
    rule.created();
    return rule;
}

// The one allocation a payment to a receiving carries: [{"receivingId", "amount"}].
OrderedJson allocation(const QString &receivingId, double amount)
{
    // For receiving "r1" and 500 the result is [{"receivingId":"r1","amount":500}]: a list even
    // for a single entry.
    OrderedJson one = OrderedJson::object();
    one.add("receivingId", receivingId).add("amount", amount);
    OrderedJson list = OrderedJson::array();
    list.append(std::move(one));
    return list;
}

// Updates and deletions: an empty refusal is the fallback, other non-objects unreadable.
WriteRule statusFirst(const QString &fallback)
{
    // Sets no demand on "data", since the callers return the result without reading a record from
    // it.
    WriteRule rule = WriteRule::of(fallback);
    rule.emptyBodyFallback = true;
    return rule;
}

// The created counterparty; a "data" it cannot be read from is the server's fault.
WriteResult withCustomer(WriteResult result, const WriteRule &)
{
    // A refused write passes through untouched, with its message intact; its payload is not looked
    // at.
    if (!result.ok)
        return result;
    // A payload that is no object becomes an empty one here, and whether that is readable is left
    // to fromJson.
    const auto customer = Customer::fromJson(result.payload.toObject());
    if (!customer)
        return WriteResult::unreadable(result);
    // Callers find the record under "customer" in the result's values, so renaming this key means
    // changing them too.
    result.values.insert(QStringLiteral("customer"), QVariant::fromValue(*customer));
    return result;
}
} // namespace

OrderedJson NewCustomer::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // The type is fixed. Name and first name are sent in every case, whereas the optional fields
    // go through opt, which drops the keys that have no value. photoFile is not part of the body.
    body.add("name", name)
        .add("type", "CUSTOMER")
        .add("phone", OrderedJson::opt(phone))
        .add("firstName", firstName)
        .add("lastName", OrderedJson::opt(lastName))
        .add("email", OrderedJson::opt(email))
        .add("telegramUsername", OrderedJson::opt(telegramUsername))
        .add("imageUrl", OrderedJson::opt(imageUrl));
    return body;
}

QByteArray NewCustomer::keyContent() const
{
    // Works on a copy, so the request itself still sends the real imageUrl. With a photo chosen,
    // the local path stands in for the url: "/tmp/a.jpg" counts as "file:/tmp/a.jpg". The key
    // content then stays the same whatever url imageUrl holds. Without a photo, the url itself
    // counts.
    NewCustomer same = *this;
    if (!photoFile.isEmpty())
        same.imageUrl = QStringLiteral("file:") + photoFile;
    return same.toJson().keyContent();
}

OrderedJson NewCounterparty::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // A phone that is none or empty is left out. The arguments of addIf are evaluated even when
    // its condition is false, so opt(phone) is used here: *phone would read an empty optional.
    body.add("name", name)
        .add("type", type)
        .addIf(phone && !phone->isEmpty(), "phone", OrderedJson::opt(phone));
    return body;
}

OrderedJson CounterpartyEdit::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // Unlike on creation, the phone is sent even when empty, so clearing it reaches the server.
    body.add("name", name).add("phone", phone);
    return body;
}

OrderedJson DebtReminder::toJson() const
{
    OrderedJson body = OrderedJson::object();
    body.add("counterpartyId", counterpartyId);
    return body;
}

OrderedJson DebtRepayment::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // A repayment is money coming in and names no receiving, so it carries no allocations.
    body.add("type", "INCOMING").add("counterpartyId", counterpartyId).add("amount", amount);
    return body;
}

OrderedJson NewPayment::toJson() const
{
    OrderedJson body = OrderedJson::object();
    body.add("type", type)
        .add("counterpartyId", counterpartyId)
        .add("amount", amount)
        .add("comment", OrderedJson::opt(comment));
    // The full amount goes to the one receiving: a payment of 500 is allocated as 500. paySupplier
    // is the method that can allocate a different sum.
    if (receivingId)
        body.add("allocations", allocation(*receivingId, amount));
    return body;
}

OrderedJson PaymentEdit::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // Without an amount the key is dropped, but the comment is sent each time, even when empty.
    body.add("amount", OrderedJson::opt(amount)).add("comment", comment);
    return body;
}

OrderedJson NewAllocation::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // The payment's id is missing from the body on purpose of the address: allocatePayment places
    // it in the path.
    body.add("receivingId", receivingId).add("amount", amount);
    return body;
}

records::ListRead<Customer> replies::counterparties(const Reply &reply, const QString &excludedType)
{
    const std::optional<QJsonValue> data = readData(reply);
    // An empty list is a valid answer and stays apart from none, which stands for a failed or
    // unreadable reply.
    if (reply.failed || !data || !data->isArray())
        return std::nullopt;
    QList<Customer> out;
    for (const QJsonValue &v : data->toArray()) {
        // One unreadable element spoils the whole list.
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject o = v.toObject();
        // Excluded rows are skipped before they are parsed, so one that fromJson could not read
        // does no harm. A row without a type stays in, and an empty excludedType switches the
        // filter off.
        if (!excludedType.isEmpty() && o.value(QStringLiteral("type")) == excludedType)
            continue;
        const auto customer = Customer::fromJson(o);
        if (!customer)
            return std::nullopt;
        out.append(*customer);
    }
    return out;
}

QCoro::Task<records::ListRead<Customer>> CounterpartyEndpoints::counterparties(QString q,
                                                                               QString excludedType)
{
    // The excluded type is not part of the query. The filter runs on the reply, so fewer rows can
    // come back than the server sent.
    const Reply r = co_await frame().get(kCounterparties, Query().add("q", q).add("lite", "1"));
    co_return replies::counterparties(r, excludedType);
}

QCoro::Task<records::ListRead<Customer>> CounterpartyEndpoints::loadCounterparties(QString q)
{
    // The empty type means that nothing is excluded.
    co_return co_await counterparties(q, QString());
}

QCoro::Task<records::ListRead<Customer>> CounterpartyEndpoints::searchCustomers(QString q)
{
    // Excludes suppliers instead of asking for customers, so a counterparty of a third type, or of
    // none, is found by this search and by searchSuppliers too.
    co_return co_await counterparties(q, QStringLiteral("SUPPLIER"));
}

QCoro::Task<records::ListRead<Customer>> CounterpartyEndpoints::searchSuppliers(QString q)
{
    co_return co_await counterparties(q, QStringLiteral("CUSTOMER"));
}

QCoro::Task<WriteResult> CounterpartyEndpoints::createCounterparty(NewCounterparty counterparty,
                                                                   ActionKey key)
{
    const OrderedJson body = counterparty.toJson();
    // An object is demanded because withCustomer reads the new record from the payload.
    const WriteRule rule = objectReply(QStringLiteral("Saqlanmadi"), NeedData::Object);
    co_return withCustomer(co_await frame().post(kCounterparties, body, rule, key), rule);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::updateCounterparty(RecordChange<CounterpartyEdit> edit,
                                                                   ActionKey key)
{
    const OrderedJson body = edit.toJson();
    // The id travels in the path. The result comes back as it is, with no "customer" value, unlike
    // after a creation.
    co_return co_await frame().put(kCounterparties + u'/' + RepositoryFrame::seg(edit.id), body,
                                   statusFirst(kXato), key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::createCustomer(NewCustomer c, ActionKey key)
{
    // Posts to the same address as createCounterparty, with a fuller body. A picture reaches the
    // server only through imageUrl, so that has to be filled in before this call.
    const OrderedJson body = c.toJson();
    const WriteRule rule = objectReply(kXato, NeedData::Object);
    co_return withCustomer(co_await frame().post(kCounterparties, body, rule, key), rule);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::sendDebtReminder(DebtReminder reminder, ActionKey key)
{
    WriteRule rule = objectReply(kXato, NeedData::Object);
    // Set after objectReply has finished, so it replaces the success statuses of that rule: only
    // 200 passes for a reminder.
    rule.success = {200};
    const OrderedJson body = reminder.toJson();
    WriteResult result = co_await frame().post(QStringLiteral("/api/marketing/remind"), body, rule, key);
    result.takeText(QStringLiteral("channel"));
    co_return result;
}

QCoro::Task<records::ListRead<CounterpartyPayment>> CounterpartyEndpoints::counterpartyPayments(QString id)
{
    const Reply r =
        co_await frame().get(kCounterparties + u'/' + RepositoryFrame::seg(id) + QStringLiteral("/payments"));
    co_return records::readListRead<CounterpartyPayment>(r);
}

QCoro::Task<records::ListRead<Payment>> CounterpartyEndpoints::paymentsPage(QString search, int skip)
{
    // The search is trimmed first, so one made of blanks counts as empty. skip is an offset in
    // rows, not a page number: the page after skip 0 starts at kPaymentPage.
    const Reply r = co_await frame().get(
        kPayments,
        Query().addNonEmpty("search", search.trimmed()).add("take", kPaymentPage).add("skip", skip));
    co_return records::readListRead<Payment>(r);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::postPayment(OrderedJson body, ActionKey key)
{
    // The common end of paySupplier, repayDebt and createPayment. Presence of "data" is enough
    // because no record is read from it.
    co_return co_await frame().post(kPayments, body, objectReply(kXato, NeedData::Present), key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::paySupplier(SupplierPayment p, ActionKey key)
{
    // Built here, not by NewPayment, because this body also has a currency and a date. The
    // direction is fixed to outgoing.
    OrderedJson body = OrderedJson::object();
    body.add("type", "OUTGOING")
        .add("counterpartyId", p.counterpartyId)
        .add("amount", p.amount)
        .add("currency", OrderedJson::opt(p.currency))
        .add("date", OrderedJson::opt(p.date))
        .add("comment", OrderedJson::opt(p.comment));
    // The allocated sum may differ from the payment: 1000 with an allocationAmount of 600
    // allocates 600, and without one it allocates the full 1000.
    if (p.receivingId)
        body.add("allocations", allocation(*p.receivingId, p.allocationAmount.value_or(p.amount)));
    co_return co_await postPayment(body, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::repayDebt(DebtRepayment repayment, ActionKey key)
{
    const OrderedJson body = repayment.toJson();
    co_return co_await postPayment(body, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::repayDebt(QString counterpartyId, double amount,
                                                          ActionKey key)
{
    // The struct's type selects the other overload, so this does not call itself. That overload
    // takes its argument by value and works on its own copy.
    const DebtRepayment request{counterpartyId, amount};
    co_return co_await repayDebt(request, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::createPayment(NewPayment payment, ActionKey key)
{
    const OrderedJson body = payment.toJson();
    co_return co_await postPayment(body, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::updatePayment(RecordChange<PaymentEdit> edit, ActionKey key)
{
    const OrderedJson body = edit.toJson();
    // Edits go to the payment's own address. Its allocations are not part of this body; they are
    // added and removed by the two allocation methods.
    co_return co_await frame().put(kPayments + u'/' + RepositoryFrame::seg(edit.id), body,
                                   statusFirst(QStringLiteral("Saqlanmadi")), key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::deletePayment(RecordAction payment, ActionKey key)
{
    // A deletion has no body: the id in the path is all that names the payment.
    co_return co_await frame().del(kPayments + u'/' + RepositoryFrame::seg(payment.id),
                                   statusFirst(QStringLiteral("O'chirilmadi")), key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::allocatePayment(NewAllocation a, ActionKey key)
{
    WriteRule rule = statusFirst(kXato);
    // Added for this write alone among those using statusFirst, since it makes a new record where
    // the others change or remove one.
    rule.created();
    const OrderedJson body = a.toJson();
    co_return co_await frame().post(kPayments + u'/' + RepositoryFrame::seg(a.paymentId) +
                                        QStringLiteral("/allocations"),
                                    body, rule, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::deallocatePayment(AllocationRemoval removal, ActionKey key)
{
    // Both ids are in the path, the payment first and then its allocation.
    co_return co_await frame().del(kPayments + u'/' + RepositoryFrame::seg(removal.paymentId) +
                                       QStringLiteral("/allocations/") +
                                       RepositoryFrame::seg(removal.allocationId),
                                   statusFirst(kXato), key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::createCounterparty(QString name, std::optional<QString> phone,
                                                                   QString type, ActionKey key)
{
    // Filled by position in the struct's field order, which puts the phone before the type.
    const NewCounterparty request{name, phone, type};
    co_return co_await createCounterparty(request, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::updateCounterparty(QString id, QString name, QString phone,
                                                                   ActionKey key)
{
    // The inner braces fill the edit itself; the outer id only says which record it belongs to.
    const RecordChange<CounterpartyEdit> request{id, {name, phone}};
    co_return co_await updateCounterparty(request, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::sendDebtReminder(QString counterpartyId, ActionKey key)
{
    const DebtReminder request{counterpartyId};
    co_return co_await sendDebtReminder(request, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::createPayment(QString type, QString counterpartyId,
                                                              double amount, std::optional<QString> comment,
                                                              std::optional<QString> receivingId,
                                                              ActionKey key)
{
    // The comment and the receiving id are both optional texts, so the compiler would not notice a
    // swap: toJson would then write an allocation for the comment.
    const NewPayment request{type, counterpartyId, amount, comment, receivingId};
    co_return co_await createPayment(request, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::updatePayment(QString id, std::optional<double> amount,
                                                              QString comment, ActionKey key)
{
    // To change only the amount, pass the current comment along, because an empty one is sent as
    // empty.
    const RecordChange<PaymentEdit> request{id, {amount, comment}};
    co_return co_await updatePayment(request, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::deletePayment(QString id, ActionKey key)
{
    const RecordAction request{id};
    co_return co_await deletePayment(request, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::allocatePayment(QString paymentId, QString receivingId,
                                                                double amount, ActionKey key)
{
    // The first id ends up in the path and the second in the body; both are texts, so their order
    // matters.
    const NewAllocation request{paymentId, receivingId, amount};
    co_return co_await allocatePayment(request, key);
}

QCoro::Task<WriteResult> CounterpartyEndpoints::deallocatePayment(QString paymentId, QString allocId,
                                                                  ActionKey key)
{
    // Payment first, allocation second, matching the order in the path.
    const AllocationRemoval request{paymentId, allocId};
    co_return co_await deallocatePayment(request, key);
}
