/*
 * Builds a column of draw items without painting anything. m_y is the cursor: a block places its
 * items there and then moves it past the height used. line() is the exception, as it leaves the
 * cursor to its caller, which lets row() set label and value side by side.
 */
#include "print/column_layout.h"

#include "print/print_fonts.h"

#include <algorithm>

namespace print {

namespace {
constexpr double kRowGap = 4; // least space between a row's label and its value
}

ColumnLayout::ColumnLayout(double left, double top, double width)
    : m_left(left)
    , m_width(width)
    , m_y(top)
{
}

void ColumnLayout::line(const QString &text, const TextStyle &style, Align align, double x, double width,
                        bool clip)
{
    DrawItem item;
    item.kind = DrawItem::Text;
    item.rect = QRectF(x, m_y, width, lineHeight(style));
    item.text = text;
    item.style = style;
    item.align = align;
    item.clip = clip;
    m_items.append(item);
}

void ColumnLayout::text(const QString &text, const TextStyle &style, Align align, int maxLines)
{
    for (const QString &l : wrapText(text, style, m_width, maxLines)) {
        line(l, style, align, m_left, m_width);
        m_y += lineHeight(style);
    }
}

// The label is laid first, then the value starts again from the top or from under the label. The
// cursor ends at the lower of the two, so the next block clears both.
void ColumnLayout::row(const QString &label, const QString &value, const TextStyle &labelStyle,
                       const TextStyle &valueStyle)
{
    const double top = m_y;
    // A label wider than the column wraps, like any text.
    const QStringList labelLines = wrapText(label, labelStyle, m_width);
    for (const QString &l : labelLines) {
        line(l, labelStyle, Align::Left, m_left, m_width, false);
        m_y += lineHeight(labelStyle);
    }
    // Even a label that yields no lines takes up one line's height.
    const double labelBottom = std::max(m_y, top + lineHeight(labelStyle));
    // A value wrapped beside the label sits beside its later lines too.
    double labelWidth = 0;
    for (const QString &l : labelLines)
        labelWidth = std::max(labelWidth, textWidth(l, labelStyle));
    // In a width of 200, a label 60 wide leaves 136. A value 130 wide stays on one line and one
    // 300 wide wraps within 136. A label 150 wide leaves only 46, less than a third, so a value
    // wider than that goes underneath.
    const double beside = m_width - labelWidth - kRowGap;
    // The value beside the label, wrapped there when it is too
    // long; with less than a third of the width left there, under the label
    // across the width, so the two never overlap.
    double valueY = top;
    QStringList lines;
    // A value with a line break is never taken as a single line, however short it is.
    if (!value.contains(QLatin1Char('\n')) && textWidth(value, valueStyle) <= beside) {
        lines = QStringList{value};
    } else if (beside >= m_width / 3) {
        lines = wrapText(value, valueStyle, beside);
    } else {
        valueY = labelBottom;
        lines = wrapText(value, valueStyle, m_width);
    }
    for (const QString &l : lines) {
        // line() places its item at m_y, so the cursor is borrowed for each value line and settled
        // after the loop.
        m_y = valueY;
        line(l, valueStyle, Align::Right, m_left, m_width);
        valueY += lineHeight(valueStyle);
    }
    m_y = std::max(labelBottom, valueY);
}

void ColumnLayout::rule(double strip, double thickness)
{
    DrawItem item;
    item.kind = DrawItem::Rule;
    // With a strip of 10 and a thickness of 2, the rule starts 4 below the cursor, and the cursor
    // moves by 10.
    item.rect = QRectF(m_left, m_y + (strip - thickness) / 2, m_width, thickness);
    m_items.append(item);
    m_y += strip;
}

void ColumnLayout::boxedRow(const QString &label, const QString &value, const TextStyle &style, double padX,
                            double padY, double lineWidth, double radius)
{
    const double top = m_y;
    const qsizetype boxIndex = m_items.size();
    // Holds the box's place ahead of the row's items, since its height is known only once the row
    // is laid. It is found again by index because appending can move the list's storage.
    m_items.append(DrawItem{});
    // The row sits inside the border and the padding.
    ColumnLayout inner(m_left + lineWidth + padX, top + lineWidth + padY, m_width - 2 * (lineWidth + padX));
    inner.row(label, value, style);
    m_items.append(inner.takeItems());
    // takeItems() moves only the list, so the inner cursor still holds. A border of 1, padding of
    // 3 and a row 12 high make a box 20 high.
    m_y = inner.y() + padY + lineWidth;
    DrawItem &box = m_items[boxIndex];
    box.kind = DrawItem::Box;
    box.rect = QRectF(m_left, top, m_width, m_y - top);
    box.lineWidth = lineWidth;
    box.radius = radius;
}

void appendCode128(QList<DrawItem> &items, const QString &data, const QRectF &rect,
                   const TextStyle &textStyle)
{
    const double textHeight = lineHeight(textStyle);
    // In a rectangle 50 high with a text line of 10, the bars get 40 and the text starts at 40. If
    // the text needs the whole height, the bars are left out and the text starts at the top.
    const double barsHeight = rect.height() - textHeight;
    if (barsHeight > 0) {
        DrawItem bars;
        bars.kind = DrawItem::Code128;
        bars.rect = QRectF(rect.x(), rect.y(), rect.width(), barsHeight);
        bars.text = data;
        items.append(bars);
    }
    DrawItem text;
    text.kind = DrawItem::Text;
    text.rect = QRectF(rect.x(), rect.y() + std::max(barsHeight, 0.0), rect.width(), textHeight);
    text.text = data;
    text.style = textStyle;
    text.align = Align::Center;
    text.clip = true;
    items.append(text);
}

void ColumnLayout::code128(const QString &data, double width, double height, const TextStyle &textStyle)
{
    appendCode128(m_items, data, QRectF(m_left + (m_width - width) / 2, m_y, width, height), textStyle);
    m_y += height;
}

void ColumnLayout::qr(const QString &data, double size)
{
    DrawItem item;
    item.kind = DrawItem::Qr;
    item.rect = QRectF(m_left + (m_width - size) / 2, m_y, size, size);
    item.text = data;
    m_items.append(item);
    m_y += size;
}

void ColumnLayout::shift(double dy)
{
    for (auto &item : m_items)
        item.rect.translate(0, dy);
    // The cursor moves along, so y() still marks the end of the column.
    m_y += dy;
}

} // namespace print
