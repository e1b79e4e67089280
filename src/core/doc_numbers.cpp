/*
 * Formats quantities, amounts and balances by rounding to hundredths first and choosing the digits
 * afterwards, so the text and the decision to show decimals agree.
 */
#include "core/doc_numbers.h"

#include "core/typed_number.h"

#include <cmath>

namespace docnum {

QString qtyStr(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double cents = std::round(value * 100.0);
    if (std::fmod(cents, 100.0) == 0.0) {
        const double whole = cents / 100.0;
        // Turns negative zero into plain zero: -0.001 rounds to -0.0 and would print as "-0".
        return QString::number(whole == 0.0 ? 0.0 : whole, 'f', 0);
    }
    return QString::number(cents / 100.0, 'f', 2);
}

QString balanceText(double balance)
{
    if (!std::isfinite(balance) || balance == 0)
        return {};
    const QString amount = money(std::fabs(balance)) + QStringLiteral(" so'm");
    // The amount was formatted from its absolute value, so the sign comes only from here.
    return balance > 0 ? QLatin1Char('+') + amount : QChar(0x2212) + amount;
}

QString money(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double cents = std::round(std::fabs(value) * 100.0);
    const double whole = std::floor(cents / 100.0);
    // For 1234.5, cents is 123450 and whole 1234, which leaves 50.
    const int fraction = int(cents - whole * 100.0);
    const QString digits = QString::number(whole, 'f', 0);
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A blank goes in where the digits left are a multiple of three: "1234" splits at i = 1.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += QLatin1Char(' ');
        text += digits.at(i);
    }
    if (fraction != 0)
        text += QLatin1Char(',') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    // An amount that rounds to nothing is no debt: "0", never "-0".
    if (value < 0 && cents != 0.0)
        text.prepend(QLatin1Char('-'));
    return text;
}

double readNumber(const QString &text)
{
    return parseTypedNumber(text).value_or(0.0);
}

} // namespace docnum
