#pragma once

#include "backoffice/json_grammar.h"
#include "data/db/product_text.h"

#include <QByteArray>
#include <string_view>

// The catalogue reply read straight into a writer, for catalogues too large
// to hold as rows: the same rules as catalogRows() (each element of "data" an
// object with text "id" and "name" and the other keys of their kinds; any
// other body, list or element refuses the whole reply; a repeated key counts
// once, the last time), the same results, without QJsonDocument; a text
// never opens with a byte-order mark (text_marks.h).
// The whole body is checked before the first row is handed over; rows then
// reach the writer in the server's order, and a reply refused later (a
// later element of another kind) may have handed some over: write inside a
// transaction. A row's text lives until the writer's flush(), which the
// reader calls before it returns.
bool readCatalogue(const QByteArray &body, ProductWriter &writer);

// Room after the body for the parser's look-ahead; grows the allocation in
// place where it can. Without it readCatalogue reads from a padded copy.
void padForReading(QByteArray &body);
