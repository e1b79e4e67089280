/*
 * Turns text into the dark rectangles of a Code 128 or QR symbol with zint, and scales them into a
 * target area. Both encoders share encode(), whose failures come back as an empty vector;
 * fitInto() turns that into an empty list.
 */
#include "print/barcode.h"

#include <memory>
#include <zint.h>

namespace print {
namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

BarcodeVector encode(int symbology, const QString &data)
{
    if (data.isEmpty())
        return {};
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return {};
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->scale = 1;
    const QByteArray utf8 = data.toUtf8();
    // The length counts UTF-8 bytes, not characters.
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), 0);
    // Codes below ZINT_ERROR are success or warnings, which still leave a usable symbol.
    if (rc >= ZINT_ERROR || !symbol->vector)
        return {};
    BarcodeVector out;
    out.size = QSizeF(symbol->vector->width, symbol->vector->height);
    for (auto *r = symbol->vector->rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7) // foreground or black
            out.rects.append(QRectF(r->x, r->y, r->width, r->height));
    return out;
}

} // namespace

BarcodeVector code128Vector(const QString &data)
{
    return encode(BARCODE_CODE128, data);
}

BarcodeVector qrVector(const QString &data)
{
    return encode(BARCODE_QRCODE, data);
}

QList<QRectF> fitInto(const BarcodeVector &symbol, const QRectF &target)
{
    QList<QRectF> out;
    if (!symbol.valid())
        return out;
    // valid() has ruled out a zero size. A 50 x 25 symbol in a 100 x 100 target gets factors 2 and
    // 4, so a bar at x 10, 3 wide, lands 20 from the left, 6 wide.
    const double sx = target.width() / symbol.size.width();
    const double sy = target.height() / symbol.size.height();
    out.reserve(symbol.rects.size());
    for (const auto &r : symbol.rects)
        out.append(QRectF(target.x() + r.x() * sx, target.y() + r.y() * sy, r.width() * sx, r.height() * sy));
    return out;
}

} // namespace print
