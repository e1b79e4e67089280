/*
 * Builds and inspects database files over a plain SQLite connection, apart from the app's own. The
 * connection that rawDb returns is handed by reference to the small readers, so the caller decides
 * how long it stays open. writeOldFile grows a file step by step up to the wanted schema version,
 * and snapshot flattens schema and rows into one string, so that two states can be compared with a
 * single equality check.
 */
#include "db_fixture.h"

#include "data/db/app_database.h"

#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFileInfo>

std::unique_ptr<SQLite::Database> rawDb(const QString &path)
{
    // SQLite creates a missing file but not a missing folder, so the folder has to be there before
    // the open.
    QDir().mkpath(QFileInfo(path).path());
    return std::make_unique<SQLite::Database>(path.toStdString(),
                                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
}

QString dbPath(TestContext &t)
{
    return t->options().dataDir + QStringLiteral("/dorvexa_kassa.sqlite");
}

int userVersion(SQLite::Database &db)
{
    return db.execAndGet("PRAGMA user_version").getInt();
}

int schemaVersion(SQLite::Database &db)
{
    // SQLite raises this counter when the schema changes, so an equal value before and after shows
    // that no table was created or altered in between.
    return db.execAndGet("PRAGMA schema_version").getInt();
}

QStringList columnNames(SQLite::Database &db, const char *table)
{
    SQLite::Statement q(db, std::string("PRAGMA table_info(") + table + ")");
    QStringList names;
    while (q.executeStep())
        names << QString::fromUtf8(q.getColumn("name").getText());
    return names;
}

QString snapshot(SQLite::Database &db, const QStringList &tables)
{
    QStringList lines;
    // The automatic index behind a primary key is listed too; its sql is NULL, which getText turns
    // into empty text.
    SQLite::Statement s(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name");
    while (s.executeStep())
        lines << QStringLiteral("%1|%2|%3").arg(s.getColumn(0).getText(), s.getColumn(1).getText(),
                                                 s.getColumn(2).getText());
    lines << QStringLiteral("user_version=%1").arg(userVersion(db));
    for (const QString &table : tables) {
        SQLite::Statement q(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table).toStdString());
        while (q.executeStep()) {
            QStringList cells;
            for (int i = 0; i < q.getColumnCount(); ++i)
                cells << (q.getColumn(i).isNull() ? QStringLiteral("NULL")
                                                  : q.getColumn(i).getString().c_str());
            lines << table + u':' + cells.join(u'|');
        }
    }
    return lines.join(u'\n');
}

void writeOldFile(const QString &path, int version)
{
    auto db = rawDb(path);
    db->exec(R"(CREATE TABLE "products" ("id" TEXT NOT NULL, "point_id" TEXT NOT NULL, "name" TEXT NOT NULL,
        "article" TEXT NULL, "barcode" TEXT NULL, "unit" TEXT NOT NULL DEFAULT 'dona', "image_url" TEXT NULL,
        "sale_price" REAL NOT NULL DEFAULT 0.0, "retail_price" REAL NOT NULL DEFAULT 0.0,
        "available" REAL NOT NULL DEFAULT 0.0, "currency" TEXT NOT NULL DEFAULT 'UZS',
        PRIMARY KEY ("id", "point_id")))");
    db->exec(R"(CREATE TABLE "retail_points" ("id" TEXT NOT NULL, "name" TEXT NOT NULL,
        "warehouse_id" TEXT NOT NULL, "cash_account_id" TEXT NULL, "address" TEXT NULL,
        "open_shift_id" TEXT NULL, "open_shift_number" INTEGER NULL, "synced_at" INTEGER NULL,
        PRIMARY KEY ("id")))");
    db->exec(R"(INSERT INTO products (id, point_id, name, article, barcode, image_url, sale_price,
        retail_price, available, currency) VALUES ('p1', 'A', 'Non', 'ART-1', '4780001', '/img/p1.jpg',
        1000, 1200, 5.5, 'USD'))");
    // Without a column list the values must follow the column order of the table above. The
    // doubled quote stores Do'kon.
    db->exec(
        R"(INSERT INTO retail_points VALUES ('A', 'Do''kon', 'W1', 'C1', 'Chilonzor', 'S7', 7, 1700000000))");
    if (version >= 2) {
        db->exec(R"(CREATE TABLE "pending_sales" ("local_id" TEXT NOT NULL, "point_id" TEXT NOT NULL,
            "shift_id" TEXT NOT NULL, "payload" TEXT NOT NULL, "total" REAL NOT NULL DEFAULT 0.0,
            "payment_type" TEXT NOT NULL DEFAULT 'CASH',
            "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)),
            PRIMARY KEY ("local_id")))");
        db->exec(
            R"(INSERT INTO pending_sales VALUES ('s1', 'A', 'S7', '{"total":10}', 10, 'CARD', 1700000100))");
    }
    // These columns join a table that already holds p1, so they are NULL in that row until the
    // UPDATE fills them.
    if (version >= 3) {
        db->exec(R"(ALTER TABLE "products" ADD COLUMN "group_id" TEXT NULL)");
        db->exec(R"(ALTER TABLE "products" ADD COLUMN "group_name" TEXT NULL)");
        db->exec("UPDATE products SET group_id = 'g1', group_name = 'Bread'");
    }
    db->exec("PRAGMA user_version = " + std::to_string(version));
}
