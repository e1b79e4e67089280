/*
 * Lays out product labels as draw pages and hands them on to be printed. Each item with a count of
 * at least one gets a single page that carries its number of copies. A page is filled downwards:
 * store name and brand, product name, optional price, then a barcode over the height left. Without
 * a barcode the finished block is shifted to the middle instead.
 */
#include "print/label_document.h"

#include "core/format.h"
#include "print/brand.h"
#include "print/column_layout.h"
#include "print/print_fonts.h"

#include <algorithm>

namespace print {
namespace {

constexpr double kEdgeMm = 1.5;
constexpr double kHeaderGap = 4;

// Held within 0 .. limit; a label narrower than the rule allows gets 0.
double held(double value, double limit)
{
    // The max is applied last, so a negative limit gives 0.
    return std::max(0.0, std::min(value, limit));
}

} // namespace

PageFormat labelPageFormat(const LabelOptions &o)
{
    // At least 2 mm of the label stay right of this margin: at 58 mm wide, an offset of 60 gives
    // 61.5, cut to 56. An offset below -1.5 gives 0.
    const double left = held(o.offsetXmm + kEdgeMm, o.widthMm - 2);
    const double top = held(o.offsetYmm + kEdgeMm, o.heightMm - 2);
    return {mm(o.widthMm), mm(o.heightMm), QMarginsF(mm(left), mm(top), mm(kEdgeMm), mm(kEdgeMm))};
}

DrawPage buildLabelPage(const LabelPrintItem &item, const LabelOptions &o)
{
    const PageFormat page = labelPageFormat(o);
    // On a label narrower than its margins, such as 1 mm, the content width is negative.
    const double width = std::max(0.0, page.contentWidth());
    const double bottom = page.height - page.margins.bottom();
    ColumnLayout c(page.margins.left(), page.margins.top(), width);

    // Header: the store name takes what the brand text leaves, cut on one line.
    const TextStyle headerStyle{7, false};
    const TextStyle brandStyle{7, true};
    const QString brand = brandText();
    // The brand is measured first and may take the whole width. Of 150 points, a brand of 40
    // leaves the store name 150 - 40 - 4 = 106.
    const double brandWidth = std::min(textWidth(brand, brandStyle), width);
    const double storeWidth = std::max(0.0, width - brandWidth - kHeaderGap);
    QList<DrawItem> header;
    DrawItem store;
    store.rect = QRectF(c.left(), c.y(), storeWidth, lineHeight(headerStyle));
    store.text = o.storeName;
    store.style = headerStyle;
    store.clip = true;
    DrawItem brandItem;
    brandItem.rect = QRectF(c.left() + width - brandWidth, c.y(), brandWidth, lineHeight(brandStyle));
    brandItem.text = brand;
    brandItem.style = brandStyle;
    // The header items are placed by hand, so the body has to start below the taller of their two
    // lines.
    ColumnLayout body(c.left(), c.y() + std::max(lineHeight(headerStyle), lineHeight(brandStyle)), width);

    body.gap(1);
    body.text(item.name, {8 * o.nameScale, true}, Align::Center, 2);
    if (o.showPrice) {
        body.gap(2);
        body.text(fmt::moneySpaced(item.price) + QStringLiteral(" so'm"), {10 * o.priceScale, true},
                  Align::Center);
    }
    body.gap(2);

    QList<DrawItem> items{store, brandItem};
    items.append(body.takeItems());
    // A missing barcode and an empty one are treated alike.
    const bool bars = item.barcode && !item.barcode->isEmpty();
    if (bars) {
        // The symbol takes all the height left, the full width.
        const QRectF area(c.left(), body.y(), width, std::max(0.0, bottom - body.y()));
        appendCode128(items, *item.barcode, area, {7 * o.barcodeScale, false});
    } else {
        // Without a barcode the block sits centred in the page's height.
        const double used = body.y() - page.margins.top();
        // Half the free height: with 100 points between the margins, a block of 60 moves down by
        // 20. The header is in the list too and moves along.
        const double dy = (bottom - page.margins.top() - used) / 2;
        for (auto &i : items)
            i.rect.translate(0, dy);
    }

    DrawPage out;
    out.size = QSizeF(page.width, page.height);
    out.items = std::move(items);
    return out;
}

DrawDocument buildLabels(const QList<LabelPrintItem> &items, const LabelOptions &options)
{
    DrawDocument doc;
    for (const auto &item : items) {
        if (item.count < 1)
            continue;
        DrawPage page = buildLabelPage(item, options);
        page.copies = item.count;
        doc.pages.append(std::move(page));
    }
    return doc;
}

QCoro::Task<PrintOutcome> printLabels(AppContext &ctx, QList<LabelPrintItem> items, QString printerName,
                                      std::optional<QString> printerUrl, LabelOptions options)
{
    DrawDocument doc = buildLabels(items, options);
    // With no label to print the print service is not asked, and Cancelled is the outcome that
    // shows no message.
    if (doc.pages.isEmpty())
        co_return PrintOutcome::Cancelled;
    co_return co_await printAndReport(ctx, std::move(doc), printerName, printerUrl);
}

} // namespace print
