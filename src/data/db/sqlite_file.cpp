#include "data/db/sqlite_file.h"

#include "core/private_files.h"
#include "data/db/app_database.h"

#include <sqlite3.h>

namespace dbfile {

bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::unique_ptr<SQLite::Database> open(const QString &path, int flags)
{
    // One thread uses a connection: sqlite need not lock it on every call
    // (a catalogue write makes some fifteen calls a row).
    auto db = std::make_unique<SQLite::Database>(path.toStdString(), flags | SQLite::OPEN_NOMUTEX,
                                                 AppDatabase::kBusyTimeoutMs);
    if (flags & SQLite::OPEN_READWRITE) {
        // Before the journal exists: sqlite gives it the file's mode.
        privatefiles::restrict(path);
        db->exec("PRAGMA journal_mode=WAL;");
        db->exec("PRAGMA synchronous=NORMAL;");
        // Those an older build left open to others.
        for (const char *suffix : {"-wal", "-shm", "-journal"})
            privatefiles::restrict(path + QLatin1String(suffix));
    }
    return db;
}

DurableWrites::DurableWrites(SQLite::Database &db)
    : m_db(db)
{
    m_db.exec("PRAGMA synchronous=FULL;");
}

DurableWrites::~DurableWrites()
{
    try {
        m_db.exec("PRAGMA synchronous=NORMAL;");
    } catch (...) {
    }
}

} // namespace dbfile
