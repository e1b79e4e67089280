/*
 * Turns a shift's figures into text rows for the screen and into the data of the printed Z-report,
 * and a sale into its card line. Amounts shown as text go through soM and shown counts through
 * countText, while zReport passes amounts on as numbers and cuts counts to int with whole.
 * closingCashPrefill and closingCash are the two ends of the cash field: number to text and back.
 * No function here keeps state.
 */
#include "features/shifts/shift_report.h"

#include "backoffice/records/sale_values.h"
#include "core/format.h"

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

QString countText(double value)
{
    return std::isfinite(value) ? fmt::qty(value) : QStringLiteral("0");
}

int whole(double value)
{
    // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. NaN and infinity stay what
    // they are and give 0 below.
    const double d = std::trunc(value);
    if (!std::isfinite(d))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Clamped while still a double, because converting a value outside int is undefined:
    // 3000000000 gives 2147483647.
    return int(std::clamp(d, lo, hi));
}

QList<ReportLine> summaryLines(const ShiftReport &r)
{
    const auto line = [](const char *label, double amount) {
        return ReportLine{QString::fromUtf8(label), soM(amount), false};
    };
    return {
        {QStringLiteral("Cheklar soni"), countText(r.salesCount) + QStringLiteral(" ta"), false},
        line("Savdo summasi", r.salesTotal),
        line("Naqd savdo", r.cashSales),
        line("Kassa kirim", r.cashIn),
        line("Kassa chiqim", r.cashOut),
        {QStringLiteral("Qaytarmalar"),
         countText(r.returnsCount) + QStringLiteral(" ta · ") + soM(r.returnsTotal), false},
        {QStringLiteral("Kutilgan naqd"), soM(r.expectedCash), true},
    };
}

QList<ReportLine> paymentLines(const ShiftReport &report)
{
    QList<ReportLine> out;
    for (const ShiftPayment &p : report.payments)
        out.append(
            {shiftPaymentLabel(p.code) + QStringLiteral(" (") + countText(p.count) + QStringLiteral(" ta)"),
             soM(p.amount), false});
    return out;
}

QString closingCashPrefill(double expected)
{
    // Written as a negation so that NaN, which fails every comparison, also leaves the field
    // empty.
    if (!(expected > 0) || !std::isfinite(expected))
        return {};
    // The 'f' format with no decimals avoids an exponent in large sums; 1250.5 becomes "1251".
    return QString::number(std::round(expected), 'f', 0);
}

double closingCash(const QString &text)
{
    QString digits = text;
    // Typed groups are joined before reading: "1 250 000" gives 1250000. An empty field does not
    // read as a number and gives 0.
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

ZReportData zReport(const ShiftReport &report, const ZReportContext &c)
{
    ZReportData d;
    for (const ShiftPayment &p : report.payments)
        d.setPayment(shiftPaymentLabel(p.code), p.amount, whole(p.count));
    d.pointName = c.pointName;
    d.cashierName = c.signedInName;
    d.date = c.now;
    // The opener's number wins over the open shift's, so a past shift keeps its own; with neither,
    // the report carries 0. The value is clamped before it is narrowed from qint64 to int.
    const std::optional<qint64> number = c.number ? c.number : c.openShiftNumber;
    d.shiftNumber = number ? int(std::clamp<qint64>(*number, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()))
                           : 0;
    d.salesCount = whole(report.salesCount);
    d.returnsCount = whole(report.returnsCount);
    d.salesTotal = report.salesTotal;
    d.cashSales = report.cashSales;
    d.cashIn = report.cashIn;
    d.cashOut = report.cashOut;
    d.returnsTotal = report.returnsTotal;
    d.expectedCash = report.expectedCash;
    return d;
}

} // namespace shiftreport

ShiftSaleLine ShiftSaleLine::of(const Sale &sale)
{
    ShiftSaleLine line;
    // A sale without a numeric number shows its text form instead.
    line.number = sale.number ? fmt::qty(*sale.number) : sale.numberText;
    line.title = soM(sale.total);
    line.subtitle = shiftPaymentLabel(sale.paymentType);
    // Without a counterparty, or with one that has no name to show, the subtitle is the payment
    // label alone.
    if (const auto name = sale.counterparty ? sale.counterparty->shownName() : std::nullopt)
        line.subtitle += QStringLiteral(" · ") + *name;
    return line;
}
