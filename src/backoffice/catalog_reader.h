#pragma once

#include "data/db/product_text.h"

#include <QByteArray>

// The catalogue reply read straight into a writer, for catalogues too large
// to hold as rows: the same rules as catalogRows() (each element of "data" an
// object with text "id" and "name" and the other keys of their kinds; any
// other body, list or element refuses the whole reply; a repeated key counts
// once, the last time), the same results, without QJsonDocument.
// Rows reach the writer in the server's order while the body is read, so a
// refused reply may have handed some over: write inside a transaction.
// The body must have the parser's spare bytes after it (padForReading()).
bool readCatalogue(const QByteArray &body, ProductWriter &writer);

// Room after the body for the parser's look-ahead; grows the allocation in
// place where it can.
void padForReading(QByteArray &body);
