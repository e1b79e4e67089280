#pragma once

#include "data/db/rows.h"

#include <QList>
#include <QString>
#include <SQLiteCpp/Database.h>

// Reading what can still be read of a damaged database file.
namespace damaged {

// The queued sales of a damaged file, as far as they can be read: row by row
// until the first fault, each column that exists. `held` is what the file
// says it holds, -1 when even that cannot be read.
struct Carried
{
    QList<PendingSale> rows;
    bool opened = false; // the queue table could be read at all
    qint64 held = -1;
};

// The queue of the file at `path`, opened as it is, else from a copy with a
// rebuilt header.
Carried readablePending(const QString &path);

// Stores carried rows in a fresh file; a row already there is kept.
void insertPending(SQLite::Database &db, const QList<PendingSale> &rows);

} // namespace damaged
