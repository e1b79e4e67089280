#pragma once

#include "backoffice/json_grammar.h"
#include "data/db/product_text.h"

#include <QByteArray>
#include <optional>
#include <string_view>

// The catalogue reply read straight into a writer, for catalogues too large
// to hold as rows: the same rules as catalogRows() (each element of "data" an
// object with text "id" and "name" and the other keys of their kinds; any
// other body, list or element refuses the whole reply; a repeated key counts
// once, the last time), the same results, without QJsonDocument; a text
// never opens with a byte-order mark (text_marks.h).
// Each element is checked before its row is handed over, and rows reach the
// writer in the server's order while the rest of the body is checked: a
// reply refused later (a later element of another kind, or a body that is
// not JSON all through) may have handed some over, so write inside a
// transaction. A row's text lives until the writer's flush(), which the
// reader calls before it returns, refused or not.
bool readCatalogue(const QByteArray &body, ProductWriter &writer);

// The fast reader alone: whether the reply was read, or none where the fast
// parser refuses what the grammar took (the writer is then cleared), which
// no reply should make it do.
std::optional<bool> readCatalogueFast(const QByteArray &body, ProductWriter &writer);

// Room after the body for the parser's look-ahead; grows the allocation in
// place where it can. Without it readCatalogue reads the last few bytes from
// a padded copy of their own; the rest is read where it lies either way.
void padForReading(QByteArray &body);
