#pragma once

#include <QString>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

// Rows the sync stored, read over a connection of its own; 0 while the
// database cannot be read yet.
inline int storedProducts(const QString &file)
{
    try {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement count(db, "SELECT count(*) FROM products");
        return count.executeStep() ? count.getColumn(0).getInt() : 0;
    } catch (const std::exception &) {
        return 0;
    }
}
