#pragma once

#include "print/draw_list.h"

// Lays blocks out top to bottom in a column of fixed width, the way every
// printed document here is built; each call appends its draw items and moves
// the cursor down by the block's height.
namespace print {

class ColumnLayout
{
public:
    ColumnLayout(double left, double top, double width);

    double left() const { return m_left; }
    double width() const { return m_width; }
    double y() const { return m_y; }
    const QList<DrawItem> &items() const { return m_items; }
    QList<DrawItem> takeItems() { return std::move(m_items); }

    // Text wrapped to the width, one item per line; `maxLines` 0 = all.
    void text(const QString &text, const TextStyle &style, Align align = Align::Left, int maxLines = 0);
    void gap(double height) { m_y += height; }
    // Label at the left edge, value at the right edge; a label too long for
    // the width wraps, and a value too long for the space beside the label
    // wraps under itself there, or under the label when that space is less
    // than a third of the width.
    void row(const QString &label, const QString &value, const TextStyle &labelStyle,
             const TextStyle &valueStyle);
    void row(const QString &label, const QString &value, const TextStyle &style)
    {
        row(label, value, style, style);
    }
    // A horizontal rule across the width, centred in a strip of `strip` points.
    void rule(double strip, double thickness);
    // A bordered box around a row.
    void boxedRow(const QString &label, const QString &value, const TextStyle &style, double padX,
                  double padY, double lineWidth, double radius);
    // A Code 128 symbol of `width` x `height`, centred, whose bars leave room
    // at the bottom for the human-readable text in `textStyle`.
    void code128(const QString &data, double width, double height, const TextStyle &textStyle);
    void qr(const QString &data, double size);

    // Moves every item down by `dy` (vertical centring of a finished column).
    void shift(double dy);

private:
    void line(const QString &text, const TextStyle &style, Align align, double x, double width,
              bool clip = false);

    double m_left;
    double m_width;
    double m_y;
    QList<DrawItem> m_items;
};

// Code 128 bars above their human-readable text in `rect`: the bars take the
// height the text leaves; both are appended to `items`.
void appendCode128(QList<DrawItem> &items, const QString &data, const QRectF &rect,
                   const TextStyle &textStyle);

} // namespace print
