#pragma once

#include "backoffice/records/sale.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// How every screen reads the amounts and codes of a retail sale as the server
// sends it.

// A JSON number as a double; anything else (absent, null, text) gives 0.
double saleD(const QJsonValue &value);

// The label of a payment type code on sales; an empty code counts as CASH and
// a code without a label is shown as itself.
QString salePaymentLabel(const QString &code);

// The label the table of payment codes gives `code`; none for an empty code
// or one the table does not list.
std::optional<QString> listedPaymentLabel(const QString &code);

// The label on lists of sales that do not assume cash (the sales drill-down,
// a counterparty's sales): empty for an empty code, a code without a label
// as itself.
QString listPaymentLabel(const QString &code);

// The same on shift reports and Z-reports, which write QR as "QR" and DEBT as
// "Qarz"; there an empty code stays empty.
QString shiftPaymentLabel(const QString &code);

// The figures of one sale, computed once.
struct SaleFigures
{
    double total = 0;
    double discount = 0;
    double paid = 0;
    // total - discount, kept within 0..total.
    double net = 0;
    // net - paid, kept within 0..net.
    double debt = 0;

    static SaleFigures of(const Sale &sale);
};
