/*
 * Builds the texts for a payment's time, amount and settled documents, and combines them into a
 * finished register row. The functions keep no state and depend only on the payment given.
 */
#include "features/payments/payment_texts.h"

#include "core/format.h"

namespace payments {

QString dateText(const Payment &p)
{
    const QDateTime t = p.time();
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

QStringList allocationLabels(const Payment &p)
{
    QStringList out;
    for (const PaymentAllocation &a : p.allocations) {
        // The three tests are independent: an allocation with receiving 12 and invoice 7 adds two
        // labels, and one with no number adds none.
        if (a.receivingNumber)
            out << QStringLiteral("Qabul #") + *a.receivingNumber;
        if (a.shipmentNumber)
            out << QStringLiteral("Jo'natma #") + *a.shipmentNumber;
        if (a.invoiceNumber)
            out << QStringLiteral("Hisob #") + *a.invoiceNumber;
    }
    return out;
}

QString allocationTitle(const PaymentAllocation &a)
{
    // Here the first number found wins, so the same allocation is titled by its receiving alone.
    if (a.receivingNumber)
        return QStringLiteral("Qabul #") + *a.receivingNumber;
    if (a.shipmentNumber)
        return QStringLiteral("Jo'natma #") + *a.shipmentNumber;
    if (a.invoiceNumber)
        return QStringLiteral("Hisob #") + *a.invoiceNumber;
    return QStringLiteral("Bog'lama");
}

QString signedAmount(const Payment &p)
{
    return (p.incoming() ? QStringLiteral("+") : QString(QChar(0x2212))) + fmt::money(p.amount);
}

} // namespace payments

PaymentRow PaymentRow::of(const Payment &p)
{
    PaymentRow r;
    r.id = p.id;
    r.incoming = p.incoming();
    r.title = p.counterpartyName.value_or(QString());
    // Covers a missing name as well as an empty one.
    if (r.title.isEmpty())
        r.title = QStringLiteral("—");
    r.subtitle = u'#' + p.number + QStringLiteral(" · ") + payments::dateText(p);
    r.labels = payments::allocationLabels(p).join(QStringLiteral(", "));
    r.amountText = payments::signedAmount(p);
    return r;
}
