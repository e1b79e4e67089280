/*
 * Turns typed count text into a bounded label count and builds the row's subtitle.
 */
#include "features/labels/label_rows.h"

#include "core/format.h"

#include <algorithm>

int LabelRow::count() const
{
    bool ok = false;
    const int n = countText.trimmed().toInt(&ok);
    // "1500" gives 999, while "-5" and text too large for an int give 0.
    return ok && n > 0 ? std::min(n, kMaxCount) : 0;
}

QString LabelRow::subtitle() const
{
    QStringList parts;
    if (barcode && !barcode->isEmpty())
        parts << *barcode;
    parts << fmt::moneySpaced(price) + QStringLiteral(" so'm");
    return parts.join(QStringLiteral(" · "));
}

QString LabelRow::countDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128 && digits.size() < 3)
            digits += c;
    return digits;
}
