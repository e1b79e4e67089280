#include "features/shifts/shift_report.h"

#include "backoffice/records/sale_values.h"
#include "core/format.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
QString soM(double amount)
{
    return fmt::moneySpaced(amount) + QStringLiteral(" so'm");
}
} // namespace

namespace shiftreport {

QJsonObject summaryOf(const std::optional<QJsonObject> &report)
{
    if (!report)
        return {};
    return report->value(QLatin1String("summary")).toObject();
}

double n(const QJsonObject &summary, const QString &key)
{
    const QJsonValue v = summary.value(key);
    return v.isDouble() && std::isfinite(v.toDouble()) ? v.toDouble() : 0;
}

QString countText(const QJsonValue &value)
{
    return value.isDouble() && std::isfinite(value.toDouble()) ? fmt::qty(value.toDouble())
                                                               : QStringLiteral("0");
}

int whole(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = std::trunc(value.toDouble());
    if (!std::isfinite(d))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return int(std::clamp(d, lo, hi));
}

QList<ReportLine> summaryLines(const QJsonObject &s)
{
    const auto line = [&s](const char *label, const char *key) {
        return ReportLine{QString::fromUtf8(label), soM(n(s, QLatin1String(key))), false};
    };
    return {
        {QStringLiteral("Cheklar soni"),
         countText(s.value(QLatin1String("salesCount"))) + QStringLiteral(" ta"), false},
        line("Savdo summasi", "salesTotal"),
        line("Naqd savdo", "cashSales"),
        line("Kassa kirim", "cashIn"),
        line("Kassa chiqim", "cashOut"),
        {QStringLiteral("Qaytarmalar"),
         countText(s.value(QLatin1String("returnsCount"))) + QStringLiteral(" ta · ") +
             soM(n(s, QStringLiteral("returnsTotal"))),
         false},
        {QStringLiteral("Kutilgan naqd"), soM(n(s, QStringLiteral("expectedCash"))), true},
    };
}

QStringList paymentCodes(const QJsonObject &byType, const QStringList &order)
{
    QStringList out;
    for (const QString &code : order)
        if (byType.contains(code) && !out.contains(code))
            out.append(code);
    for (const QString &code : byType.keys())
        if (!out.contains(code))
            out.append(code);
    return out;
}

QList<ReportLine> paymentLines(const QJsonObject &summary, const QStringList &order)
{
    const QJsonObject byType = summary.value(QLatin1String("byPaymentType")).toObject();
    QList<ReportLine> out;
    for (const QString &code : paymentCodes(byType, order)) {
        const QJsonObject slot = byType.value(code).toObject();
        out.append({shiftPaymentLabel(code) + QStringLiteral(" (") +
                        countText(slot.value(QLatin1String("count"))) + QStringLiteral(" ta)"),
                    soM(n(slot, QStringLiteral("amount"))), false});
    }
    return out;
}

QString closingCashPrefill(double expected)
{
    if (!(expected > 0) || !std::isfinite(expected))
        return {};
    return QString::number(std::round(expected), 'f', 0);
}

double closingCash(const QString &text)
{
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

ZReportData zReport(const QJsonObject &report, const QStringList &order, const ZReportContext &c)
{
    const QJsonObject s = summaryOf(report);
    ZReportData d;
    const QJsonObject byType = s.value(QLatin1String("byPaymentType")).toObject();
    for (const QString &code : paymentCodes(byType, order)) {
        const QJsonObject slot = byType.value(code).toObject();
        d.setPayment(shiftPaymentLabel(code), n(slot, QStringLiteral("amount")),
                     whole(slot.value(QLatin1String("count"))));
    }
    d.pointName = c.pointName;
    d.cashierName = c.signedInName;
    d.date = c.now;
    if (c.pastShift) {
        const QString cashier =
            report.value(QLatin1String("cashier")).toObject().value(QLatin1String("name")).toString();
        if (!cashier.trimmed().isEmpty())
            d.cashierName = cashier;
        const QDateTime opened =
            QDateTime::fromString(report.value(QLatin1String("openedAt")).toString(), Qt::ISODateWithMs);
        if (opened.isValid())
            d.date = opened;
    }
    const std::optional<qint64> number = c.number ? c.number : c.openShiftNumber;
    d.shiftNumber = number ? int(std::clamp<qint64>(*number, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()))
                           : 0;
    d.salesCount = whole(s.value(QLatin1String("salesCount")));
    d.returnsCount = whole(s.value(QLatin1String("returnsCount")));
    d.salesTotal = n(s, QStringLiteral("salesTotal"));
    d.cashSales = n(s, QStringLiteral("cashSales"));
    d.cashIn = n(s, QStringLiteral("cashIn"));
    d.cashOut = n(s, QStringLiteral("cashOut"));
    d.returnsTotal = n(s, QStringLiteral("returnsTotal"));
    d.expectedCash = n(s, QStringLiteral("expectedCash"));
    return d;
}

} // namespace shiftreport

ShiftSaleLine ShiftSaleLine::of(const QJsonObject &sale)
{
    ShiftSaleLine line;
    const QJsonValue number = sale.value(QLatin1String("number"));
    if (number.isDouble())
        line.number = fmt::qty(number.toDouble());
    else if (number.isString())
        line.number = number.toString();
    line.title = soM(saleD(sale.value(QLatin1String("total"))));
    line.subtitle = shiftPaymentLabel(sale.value(QLatin1String("paymentType")).toString());
    const QString name =
        sale.value(QLatin1String("counterparty")).toObject().value(QLatin1String("name")).toString();
    if (!name.isEmpty())
        line.subtitle += QStringLiteral(" · ") + name;
    return line;
}
