/*
 * Serves counterparties, their payments and the allocation of payments to receivings, with
 * handlers that share one Organisation. A counterparty's balance is a stored running figure, not a
 * sum worked out on reading, so a handler that creates, changes or deletes a payment must also
 * send the difference through balanceEffect and addBalance. Payment handlers build the changed
 * payment in memory, run their checks and store it last, so a refused request stores no payment
 * and moves no balance. Allocations live inside the payment object and leave the balance alone.
 */
#include "routes.h"
#include "views.h"

namespace {
using views::str;

const QString kNoPartner = QStringLiteral("Kontragent topilmadi");
const QString kNoPayment = QStringLiteral("To'lov topilmadi");

// Adds delta to the stored balance by reading the row, changing the copy and putting it back;
// without the put the change would be lost. A balance of 500 with a delta of -200 ends at 300. An
// id without a row is ignored quietly, so a payment can still be edited or deleted when its
// counterparty cannot be found.
void addBalance(Organisation &org, const QString &cpId, double delta)
{
    QJsonObject c = org.counterparties.get(cpId);
    if (c.isEmpty())
        return;
    c.insert(QStringLiteral("balance"), c.value(QStringLiteral("balance")).toDouble() + delta);
    org.counterparties.put(c);
}

// Money in lowers what a customer owes; money out lowers what we owe a supplier.
double balanceEffect(const QJsonObject &payment)
{
    const double amount = payment.value(QStringLiteral("amount")).toDouble();
    // A positive balance means the counterparty owes us. An INCOMING payment of 200 therefore
    // gives -200, and an OUTGOING one of 200 gives +200.
    return str(payment, "type") == QLatin1String("INCOMING") ? -amount : amount;
}

// Sums the amounts embedded in the payment; a payment without allocations gives 0.
double allocated(const QJsonObject &payment)
{
    double sum = 0;
    for (const QJsonValue &a : payment.value(QStringLiteral("allocations")).toArray())
        sum += a.toObject().value(QStringLiteral("amount")).toDouble();
    return sum;
}

// Validates one allocation and returns it with a fresh id, but stores nothing: the caller appends
// it to the payment and puts that. The amount is checked here only for being positive; whether it
// fits into the payment is left to checkAllocations, which needs the whole list.
QJsonObject allocation(Organisation &org, const Fields &f)
{
    const QString receiving = f.text(QStringLiteral("receivingId"));
    org.receivings.require(receiving, QStringLiteral("Kirim topilmadi"));
    const double amount = f.number(QStringLiteral("amount"));
    if (amount <= 0)
        refuse(400, QStringLiteral("Summa 0 dan katta bo'lishi kerak"));
    return {{QStringLiteral("id"), org.newId(QStringLiteral("alc"))},
            {QStringLiteral("receivingId"), receiving},
            {QStringLiteral("amount"), amount}};
}

// Builds the reply form of a payment: the counterparty and each receiving are looked up at reading
// time and added to a copy, so the stored payment keeps just the ids.
QJsonObject paymentView(const Organisation &org, const QJsonObject &p)
{
    QJsonObject out = p;
    out.insert(QStringLiteral("counterparty"), views::ref(org.counterparties, str(p, "counterpartyId")));
    QJsonArray allocs;
    for (const QJsonValue &v : p.value(QStringLiteral("allocations")).toArray()) {
        QJsonObject a = v.toObject();
        const QJsonObject rec = org.receivings.get(str(a, "receivingId"));
        a.insert(QStringLiteral("receiving"),
                 rec.isEmpty() ? QJsonValue(QJsonValue::Null)
                               : QJsonObject{{QStringLiteral("id"), str(rec, "id")},
                                             {QStringLiteral("number"), rec.value("number")}});
        allocs.append(a);
    }
    out.insert(QStringLiteral("allocations"), allocs);
    return out;
}

void checkAllocations(const QJsonObject &payment)
{
    // The small margin absorbs rounding in sums of doubles: 0.1 + 0.2 comes out slightly above 0.3
    // and would otherwise be refused for a payment of 0.3.
    if (allocated(payment) > payment.value(QStringLiteral("amount")).toDouble() + 1e-6)
        refuse(400, QStringLiteral("Taqsimlangan summa to'lovdan ko'p"));
}
} // namespace

void addPartnerRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("GET", "/api/counterparties", [&org](DemoRequest &req) {
        const QString q = req.queryValue(QStringLiteral("q"));
        const QString type = req.queryValue(QStringLiteral("type"));
        QJsonArray data;
        for (const QJsonObject &cp : org.counterparties.rows())
            if (views::matches(str(cp, "name") + u' ' + str(cp, "phone"), q) &&
                (type.isEmpty() || str(cp, "type") == type))
                data.append(views::counterparty(cp));
        return DemoReply::data(data);
    });

    r.add("GET", "/api/counterparties/:id", [&org](DemoRequest &req) {
        return DemoReply::data(views::counterparty(org.counterparties.require(req.param("id"), kNoPartner)));
    });

    r.add("POST", "/api/counterparties", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        QJsonObject cp{{QStringLiteral("id"), org.newId(QStringLiteral("cp"))},
                       {QStringLiteral("name"), f.text(QStringLiteral("name")).trimmed()},
                       {QStringLiteral("balance"), 0},
                       {QStringLiteral("cashbackBalance"), 0},
                       {QStringLiteral("createdAt"), org.nowIso()}};
        const QString type = f.optText(QStringLiteral("type")).value_or(QStringLiteral("CUSTOMER"));
        if (!QStringList{"CUSTOMER", "SUPPLIER", "BOTH"}.contains(type))
            refuse(400, QStringLiteral("Kontragent turi noto'g'ri"));
        cp.insert(QStringLiteral("type"), type);
        // Blank optional fields are left out instead of being stored as empty text.
        for (const char *key : {"phone", "firstName", "lastName", "email", "telegramUsername", "imageUrl"})
            if (const auto v = f.optText(QLatin1String(key)); v && !v->trimmed().isEmpty())
                cp.insert(QLatin1String(key), v->trimmed());
        org.counterparties.put(cp);
        return DemoReply::data(views::counterparty(cp), 201);
    });

    r.add("PUT", "/api/counterparties/:id", [&org](DemoRequest &req) {
        QJsonObject cp = org.counterparties.require(req.param("id"), kNoPartner);
        const Fields f = req.fields();
        cp.insert(QStringLiteral("name"), f.text(QStringLiteral("name")).trimmed());
        // An absent phone counts as an empty one here, so a request without it removes the stored
        // number. Fields other than name and phone keep their stored values.
        const QString phone = f.optText(QStringLiteral("phone")).value_or(QString()).trimmed();
        if (phone.isEmpty())
            cp.remove(QStringLiteral("phone"));
        else
            cp.insert(QStringLiteral("phone"), phone);
        org.counterparties.put(cp);
        return DemoReply::data(views::counterparty(cp));
    });

    r.add("GET", "/api/counterparties/:id/payments", [&org](DemoRequest &req) {
        // Called only for its refusal: without it an unknown id would get an empty list, just like
        // a counterparty without payments.
        org.counterparties.require(req.param("id"), kNoPartner);
        QList<QJsonObject> rows;
        for (const QJsonObject &p : org.payments.rows())
            if (str(p, "counterpartyId") == req.param("id"))
                rows.append(p);
        return DemoReply::data(views::array(views::newestFirst(rows)));
    });

    // Sends nothing itself; it answers which channel a reminder would take. Telegram goes before
    // SMS when both are known, and a counterparty with a balance of zero or less has no debt to be
    // reminded of.
    r.add("POST", "/api/marketing/remind", [&org](DemoRequest &req) {
        const QJsonObject cp =
            org.counterparties.require(req.fields().text(QStringLiteral("counterpartyId")), kNoPartner);
        if (cp.value(QStringLiteral("balance")).toDouble() <= 0)
            refuse(400, QStringLiteral("Kontragentning qarzi yo'q"));
        QString channel;
        if (!str(cp, "telegramUsername").isEmpty())
            channel = QStringLiteral("telegram");
        else if (!str(cp, "phone").isEmpty())
            channel = QStringLiteral("sms");
        else
            refuse(400, QStringLiteral("Kontragentda telefon ham, Telegram ham yo'q"));
        return DemoReply::data(QJsonObject{{QStringLiteral("channel"), channel}});
    });

    r.add("GET", "/api/payments", [&org](DemoRequest &req) {
        const QString search = req.queryValue(QStringLiteral("search"));
        const int take = views::queryInt(req, QStringLiteral("take"), 30, 0, 1000);
        const int skip = views::queryInt(req, QStringLiteral("skip"), 0, 0, 1000000);
        QList<QJsonObject> rows;
        for (const QJsonObject &p : views::newestFirst(org.payments.rows())) {
            // One search text covers the payment number, the comment and the counterparty's name.
            const QString hay = QString::number(p.value(QStringLiteral("number")).toInt()) + u' ' +
                                str(p, "comment") + u' ' +
                                str(org.counterparties.get(str(p, "counterpartyId")), "name");
            if (views::matches(hay, search))
                rows.append(p);
        }
        return DemoReply::data(
            views::array(rows.mid(skip, take), [&org](const QJsonObject &p) { return paymentView(org, p); }));
    });

    r.add("POST", "/api/payments", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        const QString type = f.text(QStringLiteral("type"));
        if (type != QLatin1String("INCOMING") && type != QLatin1String("OUTGOING"))
            refuse(400, QStringLiteral("To'lov turi noto'g'ri"));
        const QString cp = f.text(QStringLiteral("counterpartyId"));
        org.counterparties.require(cp, kNoPartner);
        const double amount = f.number(QStringLiteral("amount"));
        if (amount <= 0)
            refuse(400, QStringLiteral("Summa 0 dan katta bo'lishi kerak"));
        const QString date = f.optText(QStringLiteral("date")).value_or(org.nowIso());
        if (!views::time(date).isValid())
            refuse(400, QStringLiteral("Sana noto'g'ri"));
        const QString currency = f.optText(QStringLiteral("currency")).value_or(QStringLiteral("UZS"));
        // The rate is discarded; the call serves as a check of the currency code before the
        // payment is built.
        views::rateOf(org, currency);
        QJsonObject p{{QStringLiteral("id"), org.newId(QStringLiteral("pay"))},
                      {QStringLiteral("number"), org.payments.nextNumber()},
                      {QStringLiteral("type"), type},
                      {QStringLiteral("counterpartyId"), cp},
                      {QStringLiteral("amount"), amount},
                      {QStringLiteral("currency"), currency},
                      {QStringLiteral("date"), date},
                      {QStringLiteral("comment"), f.optText(QStringLiteral("comment")).value_or(QString())}};
        QJsonArray allocs;
        const QJsonArray given = f.optList(QStringLiteral("allocations")).value_or(QJsonArray());
        // Each allocation is validated on its own first; their sum is compared with the amount
        // once the list is complete.
        for (qsizetype i = 0; i < given.size(); ++i)
            allocs.append(allocation(org, Fields(f.objectAt(given, i, QStringLiteral("allocations")))));
        p.insert(QStringLiteral("allocations"), allocs);
        checkAllocations(p);
        org.payments.put(p);
        // Paying a supplier 300 when the balance is -300 brings it to 0.
        addBalance(org, cp, balanceEffect(p));
        return DemoReply::data(paymentView(org, p), 201);
    });

    r.add("PUT", "/api/payments/:id", [&org](DemoRequest &req) {
        QJsonObject p = org.payments.require(req.param("id"), kNoPayment);
        // The untouched copy is needed below to work out how far the balance has to move.
        const QJsonObject old = p;
        const Fields f = req.fields();
        if (const auto amount = f.optNumber(QStringLiteral("amount"))) {
            if (*amount <= 0)
                refuse(400, QStringLiteral("Summa 0 dan katta bo'lishi kerak"));
            p.insert(QStringLiteral("amount"), *amount);
        }
        if (const auto comment = f.optText(QStringLiteral("comment")))
            p.insert(QStringLiteral("comment"), *comment);
        // Run even when no allocation changed, because a lowered amount may no longer cover the
        // existing ones.
        checkAllocations(p);
        org.payments.put(p);
        // Only the difference is applied. Raising an INCOMING payment from 100 to 150 gives -150 -
        // (-100) = -50, and a change of comment alone gives 0. Type and counterparty cannot change
        // here, so both effects belong to the same balance.
        addBalance(org, str(p, "counterpartyId"), balanceEffect(p) - balanceEffect(old));
        return DemoReply::data(paymentView(org, p));
    });

    r.add("DELETE", "/api/payments/:id", [&org](DemoRequest &req) {
        const QJsonObject p = org.payments.require(req.param("id"), kNoPayment);
        org.payments.remove(str(p, "id"));
        // The payment's effect is taken back with the opposite sign: deleting an INCOMING 100 adds
        // 100 to the debt again. The copy read before the removal supplies the amount.
        addBalance(org, str(p, "counterpartyId"), -balanceEffect(p));
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(p, "id")}});
    });

    r.add("POST", "/api/payments/:id/allocations", [&org](DemoRequest &req) {
        QJsonObject p = org.payments.require(req.param("id"), kNoPayment);
        const QJsonObject a = allocation(org, req.fields());
        QJsonArray allocs = p.value(QStringLiteral("allocations")).toArray();
        allocs.append(a);
        p.insert(QStringLiteral("allocations"), allocs);
        // The new allocation is checked together with the earlier ones: with 80 of 100 already
        // allocated, another 30 is refused and the stored payment stays as it was.
        checkAllocations(p);
        org.payments.put(p);
        return DemoReply::data(a, 201);
    });

    r.add("DELETE", "/api/payments/:id/allocations/:alloc", [&org](DemoRequest &req) {
        QJsonObject p = org.payments.require(req.param("id"), kNoPayment);
        QJsonArray kept;
        for (const QJsonValue &a : p.value(QStringLiteral("allocations")).toArray())
            if (str(a.toObject(), "id") != req.param("alloc"))
                kept.append(a);
        // Equal sizes mean that no allocation carried the given id, so there is nothing to delete.
        if (kept.size() == p.value(QStringLiteral("allocations")).toArray().size())
            refuse(404, QStringLiteral("Taqsimot topilmadi"));
        p.insert(QStringLiteral("allocations"), kept);
        org.payments.put(p);
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), req.param("alloc")}});
    });
}
