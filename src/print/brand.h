#pragma once

#include <QString>

// Fixed texts of the build that printed documents carry (CMake cache
// variables, so a shop's build sets its own).
namespace print {

inline QString brandText()
{
    return QStringLiteral(DORVEXA_BRAND_TEXT);
}
inline QString shopPhoneLine()
{
    return QStringLiteral(DORVEXA_SHOP_PHONE_LINE);
}
inline QString shopTelegramLine()
{
    return QStringLiteral(DORVEXA_SHOP_TELEGRAM_LINE);
}
// Host of the tax authority's site where a fiscal receipt can be checked.
inline QString receiptCheckHost()
{
    return QStringLiteral(DORVEXA_RECEIPT_CHECK_HOST);
}

} // namespace print
