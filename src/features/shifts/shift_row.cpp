#include "features/shifts/shift_row.h"

#include "core/format.h"
#include "features/shifts/shift_report.h"

#include <cmath>

ShiftRow ShiftRow::of(const QJsonObject &shift)
{
    ShiftRow row;
    row.id = shift.value(QLatin1String("id")).toString();
    const QJsonValue number = shift.value(QLatin1String("number"));
    QString numberText;
    if (number.isDouble() && std::isfinite(number.toDouble())) {
        numberText = fmt::qty(number.toDouble());
        if (std::abs(number.toDouble()) < 9e15)
            row.number = qint64(std::trunc(number.toDouble()));
    } else if (number.isString()) {
        numberText = number.toString();
    }
    row.title = QStringLiteral("Smena #") + numberText;
    row.open = shift.value(QLatin1String("status")).toString() == QLatin1String("OPEN");
    // A time that cannot be read is left out rather than shown as another time.
    const QString opened = fmt::fmtDateTime(
        QDateTime::fromString(shift.value(QLatin1String("openedAt")).toString(), Qt::ISODateWithMs));
    const QJsonValue sales = shift.value(QLatin1String("_count")).toObject().value(QLatin1String("sales"));
    row.lead = opened + QStringLiteral(" · ") + shiftreport::countText(sales) + QStringLiteral(" ta chek · ");
    row.subtitle = row.lead + (row.open ? QStringLiteral("🟢 Ochiq") : QStringLiteral("Yopilgan"));
    return row;
}
