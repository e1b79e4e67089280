#pragma once

#include "print/draw_list.h"

#include <QRawFont>
#include <QString>

// The faces printed documents are set in, loaded from the bundled font files
// so that measuring and painting use exactly the same metrics on every
// machine. Sizes are in points; one point is one unit of the page.
namespace print {

QRawFont rawFont(const TextStyle &style);
// The same face as a QFont for painting, registered from a file on disk:
// the PDF writer embeds (and makes searchable) only fonts that have a file.
QFont paintFont(const TextStyle &style, double pointSize);
// Advance width of a line of text, letter spacing included after each glyph.
double textWidth(const QString &text, const TextStyle &style);
double ascent(const TextStyle &style);
// Height of one line: ascent plus descent.
double lineHeight(const TextStyle &style);

// Breaks `text` into lines of at most `width` at blanks (a word longer than
// the width is broken between characters). At most `maxLines` lines when it
// is above 0; the rest of the text is dropped.
QStringList wrapText(const QString &text, const TextStyle &style, double width, int maxLines = 0);

} // namespace print
