#include "data/db/damaged_file.h"

#include "data/db/row_fields.h"
#include "data/db/sql_row.h"
#include "data/db/sqlite_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <SQLiteCpp/Statement.h>
#include <cstring>
#include <exception>
#include <sqlite3.h>

namespace damaged {

namespace {

Carried readPending(SQLite::Database &db)
{
    Carried out;
    try {
        SQLite::Statement q(db, "SELECT * FROM pending_sales ORDER BY rowid");
        out.opened = true;
        std::vector<int> index;
        PendingSale probe;
        visitPendingSaleColumns(probe, [&](const char *, const char *column, auto &) {
            int i = -1;
            for (int c = 0; c < q.getColumnCount(); ++c)
                if (qstrcmp(q.getColumnName(c), column) == 0)
                    i = c;
            index.push_back(i);
        });
        while (q.executeStep()) {
            try {
                PendingSale row;
                size_t i = 0;
                visitPendingSaleColumns(row, [&](const char *, const char *column, auto &member) {
                    const int c = index[i++];
                    if (c >= 0)
                        dbrow::read(q.getColumn(c), member, "pending_sales", column);
                });
                if (!row.localId.isEmpty())
                    out.rows.append(std::move(row));
            } catch (const DatabaseError &) {
                // A row with a NULL where none belongs: skip it, keep the others.
            }
        }
    } catch (const std::exception &) {
        // Nothing more can be read.
    }
    if (out.opened) {
        try {
            out.held = db.execAndGet("SELECT COUNT(*) FROM pending_sales").getInt64();
        } catch (const std::exception &) {
        }
    }
    return out;
}

// The file's first 100 bytes as SQLite writes them for a file of `pageSize`
// pages, in rollback mode (or WAL when its log is there), UTF-8, no free list.
QByteArray rebuiltHeader(qint64 fileSize, int pageSize, bool wal)
{
    QByteArray h(100, '\0');
    const auto put = [&h](int at, quint32 v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i, v >>= 8)
            h[at + i] = char(v & 0xff);
    };
    std::memcpy(h.data(), "SQLite format 3", 16);
    put(16, pageSize == 65536 ? 1 : quint32(pageSize), 2);
    h[18] = h[19] = char(wal ? 2 : 1);
    h[21] = char(64);
    h[22] = char(32);
    h[23] = char(32);
    put(24, 1, 4);                            // change counter
    put(28, quint32(fileSize / pageSize), 4); // pages, valid with the counter below
    put(40, 1, 4);                            // schema cookie
    put(44, 4, 4);                            // schema format
    put(56, 1, 4);                            // UTF-8
    put(92, 1, 4);                            // version-valid-for, equal to the counter
    put(96, quint32(SQLITE_VERSION_NUMBER), 4);
    return h;
}

// A file whose header is damaged but whose pages are not: the queue read from
// a copy with the header rebuilt, for each page size the file's length allows
// (4096, SQLite's default, first).
Carried readWithRebuiltHeader(const QString &path)
{
    const qint64 size = QFileInfo(path).size();
    QTemporaryDir dir;
    if (!dir.isValid() || size < 512)
        return {};
    const QString copy = dir.filePath(QStringLiteral("repair.sqlite"));
    if (!QFile::copy(path, copy))
        return {};
    const bool wal = QFile::exists(path + QStringLiteral("-wal"));
    if (wal && !QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return {};
    for (const int pageSize : {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512}) {
        if (size % pageSize != 0)
            continue;
        {
            QFile f(copy);
            if (!f.open(QIODevice::ReadWrite) || f.write(rebuiltHeader(size, pageSize, wal)) != 100)
                return {};
        }
        try {
            SQLite::Database db(copy.toStdString(), SQLite::OPEN_READWRITE);
            Carried found = readPending(db);
            if (found.opened)
                return found;
        } catch (const std::exception &) {
        }
        QFile::remove(copy + QStringLiteral("-shm"));
    }
    return {};
}

} // namespace

Carried readablePending(const QString &path)
{
    try {
        auto db = dbfile::open(path, SQLite::OPEN_READONLY);
        Carried found = readPending(*db);
        if (found.opened)
            return found;
    } catch (const std::exception &) {
    }
    return readWithRebuiltHeader(path);
}

void insertPending(SQLite::Database &db, const QList<PendingSale> &rows)
{
    SQLite::Statement ins(db, "INSERT OR IGNORE INTO pending_sales (local_id, point_id, shift_id, payload, "
                              "total, payment_type, created_at, account_id, parked_at) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const PendingSale &r : rows) {
        int i = 1;
        visitPendingSaleColumns(r,
                                [&](const char *, const char *, const auto &v) { dbrow::bind(ins, i++, v); });
        ins.exec();
        ins.reset();
    }
}

} // namespace damaged
