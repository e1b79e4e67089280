#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <optional>

// Reading and writing the parts of an OpenType font that the colour emoji
// set-up rewrites: the character map, and a font file put together again
// from its tables. Font bytes come from the system's fonts; anything that
// does not read as expected gives no result, never a crash.
namespace fonttables {

using CharMap = QMap<char32_t, quint16>; // character to glyph

// The Unicode character map of a "cmap" table (its full-repertoire or BMP
// subtable); none when it has neither or does not read.
std::optional<CharMap> readCharMap(const QByteArray &cmap);

// The variation-sequence subtable (format 14) of a "cmap" table, as it is;
// empty when there is none.
QByteArray variationSequences(const QByteArray &cmap);

// A "cmap" table mapping `chars`, for Windows and Unicode platforms (BMP and
// full repertoire), with `variations` (a format 14 subtable) when given;
// empty when the BMP part does not fit its format.
QByteArray writeCharMap(const CharMap &chars, const QByteArray &variations = {});

// A font file of `tables` (tag and data); CFF outlines make it an OpenType
// file, others a TrueType one.
QByteArray writeFont(QList<QPair<QByteArray, QByteArray>> tables);

} // namespace fonttables
