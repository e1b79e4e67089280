#pragma once

#include <QJsonObject>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A laid-out document as plain data, in points (1/72 inch, y downwards):
// what gets painted onto a PDF or a printer, and what the tests compare.
namespace print {

constexpr double kPtPerMm = 72.0 / 25.4;
constexpr double mm(double millimetres)
{
    return millimetres * kPtPerMm;
}

enum class Align { Left, Center, Right };

struct TextStyle
{
    double size = 9;
    bool bold = false;
    bool mono = false; // the Courier-like face, for barcode digits
    double letterSpacing = 0;
};

struct DrawItem
{
    enum Kind { Text, Rule, Box, Code128, Qr };
    Kind kind = Text;
    // Text: the line box, as wide as the space the line may take; the text
    // sits in it by `align`. Barcodes: the symbol's own area.
    QRectF rect;
    QString text; // Text: the line; Code128 and Qr: the encoded data
    TextStyle style;
    Align align = Align::Left;
    bool clip = false;    // Text: cut off at the box instead of running past it
    double lineWidth = 0; // Box: border width
    double radius = 0;    // Box: corner radius

    QJsonObject toJson() const;
    static DrawItem fromJson(const QJsonObject &json);
};

struct DrawPage
{
    QSizeF size; // points
    QList<DrawItem> items;
    // Labels repeat one page many times; the painter emits the copies one
    // after another instead of the list holding them all.
    int copies = 1;
};

struct DrawDocument
{
    QList<DrawPage> pages;

    int pageCount() const;
    // Every page written out, copies expanded, for goldens.
    QJsonObject toJson() const;
    static DrawDocument fromJson(const QJsonObject &json);
};

// A page: its width, its height (0 = as tall as its content) and margins.
struct PageFormat
{
    double width = 0;
    double height = 0;
    QMarginsF margins;

    double contentWidth() const { return width - margins.left() - margins.right(); }
};

// Items that differ by more than `tolerance` in any coordinate, or at all in
// text or style, listed as readable lines; empty when they match.
QStringList compareDocuments(const DrawDocument &actual, const DrawDocument &expected,
                             double tolerance = 0.01);

} // namespace print
