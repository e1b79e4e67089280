#pragma once

#include "backoffice/records/payment.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

namespace payments {

// The time in the computer's zone, "dd.MM.yyyy HH:mm:ss"; empty when the
// date is missing or not ISO-8601.
QString dateText(const Payment &p);
// One label per document an allocation settles, in order: "Qabul #",
// "Jo'natma #", "Hisob #".
QStringList allocationLabels(const Payment &p);
// The sheet's title of one allocation: its first document, else "Bog'lama".
QString allocationTitle(const PaymentAllocation &a);
// "+" for money in, the minus sign for money out, then the amount.
QString signedAmount(const Payment &p);

} // namespace payments

// One row of the register, every text ready.
struct PaymentRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(bool incoming MEMBER incoming CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString labels MEMBER labels CONSTANT)
    Q_PROPERTY(QString amountText MEMBER amountText CONSTANT)
public:
    QString id;
    bool incoming = false;
    QString title;      // the counterparty, or "—"
    QString subtitle;   // "#7 · 05.03.2025 04:30:00"
    QString labels;     // "Qabul #12, Hisob #7"; empty: none
    QString amountText; // "+1,000"

    static PaymentRow of(const Payment &p);
    friend bool operator==(const PaymentRow &, const PaymentRow &) = default;
};
Q_DECLARE_METATYPE(PaymentRow)
