/*
 * Turns a sale's raw amounts and payment codes into figures and labels. The label functions share
 * the lookup in listedPaymentLabel and differ in how they treat an empty code and, for shifts, in
 * two labels.
 */
#include "backoffice/records/sale_values.h"

#include <algorithm>

double saleD(const QJsonValue &value)
{
    return value.isDouble() ? value.toDouble() : 0.0;
}

std::optional<QString> listedPaymentLabel(const QString &code)
{
    if (code == u"CASH")
        return QStringLiteral("Naqd");
    if (code == u"CARD")
        return QStringLiteral("Karta");
    if (code == u"MIXED")
        return QStringLiteral("Aralash");
    if (code == u"TERMINAL")
        return QStringLiteral("Terminal");
    if (code == u"CARD_TRANSFER")
        return QStringLiteral("Bank o'tkazma");
    if (code == u"QR")
        return QStringLiteral("QR / Click");
    if (code == u"DEBT")
        return QStringLiteral("Qarzga");
    return std::nullopt;
}

QString salePaymentLabel(const QString &code)
{
    return listedPaymentLabel(code.isEmpty() ? QStringLiteral("CASH") : code).value_or(code);
}

QString listPaymentLabel(const QString &code)
{
    return listedPaymentLabel(code).value_or(code);
}

QString shiftPaymentLabel(const QString &code)
{
    // This test must come before salePaymentLabel, which would label an empty code as cash.
    if (code.isEmpty())
        return code;
    if (code == u"QR")
        return QStringLiteral("QR");
    if (code == u"DEBT")
        return QStringLiteral("Qarz");
    return salePaymentLabel(code);
}

SaleFigures SaleFigures::of(const Sale &sale)
{
    SaleFigures f;
    f.total = sale.total;
    f.discount = sale.discountAmount;
    f.paid = sale.paid.value_or(0);
    // A negative total would make the range empty; treat its ceiling as 0.
    const double top = std::max(f.total, 0.0);
    // With total 100, discount 30 and paid 50, net is 70 and debt 20; paid 90 gives debt 0, and a
    // discount of -10 leaves net at 100.
    f.net = std::clamp(f.total - f.discount, 0.0, top);
    f.debt = std::clamp(f.net - f.paid, 0.0, f.net);
    return f;
}
