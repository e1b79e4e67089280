/*
 * Defines the tables, builds their SQL and brings a database up to kVersion. migrate() reads the
 * stored version, takes the write lock, lets upgrade() run the steps that are due, then writes the
 * new version and commits. All SQL comes from the current definitions, so a table created by an
 * old step already has the newest columns. Later steps therefore add a column only where it is
 * still lacking.
 */
#include "data/db/schema.h"

#include "data/db/database_error.h"

#include <QStringList>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace schema {
namespace {

// Defaults are SQL text, so a string carries its own quotes. SQLite adds a NOT NULL column to an
// existing table only with a non-null default, which a new entry here must respect.
constexpr ColumnDef kProducts[] = {
    {"id", "TEXT", true, nullptr},        {"point_id", "TEXT", true, nullptr},
    {"name", "TEXT", true, nullptr},      {"product_number", "INTEGER", false, nullptr},
    {"article", "TEXT", false, nullptr},  {"barcode", "TEXT", false, nullptr},
    {"unit", "TEXT", true, "'dona'"},     {"image_url", "TEXT", false, nullptr},
    {"sale_price", "REAL", true, "0.0"},  {"retail_price", "REAL", true, "0.0"},
    {"available", "REAL", true, "0.0"},   {"currency", "TEXT", true, "'UZS'"},
    {"group_id", "TEXT", false, nullptr}, {"group_name", "TEXT", false, nullptr},
};
// The same product id may occur once under each point.
constexpr const char *kProductsKey[] = {"id", "point_id"};

constexpr ColumnDef kRetailPoints[] = {
    {"id", "TEXT", true, nullptr},
    {"name", "TEXT", true, nullptr},
    {"warehouse_id", "TEXT", true, nullptr},
    {"cash_account_id", "TEXT", false, nullptr},
    {"address", "TEXT", false, nullptr},
    {"open_shift_id", "TEXT", false, nullptr},
    {"open_shift_number", "INTEGER", false, nullptr},
    {"synced_at", "INTEGER", false, nullptr},
};
constexpr const char *kRetailPointsKey[] = {"id"};

// SQLite wants a default that is an expression in parentheses. strftime gives text, hence the cast
// to whole seconds.
constexpr ColumnDef kPendingSales[] = {
    {"local_id", "TEXT", true, nullptr},
    {"point_id", "TEXT", true, nullptr},
    {"shift_id", "TEXT", true, nullptr},
    {"payload", "TEXT", true, nullptr},
    {"total", "REAL", true, "0.0"},
    {"payment_type", "TEXT", true, "'CASH'"},
    {"created_at", "INTEGER", true, "(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))"},
    {"account_id", "TEXT", false, nullptr},
    {"parked_at", "INTEGER", false, nullptr},
};
constexpr const char *kPendingSalesKey[] = {"local_id"};

// Does not double a quote inside the name, so it suits only names without one, like those above.
QString quoted(const char *identifier)
{
    return u'"' + QLatin1String(identifier) + u'"';
}

// The entry for unit gives: "unit" TEXT NOT NULL DEFAULT 'dona'.
QString columnSql(const ColumnDef &c)
{
    QString sql = quoted(c.name) + u' ' + QLatin1String(c.type) +
                  (c.notNull ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL"));
    if (c.defaultSql)
        sql += QStringLiteral(" DEFAULT ") + QLatin1String(c.defaultSql);
    return sql;
}

bool hasColumn(SQLite::Database &db, const char *table, const char *column)
{
    // A missing table yields no rows, and so false, not an error.
    SQLite::Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)).toStdString());
    while (info.executeStep()) {
        // Column names are case-insensitive in SQLite.
        if (QString::fromUtf8(info.getColumn("name").getText())
                .compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void exec(SQLite::Database &db, const QString &sql)
{
    db.exec(sql.toStdString());
}

// A half-finished upgrade from an older build may have added the column
// already; adding it again would fail every later start.
void addColumn(SQLite::Database &db, const TableDef &table, const char *column)
{
    if (!hasColumn(db, table.name, column))
        exec(db, table.addColumnSql(column));
}

void upgrade(SQLite::Database &db, int from)
{
    // A new file has user_version 0: it gets the tables in their current form and needs none of
    // the steps below.
    if (from == 0) {
        exec(db, products().createSql());
        exec(db, retailPoints().createSql());
        exec(db, pendingSales().createSql());
        return;
    }
    // Steps run oldest first, and each one due runs. From version 1, this creates pending_sales
    // with account_id and parked_at already in it; the step for version 5 then finds both and adds
    // nothing.
    if (from < 2)
        exec(db, pendingSales().createSql());
    if (from < 3) {
        addColumn(db, products(), "group_id");
        addColumn(db, products(), "group_name");
    }
    if (from < 4)
        addColumn(db, products(), "product_number");
    if (from < 5) {
        addColumn(db, pendingSales(), "account_id");
        addColumn(db, pendingSales(), "parked_at");
    }
}

} // namespace

QString TableDef::createSql() const
{
    QStringList parts;
    for (const auto &c : columns)
        parts << columnSql(c);
    QStringList key;
    for (const char *k : primaryKey)
        key << quoted(k);
    parts << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);")
        .arg(quoted(name), parts.join(QStringLiteral(", ")));
}

QString TableDef::addColumnSql(const char *column) const
{
    for (const auto &c : columns) {
        if (qstrcmp(c.name, column) == 0)
            return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;").arg(quoted(name), columnSql(c));
    }
    // The column must be listed in the definition before an upgrade step names it; reaching this
    // point is undefined behaviour.
    Q_UNREACHABLE();
    return {};
}

const TableDef &products()
{
    static const TableDef t{"products", kProducts, kProductsKey};
    return t;
}

const TableDef &retailPoints()
{
    static const TableDef t{"retail_points", kRetailPoints, kRetailPointsKey};
    return t;
}

const TableDef &pendingSales()
{
    static const TableDef t{"pending_sales", kPendingSales, kPendingSalesKey};
    return t;
}

void migrate(SQLite::Database &db)
{
    try {
        auto version = [&db] { return db.execAndGet("PRAGMA user_version;").getInt(); };
        // Checked first without a transaction, so a start with a current file doesn't wait for the
        // write lock.
        if (version() >= kVersion)
            return;
        // IMMEDIATE takes the write lock at once, so the version read next can't change before the
        // commit.
        SQLite::Transaction tx(db, SQLite::TransactionBehavior::IMMEDIATE);
        // Read again under the write lock: another process may have upgraded it.
        const int from = version();
        // Leaving without a commit rolls back the empty transaction and frees the lock.
        if (from >= kVersion)
            return;
        upgrade(db, from);
        exec(db, QStringLiteral("PRAGMA user_version = %1;").arg(kVersion));
        tx.commit();
    } catch (const SQLite::Exception &e) {
        // The transaction has been rolled back by now: tx was destroyed on leaving the try block.
        throw DatabaseError(
            QStringLiteral("Upgrading the local database failed: %1").arg(QString::fromUtf8(e.what())),
            e.getExtendedErrorCode());
    }
}

} // namespace schema
