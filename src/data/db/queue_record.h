#pragma once

#include <QString>
#include <optional>

// How many sales the queue held when last seen, kept in a small file beside
// the database. SQLite takes a missing or empty file for a new database; this
// tells a first start from a database that went while sales were queued.
class QueueRecord
{
public:
    explicit QueueRecord(QString path);

    // The count last kept; none when none was ever kept (or it is unreadable).
    std::optional<int> read() const;
    // Keeps `count` when it differs from the last one kept. A failed write
    // fails nothing else: the next count tries again.
    void keep(int count);

private:
    QString m_path;
    std::optional<int> m_kept;
};
