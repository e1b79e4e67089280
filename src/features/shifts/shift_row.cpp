/*
 * Turns a shift summary from the server into the finished texts of one list row.
 */
#include "features/shifts/shift_row.h"

#include "core/format.h"

#include <cmath>

ShiftRow ShiftRow::of(const ShiftSummary &shift)
{
    ShiftRow row;
    row.id = shift.id;
    QString numberText;
    if (shift.number) {
        numberText = fmt::qty(*shift.number);
        // Too large a number, or NaN, fails this test: the title still shows it, but row.number
        // stays empty. Otherwise the fraction is cut, so 12.0 becomes 12.
        if (std::abs(*shift.number) < 9e15)
            row.number = qint64(std::trunc(*shift.number));
    }
    row.title = QStringLiteral("Smena #") + numberText;
    row.open = shift.open();
    // A time that cannot be read is left out rather than shown as another time.
    const QString opened =
        fmt::fmtDateTime(QDateTime::fromString(shift.openedAt.value_or(QString()), Qt::ISODateWithMs));
    const QString sales = shift.salesCount ? fmt::qty(*shift.salesCount) : QStringLiteral("0");
    row.lead = opened + QStringLiteral(" · ") + sales + QStringLiteral(" ta chek · ");
    // The lead already ends in a separator, so the status is simply appended.
    row.subtitle = row.lead + (row.open ? QStringLiteral("🟢 Ochiq") : QStringLiteral("Yopilgan"));
    return row;
}
