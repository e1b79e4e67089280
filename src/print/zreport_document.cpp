/*
 * Turns the figures of a shift into one narrow page of label-value rows and sends it to print. The
 * amounts and counts print as given, with no sum worked out or checked here. Payments are gathered
 * beforehand through setPayment, and their order in the list is the order of the printed rows.
 */
#include "print/zreport_document.h"

#include "core/app_context.h"
#include "core/clock.h"
#include "core/format.h"
#include "print/column_layout.h"
#include "print/receipt_document.h"

// Labels are compared exactly. Setting one label to 100 and then to 250 leaves a single entry of
// 250, not 350.
void ZReportData::setPayment(const QString &label, double amount, int count)
{
    for (auto &p : byPayment) {
        if (p.label == label) {
            p.amount = amount;
            p.count = count;
            return;
        }
    }
    byPayment.append(Payment{label, amount, count});
}

namespace print {
namespace {

// A text of 32 hyphens rather than a drawn rule, so its length follows the font and not the column
// width.
void dashedLine(ColumnLayout &c)
{
    c.gap(3);
    c.text(QString(32, QLatin1Char('-')), {8, false});
    c.gap(3);
}

} // namespace

// Height 0 lets finishPage end the page at its content; the side margins leave 68 of the 80 mm for
// the rows.
PageFormat zReportPageFormat()
{
    return {mm(80), 0, QMarginsF(mm(6), mm(6), mm(6), mm(6))};
}

DrawDocument buildZReport(const ZReportData &d, const Clock &clock)
{
    const PageFormat page = zReportPageFormat();
    ColumnLayout c(page.margins.left(), page.margins.top(), page.contentWidth());
    const auto money = [](double v) { return fmt::moneySpaced(v); };

    c.text(QStringLiteral("Z-HISOBOT"), {12, true}, Align::Center);
    c.text(d.pointName, {9, false}, Align::Center); // an empty name still takes its line
    dashedLine(c);
    kv(c, QStringLiteral("Smena"), QStringLiteral("#%1").arg(d.shiftNumber));
    kv(c, QStringLiteral("Sana"), printedTime(d.date));
    kv(c, QStringLiteral("Kassir"), d.cashierName);
    dashedLine(c);
    kv(c, QStringLiteral("Cheklar soni"), QStringLiteral("%1 ta").arg(d.salesCount));
    kv(c, QStringLiteral("Savdo summasi"), money(d.salesTotal));
    kv(c, QStringLiteral("Naqd savdo"), money(d.cashSales));
    kv(c, QStringLiteral("Kassa kirim"), money(d.cashIn));
    kv(c, QStringLiteral("Kassa chiqim"), money(d.cashOut));
    kv(c, QStringLiteral("Qaytarmalar"),
       QStringLiteral("%1 ta · ").arg(d.returnsCount) + money(d.returnsTotal));
    dashedLine(c);
    // The closing dashed line belongs to the block, as otherwise a shift without payments would
    // print two dashed lines in a row.
    if (!d.byPayment.isEmpty()) {
        c.text(QStringLiteral("To'lov turlari:"), {8, false});
        for (const auto &p : d.byPayment)
            kv(c, QStringLiteral("  %1 (%2)").arg(p.label).arg(p.count), money(p.amount));
        dashedLine(c);
    }
    kv(c, QStringLiteral("KUTILGAN NAQD"), money(d.expectedCash) + QStringLiteral(" so'm"), true);
    dashedLine(c);
    c.text(printedTime(clock.now()), {7, false}, Align::Center);

    DrawDocument doc;
    doc.pages.append(finishPage(c, page));
    return doc;
}

QCoro::Task<PrintOutcome> printZReport(AppContext &ctx, ZReportData data)
{
    // The page is complete before the wait below, so the time at its foot is when it was built,
    // not when the dialog was confirmed.
    DrawDocument doc = buildZReport(data, ctx.clock());
    co_return co_await printAndReport(ctx, std::move(doc), QString(), std::nullopt);
}

} // namespace print
