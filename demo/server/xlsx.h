#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

// The smallest spreadsheet files the demo needs: one sheet written with
// inline strings and numbers, and the first sheet of any .xlsx read back as
// rows of texts (shared strings, stored or deflated entries).
namespace xlsx {

QByteArray write(const QStringList &header, const QList<QVariantList> &rows);

// None when the bytes are not a readable workbook.
std::optional<QList<QStringList>> read(const QByteArray &file);

// Rows of a CSV text (comma or semicolon separated, double quotes).
QList<QStringList> readCsv(const QByteArray &file);

} // namespace xlsx
