/*
 * Lays a sale out from top to bottom as one page of draw items and hands the page to the print
 * service. A single ColumnLayout runs down the page: each block adds its texts, rows and gaps,
 * then finishPage reads how far the column got and takes its items. The format string chooses the
 * page size and margins, and "58" also shrinks the fiscal codes. The Z-report uses kv, printedTime
 * and finishPage too, so a change to them alters both documents.
 */
#include "print/receipt_document.h"

#include "core/format.h"
#include "print/brand.h"

namespace print {
namespace {

// Absent and empty count alike, so a row guarded by this is left out rather than printed with a
// blank value.
bool filled(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

void separator(ColumnLayout &c)
{
    c.rule(8, 0.7);
}

constexpr TextStyle regular(double size)
{
    return {size, false};
}

constexpr TextStyle bold(double size)
{
    return {size, true};
}

} // namespace

// The time is converted before it is formatted, so one moment prints the same whatever zone the
// QDateTime came in.
QString printedTime(const QDateTime &time)
{
    return fmt::toTashkent(time).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Call it after the last block, since the height is read from the column as it stands. A format
// height of 0 marks a roll that ends below its content; a height above 0, as for a4, is kept as
// given.
DrawPage finishPage(ColumnLayout &column, const PageFormat &format)
{
    DrawPage page;
    page.size =
        QSizeF(format.width, format.height > 0 ? format.height : column.y() + format.margins.bottom());
    page.items = column.takeItems();
    return page;
}

// The side margins come out of the width: "58" leaves 48 - 2 × 1.5 = 45 mm for content, the
// default roll 72 - 2 × 3 = 66 mm.
PageFormat receiptPageFormat(const QString &format)
{
    if (format == QLatin1String("58"))
        return {mm(48), 0, QMarginsF(mm(1.5), mm(3), mm(1.5), mm(3))};
    if (format == QLatin1String("a4"))
        return {mm(210), mm(297), QMarginsF(mm(20), mm(20), mm(20), mm(20))};
    return {mm(72), 0, QMarginsF(mm(3), mm(5), mm(3), mm(5))};
}

void kv(ColumnLayout &column, const QString &label, const QString &value, bool isBold)
{
    column.row(label, value, isBold ? bold(9) : regular(9));
}

// The fiscal part, when the sale went through the fiscal module.
static void fiscalBlock(ColumnLayout &c, const ReceiptData &d, bool narrow)
{
    const double qrSize = narrow ? 78 : 100;
    const double barcodeWidth = narrow ? 114 : 150;
    c.text(QStringLiteral("FISKAL CHEK"), bold(8), Align::Center);
    c.gap(2);
    if (filled(d.fiscalReceiptSeq))
        kv(c, QStringLiteral("Fiskal chek №"), *d.fiscalReceiptSeq);
    if (filled(d.fiscalTerminalId))
        kv(c, QStringLiteral("Terminal"), *d.fiscalTerminalId);
    if (filled(d.fiscalSign))
        kv(c, QStringLiteral("Fiskal belgi"), *d.fiscalSign);
    c.gap(3);
    // Dereferenced without a test, because buildReceipt enters this block only when fiscalQrUrl
    // holds a non-empty text.
    c.qr(*d.fiscalQrUrl, qrSize);
    if (filled(d.fiscalReceiptSeq)) {
        c.gap(3);
        c.code128(*d.fiscalReceiptSeq, barcodeWidth, 34, {6.8, false, true});
    }
    c.gap(2);
    c.text(receiptCheckHost() + QStringLiteral(" orqali tekshiring"), regular(7), Align::Center);
    separator(c);
}

DrawDocument buildReceipt(const ReceiptData &d, const QString &format)
{
    const PageFormat page = receiptPageFormat(format);
    const bool narrow = format == QLatin1String("58");
    // The column starts at the top margin, so its y already counts from the page edge and
    // finishPage has only the bottom margin to add.
    ColumnLayout c(page.margins.left(), page.margins.top(), page.contentWidth());

    c.text(brandText(), {15, true, false, 0.5}, Align::Center);
    c.gap(2);
    c.text(QStringLiteral("Avtomobillar ehtiyot qismlari do'koni"), bold(9), Align::Center);
    // Trimmed for the test only: a name of nothing but spaces is dropped, any other prints as it
    // came.
    if (!d.pointName.trimmed().isEmpty())
        c.text(d.pointName, regular(8), Align::Center);
    c.gap(2);
    c.text(shopPhoneLine(), bold(8), Align::Center);
    c.text(shopTelegramLine(), bold(8), Align::Center);
    separator(c);

    kv(c, QStringLiteral("Chek"), d.number ? QStringLiteral("#%1").arg(*d.number) : QStringLiteral("-"));
    kv(c, QStringLiteral("Sana"), printedTime(d.date));
    kv(c, QStringLiteral("Kassir"), d.sellerName);
    if (d.customerName)
        kv(c, QStringLiteral("Mijoz"), *d.customerName);
    if (filled(d.customerPhone))
        kv(c, QStringLiteral("Telefon"), *d.customerPhone);
    separator(c);

    c.row(QStringLiteral("Mahsulot"), QStringLiteral("Summa"), bold(8));
    c.gap(2);
    for (qsizetype i = 0; i < d.items.size(); ++i) {
        const ReceiptLine &line = d.items[i];
        // The name goes in last, so a product name that itself contains "%1" or "%2" is not taken
        // for a placeholder.
        c.text(QStringLiteral("%1. %2").arg(i + 1).arg(line.name), bold(9));
        // The line sum is worked out here, 2 at 15000 giving 30000, while the subtotal and total
        // below print as the caller gave them.
        c.row(fmt::qty(line.quantity) + QStringLiteral(" × ") + fmt::moneySpaced(line.price),
              fmt::moneySpaced(line.quantity * line.price), regular(9), bold(9));
        c.gap(3);
    }
    separator(c);

    kv(c, QStringLiteral("Mahsulotlar"), fmt::moneySpaced(d.subtotal));
    // Discount and cashback are expected as positive amounts; the minus sign is added here, and a
    // zero leaves the row out.
    if (d.discount > 0)
        kv(c, QStringLiteral("Chegirma"), QStringLiteral("-") + fmt::moneySpaced(d.discount));
    if (d.cashback > 0)
        kv(c, QStringLiteral("Keshbek"), QStringLiteral("-") + fmt::moneySpaced(d.cashback));
    c.gap(4);
    c.boxedRow(QStringLiteral("JAMI"), fmt::moneySpaced(d.total) + QStringLiteral(" so'm"), bold(11), 6, 4, 1,
               3);
    c.gap(4);
    kv(c, QStringLiteral("To'lov"), d.paymentLabel);
    if (d.paid > 0)
        kv(c, QStringLiteral("Qabul qilindi"), fmt::moneySpaced(d.paid));
    if (d.change > 0)
        kv(c, QStringLiteral("Qaytim"), fmt::moneySpaced(d.change));
    separator(c);

    // The QR address alone decides whether the fiscal part prints; the other fiscal fields only
    // add rows inside it.
    if (filled(d.fiscalQrUrl))
        fiscalBlock(c, d, narrow);

    c.text(QStringLiteral("Xaridingiz uchun rahmat!"), bold(9), Align::Center);
    c.gap(2);
    c.text(QStringLiteral("Yana keling :)"), bold(9), Align::Center);

    DrawDocument doc;
    doc.pages.append(finishPage(c, page));
    return doc;
}

// The data and texts are taken by value so that the coroutine keeps its own copies while it waits.
// `ctx` is a reference and must outlive the task.
QCoro::Task<PrintOutcome> printReceipt(AppContext &ctx, ReceiptData data, QString format, QString printerName,
                                       std::optional<QString> printerUrl)
{
    DrawDocument doc = buildReceipt(data, format);
    co_return co_await printAndReport(ctx, std::move(doc), printerName, printerUrl);
}

} // namespace print
