#pragma once

#include <QString>
#include <SQLiteCpp/Database.h>
#include <memory>

namespace dbfile {

// Faults that mean the file itself is bad, not the statement.
bool isDamage(int code);

// Opens the file for one thread; read-write in WAL mode, the file and its
// journal closed to other users.
std::unique_ptr<SQLite::Database> open(const QString &path, int flags);

// Writes that must survive a power cut: the queue holds sales made offline.
class DurableWrites
{
public:
    explicit DurableWrites(SQLite::Database &db);
    ~DurableWrites();
    DurableWrites(const DurableWrites &) = delete;
    DurableWrites &operator=(const DurableWrites &) = delete;

private:
    SQLite::Database &m_db;
};

} // namespace dbfile
