/*
 * Paints a DrawDocument onto a paged device; pdfBytes() does the same into memory. paintDocument()
 * sets up each sheet, scales the painter from points to device dots and passes the items to
 * paintItem(). Rules, boxes and barcodes are drawn in points under that scale, while text removes
 * it and multiplies its positions by k.
 */
#include "print/document_painter.h"

#include "print/barcode.h"
#include "print/print_fonts.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>

namespace print {
namespace {

// Text is painted in device units with a real font, so the PDF keeps it as
// text (embedded, searchable); positions come from the layout's own metrics.
void paintText(QPainter &p, const DrawItem &item, double k)
{
    if (item.text.isEmpty())
        return;
    // For text 40 wide in a rectangle 100 wide, centring moves the left edge by 30 and right
    // alignment by 60.
    const double width = textWidth(item.text, item.style);
    double left = item.rect.left();
    if (item.align == Align::Center)
        left += (item.rect.width() - width) / 2;
    else if (item.align == Align::Right)
        left += item.rect.width() - width;
    QFont font = paintFont(item.style, item.style.size); // points, whatever the device resolution
    p.save();
    // The font's point size already follows the device resolution, so under the painter's scale
    // the text would be enlarged twice. From here to restore(), coordinates are in device dots.
    p.resetTransform();
    if (item.clip)
        p.setClipRect(QRectF(item.rect.topLeft() * k, item.rect.size() * k));
    p.setFont(font);
    p.setPen(Qt::black);
    // drawText() takes the baseline, not the top of the line, hence the ascent.
    const double baseline = (item.rect.top() + ascent(item.style)) * k;
    if (item.style.letterSpacing == 0) {
        p.drawText(QPointF(left * k, baseline), item.text);
    } else {
        // Printer fonts do not scale QFont's letter spacing; place each letter instead.
        double x = left;
        for (const QChar c : item.text) {
            p.drawText(QPointF(x * k, baseline), QString(c));
            x += textWidth(QString(c), item.style);
        }
    }
    p.restore();
}

void paintBars(QPainter &p, const BarcodeVector &symbol, const QRectF &rect)
{
    for (const auto &r : fitInto(symbol, rect))
        p.fillRect(r, Qt::black);
}

void paintItem(QPainter &p, const DrawItem &item, double k)
{
    switch (item.kind) {
    case DrawItem::Text:
        paintText(p, item, k);
        break;
    case DrawItem::Rule:
        p.fillRect(item.rect, Qt::black);
        break;
    case DrawItem::Box: {
        // A pen straddles its path, so the path is inset by half the line width: with a border of
        // 2 it moves in by 1 and the stroke stays inside the rectangle.
        const double half = item.lineWidth / 2;
        QPainterPath path;
        path.addRoundedRect(item.rect.adjusted(half, half, -half, -half), item.radius, item.radius);
        p.strokePath(path, QPen(Qt::black, item.lineWidth));
        break;
    }
    case DrawItem::Code128:
        paintBars(p, code128Vector(item.text), item.rect);
        break;
    case DrawItem::Qr: {
        // Modules stay square: the symbol is fitted into the largest centred square.
        const double side = std::min(item.rect.width(), item.rect.height());
        // A 60 x 40 rectangle gives a side of 40, placed 10 in from the left and right.
        const QRectF square(item.rect.center().x() - side / 2, item.rect.center().y() - side / 2, side, side);
        paintBars(p, qrVector(item.text), square);
        break;
    }
    }
}

void setPage(QPagedPaintDevice &device, const DrawPage &page)
{
    // ExactMatch keeps an unusual size from being replaced by a standard page close to it.
    device.setPageSize(QPageSize(page.size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace

bool paintDocument(const DrawDocument &doc, QPagedPaintDevice &device)
{
    if (doc.pages.isEmpty())
        return false;
    // A page layout applies to the page begun next, so it is set before begin() here and before
    // newPage() in the loop.
    setPage(device, doc.pages.first());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool first = true;
    for (const DrawPage &page : doc.pages) {
        for (int copy = 0; copy < page.copies; ++copy) {
            // begin() has already opened the first sheet. Two pages with 2 and 1 copies make three
            // sheets and two newPage() calls.
            if (!first) {
                setPage(device, page);
                if (!device.newPage())
                    return false;
            }
            first = false;
            painter.save();
            // Draw lists are in points; the device counts in its own dots.
            const double k = device.logicalDpiY() / 72.0;
            // A point is 1/72 inch, so at 720 dots per inch the factor is 10 and an item at 36
            // points lands on dot 360.
            painter.scale(device.logicalDpiX() / 72.0, k);
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (const DrawItem &item : page.items)
                paintItem(painter, item, k);
            painter.restore();
        }
    }
    return painter.end();
}

QByteArray pdfBytes(const DrawDocument &doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(720);
        writer.setCreator(QStringLiteral("DORVEXA"));
        writer.setTitle(QStringLiteral("Document"));
        // A failure drops whatever was already written, so the caller gets an empty array and not
        // part of a PDF.
        if (!paintDocument(doc, writer))
            return {};
    }
    return bytes;
}

} // namespace print
