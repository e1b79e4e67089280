#pragma once

#include "print/draw_list.h"

#include <QByteArray>

class QPagedPaintDevice;

namespace print {

// Paints the pages onto a PDF writer or a printer, each page at its own size
// and without margins, one page at a time. False when the device could not
// be painted on (such as a printer that is gone).
bool paintDocument(const DrawDocument &doc, QPagedPaintDevice &device);
// The document as a PDF file.
QByteArray pdfBytes(const DrawDocument &doc);

} // namespace print
