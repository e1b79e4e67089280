#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// Bars and modules of a symbol from zint's vector output, in the symbol's own
// units, so they can be scaled to any area without resampling.
namespace print {

struct BarcodeVector
{
    QSizeF size;         // the whole symbol
    QList<QRectF> rects; // dark bars or modules
    bool valid() const { return !rects.isEmpty() && size.width() > 0 && size.height() > 0; }
};

// Code 128 (zint picks the code sets), no human-readable text; empty when
// the data cannot be encoded (such as letters outside Latin-1).
BarcodeVector code128Vector(const QString &data);
// QR code with zint's default error correction; empty when it cannot encode.
BarcodeVector qrVector(const QString &data);

// The rectangles mapped into `target`, stretched to fill it.
QList<QRectF> fitInto(const BarcodeVector &symbol, const QRectF &target);

} // namespace print
