#include "features/counterparties/counterparty_money.h"

#include <cmath>

namespace counterparties {

QString money(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("0");
    // std::round halves away from zero; beyond 2^53 a double holds no fraction anyway.
    const QString digits = QString::number(std::round(std::fabs(amount)), 'f', 0);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u' ';
        out += digits.at(i);
    }
    return amount < 0 ? u'-' + out : out;
}

QString som(double amount)
{
    return money(amount) + QStringLiteral(" so'm");
}

} // namespace counterparties
