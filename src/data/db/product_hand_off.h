#pragma once

#include "data/db/product_text.h"

#include <QString>
#include <QThreadPool>
#include <SQLiteCpp/Database.h>
#include <functional>

// Writes a point's whole catalogue as `produce` reads it: `produce` runs on
// `reading` while the old rows go and the rows it hands over are written in
// batches on this thread, inside the caller's transaction. Throws what
// `produce` threw, DatabaseError when it refused its rows (returned false) or
// a write failed; the caller then rolls back.
void writeCatalogueFrom(SQLite::Database &db, const QString &pointId, QThreadPool &reading,
                        const std::function<bool(ProductWriter &)> &produce);
