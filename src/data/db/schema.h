#pragma once

#include <QString>
#include <span>

namespace SQLite {
class Database;
}

// The three tables column for column, and the upgrades between versions.
namespace schema {

inline constexpr int kVersion = 5;

struct ColumnDef
{
    const char *name;
    const char *type; // storage class
    bool notNull;
    const char *defaultSql; // nullptr for none
};

struct TableDef
{
    const char *name;
    std::span<const ColumnDef> columns;
    std::span<const char *const> primaryKey;

    QString createSql() const;
    QString addColumnSql(const char *column) const;
};

const TableDef &products();
const TableDef &retailPoints();
const TableDef &pendingSales();

// Brings a database of any older version to kVersion, all steps and the
// version write in one transaction: a failing step leaves the file as it
// was. A file of a newer build is left as it is. Throws DatabaseError.
void migrate(SQLite::Database &db);

} // namespace schema
