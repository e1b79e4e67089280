/*
 * Checks the SQLite file behind AppDatabase from the outside: the schema a new file gets, the
 * upgrade of older files, and what happens to files that are newer, half upgraded or not databases
 * at all. A test prepares the file first, by writeOldFile, by raw SQL or as plain bytes, and only
 * then runs a query through AppDatabase, because the file is opened and upgraded on first use. A
 * raw connection then reads the schema and version the app left behind. Tests that need a second
 * opening of the same file go through TestContext::restart and fetch AppDatabase again.
 */
#include "core/standing_notices.h"
#include "data/db/app_database.h"
#include "db_fixture.h"
#include "test_context.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <SQLiteCpp/Statement.h>

namespace {
// The order matters: an upgraded pending_sales is compared with this list as it stands, and it is
// the same order the new-file test expects.
const QStringList kSaleColumns{"local_id",     "point_id",   "shift_id",   "payload",  "total",
                               "payment_type", "created_at", "account_id", "parked_at"};

// Describes a table as one line per column: name, type, not-null flag, default and place in the
// primary key. A column without a default shows "-", so "point_id TEXT 1 - 2" reads as a required
// text column, no default, second part of the key.
QString tableInfo(SQLite::Database &db, const char *table)
{
    SQLite::Statement q(db, std::string("PRAGMA table_info(") + table + ")");
    QStringList cols;
    while (q.executeStep()) {
        // Defaults are the SQL text of the expression, so a text default keeps its quotes
        // ('dona'). The '%s' inside the created_at default survives the later arg() calls because
        // only % followed by a digit is a place marker.
        cols << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(q.getColumn("name").getText(), q.getColumn("type").getText())
                    .arg(q.getColumn("notnull").getInt())
                    .arg(q.getColumn("dflt_value").isNull() ? "-" : q.getColumn("dflt_value").getText())
                    .arg(q.getColumn("pk").getInt());
    }
    return cols.join(u'\n');
}
} // namespace

class DbSchemaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newFileGetsEveryTableAtTheCurrentVersion()
    {
        TestContext t;
        QVERIFY(!QFile::exists(t->options().dataDir)); // the folder is made on first use
        // The first awaited query is what creates the folder and the file, so the check for the
        // folder has to come before it and the check for the file after it.
        QCOMPARE(await(t->get<AppDatabase>().pendingCount()), 0);
        QVERIFY(QFile::exists(dbPath(t)));

        auto db = rawDb(dbPath(t));
        QCOMPARE(userVersion(*db), 5);
        QCOMPARE(db->execAndGet("PRAGMA journal_mode").getString(), std::string("wal"));
        // In a new file the rowid order is the order of creation. The indexes SQLite makes for
        // text primary keys are listed there too, with type 'index', and the filter drops them.
        SQLite::Statement tables(*db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY rowid");
        QStringList names;
        while (tables.executeStep())
            names << tables.getColumn(0).getText();
        QCOMPARE(names, QStringList({"products", "retail_points", "pending_sales"}));

        // The key is id plus point_id, so one product can have a row for more than one point.
        // product_number is fourth here but last in an upgraded file, which is why the upgrade
        // test has its own column list.
        QCOMPARE(tableInfo(*db, "products"), QStringLiteral("id TEXT 1 - 1\n"
                                                            "point_id TEXT 1 - 2\n"
                                                            "name TEXT 1 - 0\n"
                                                            "product_number INTEGER 0 - 0\n"
                                                            "article TEXT 0 - 0\n"
                                                            "barcode TEXT 0 - 0\n"
                                                            "unit TEXT 1 'dona' 0\n"
                                                            "image_url TEXT 0 - 0\n"
                                                            "sale_price REAL 1 0.0 0\n"
                                                            "retail_price REAL 1 0.0 0\n"
                                                            "available REAL 1 0.0 0\n"
                                                            "currency TEXT 1 'UZS' 0\n"
                                                            "group_id TEXT 0 - 0\n"
                                                            "group_name TEXT 0 - 0"));
        QCOMPARE(tableInfo(*db, "retail_points"), QStringLiteral("id TEXT 1 - 1\n"
                                                                 "name TEXT 1 - 0\n"
                                                                 "warehouse_id TEXT 1 - 0\n"
                                                                 "cash_account_id TEXT 0 - 0\n"
                                                                 "address TEXT 0 - 0\n"
                                                                 "open_shift_id TEXT 0 - 0\n"
                                                                 "open_shift_number INTEGER 0 - 0\n"
                                                                 "synced_at INTEGER 0 - 0"));
        QCOMPARE(tableInfo(*db, "pending_sales"),
                 QStringLiteral("local_id TEXT 1 - 1\n"
                                "point_id TEXT 1 - 0\n"
                                "shift_id TEXT 1 - 0\n"
                                "payload TEXT 1 - 0\n"
                                "total REAL 1 0.0 0\n"
                                "payment_type TEXT 1 'CASH' 0\n"
                                "created_at INTEGER 1 CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER) 0\n"
                                "account_id TEXT 0 - 0\n"
                                "parked_at INTEGER 0 - 0"));
    }

    void olderFileUpgradesKeepingRows_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("hadSale");
        // A version 1 file has no pending_sales table yet; the first upgrade step creates it, so
        // there is no sale to keep.
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("3") << 3 << true;
    }
    void olderFileUpgradesKeepingRows()
    {
        QFETCH(int, from);
        QFETCH(bool, hadSale);
        TestContext t;
        // The old file must be in place before the first query below, or the app would create a
        // new one at the current version and nothing would be upgraded.
        writeOldFile(dbPath(t), from);

        auto &db = t->get<AppDatabase>();
        const auto products = await(db.allProducts());
        QCOMPARE(products.size(), 1);
        Product expected{"p1",          "A",  "Non", std::nullopt, "ART-1", "4780001",    "dona",
                         "/img/p1.jpg", 1000, 1200,  5.5,          "USD",   std::nullopt, std::nullopt};
        // Files from version 3 already had the group columns, with values that must survive. From
        // 1 or 2 the upgrade adds them, and the old row reads them as null, as it does
        // product_number in all three cases.
        if (from >= 3) {
            expected.groupId = "g1";
            expected.groupName = "Bread";
        }
        QCOMPARE(products.first(), expected);

        const auto point = await(db.pointById("A"));
        QVERIFY(point);
        QCOMPARE(point->openShiftNumber, std::optional<qint64>(7));
        QCOMPARE(point->syncedAt->toSecsSinceEpoch(), 1700000000);

        const auto sales = await(db.allPending());
        QCOMPARE(sales.size(), hadSale ? 1 : 0);
        // The guard keeps first() off an empty list. "CARD" differs from the column default
        // 'CASH', so a row rebuilt from defaults would be caught.
        if (hadSale)
            QCOMPARE(sales.first().paymentType, QStringLiteral("CARD"));

        auto raw = rawDb(dbPath(t));
        QCOMPARE(userVersion(*raw), 5);
        // Added columns go last, in step order.
        QCOMPARE(columnNames(*raw, "products"),
                 QStringList({"id", "point_id", "name", "article", "barcode", "unit", "image_url",
                              "sale_price", "retail_price", "available", "currency", "group_id", "group_name",
                              "product_number"}));
        // Whether the upgrade made this table (from 1) or found it (from 2 and 3), the columns
        // must end up in the same order.
        QCOMPARE(columnNames(*raw, "pending_sales"), kSaleColumns);

        // Upgraded and new files take the same writes.
        auto c = ProductsCompanion::insert("p2", "A", "Sut");
        // product_number sits in a different position here than in a new file, so a write that
        // went by position instead of by name would fail or read back wrongly.
        c.productNumber = 42;
        c.groupName = QString("Dairy");
        await(db.replaceProducts("A", {c}));
        // One row, not two: replaceProducts drops the point's earlier rows, so the upgraded p1 is
        // gone.
        const auto after = await(db.productsForPoint("A"));
        QCOMPARE(after.size(), 1);
        QCOMPARE(after.first().productNumber, std::optional<qint64>(42));
    }

    void currentOrNewerFileIsLeftAsItIs_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("current") << 5;
        QTest::newRow("newer build") << 6;
    }
    void currentOrNewerFileIsLeftAsItIs()
    {
        QFETCH(int, version);
        TestContext t;
        await(t->get<AppDatabase>().replaceProducts("A", {ProductsCompanion::insert("p1", "A", "Non")}));
        // The next get<AppDatabase>() then opens the existing file again, which is when a version
        // check could change it.
        t.restart();
        int before = 0;
        {
            auto raw = rawDb(dbPath(t));
            if (version > 5) {
                // What a newer build might have added.
                raw->exec("ALTER TABLE products ADD COLUMN tax_rate REAL NULL");
                raw->exec("PRAGMA user_version = " + std::to_string(version));
            }
            // Taken after the hand-made ALTER, which itself counts as a schema change. SQLite
            // raises this number with each change to the schema, so an equal value later means
            // none was made.
            before = schemaVersion(*raw);
        }

        // On the newer file this read also has to cope with tax_rate, a column the app does not
        // know.
        const auto products = await(t->get<AppDatabase>().allProducts());
        QCOMPARE(products.size(), 1);
        QCOMPARE(products.first().name, QStringLiteral("Non"));

        auto raw = rawDb(dbPath(t));
        QCOMPARE(userVersion(*raw), version);
        QCOMPARE(schemaVersion(*raw), before); // no schema statement ran
    }

    void failedUpgradeLeavesTheFileAsItWas()
    {
        TestContext t;
        // The snapshot uses the names the tables have after the rename below.
        const QStringList tables{"legacy_products", "retail_points"};
        QString before;
        {
            // A file on which the column step must fail: "products" is a view.
            writeOldFile(dbPath(t), 1);
            auto raw = rawDb(dbPath(t));
            raw->exec("ALTER TABLE products RENAME TO legacy_products");
            raw->exec("CREATE VIEW products AS SELECT * FROM legacy_products");
            before = snapshot(*raw, tables);
        }

        // Getting the object does not throw; the failed upgrade comes out of the awaited queries.
        auto &db = t->get<AppDatabase>();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(db.allPoints()));
        // Nothing runs on a schema that did not upgrade.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(db.pendingCount()));
        {
            auto raw = rawDb(dbPath(t));
            // pending_sales, made by the first step, was rolled back too.
            QCOMPARE(snapshot(*raw, tables), before);
            // Repaired by hand; the next start upgrades it.
            raw->exec("DROP VIEW products");
            raw->exec("ALTER TABLE legacy_products RENAME TO products");
        }
        // The failure stays with the running instance, as the second throw above shows, so the
        // repaired file is only picked up after a restart.
        t.restart();
        auto &again = t->get<AppDatabase>();
        // The product row outlived the failed attempt and the repair, and pending_sales now exists
        // and is empty.
        QCOMPARE(await(again.allProducts()).size(), 1);
        QCOMPARE(await(again.pendingCount()), 0);
        auto raw = rawDb(dbPath(t));
        QCOMPARE(userVersion(*raw), 5);
    }

    void columnLeftByAnUnfinishedUpgradeIsNotAddedTwice()
    {
        TestContext t;
        writeOldFile(dbPath(t), 2);
        {
            // The column is there but the stored version is still 2, so the upgrade meets a step
            // that is already partly done.
            auto raw = rawDb(dbPath(t));
            raw->exec(R"(ALTER TABLE "products" ADD COLUMN "group_id" TEXT NULL)");
            raw->exec("UPDATE products SET group_id = 'g9'");
        }
        const auto products = await(t->get<AppDatabase>().allProducts());
        QCOMPARE(products.size(), 1);
        // 'g9' is a marker: dropping and adding the column again would satisfy the count below but
        // lose this value.
        QCOMPARE(products.first().groupId, std::optional<QString>("g9"));
        auto raw = rawDb(dbPath(t));
        QCOMPARE(userVersion(*raw), 5);
        // SQLite rejects a second column of the same name, so the upgrade has to look before it
        // adds. product_number then shows that it carried on with the later columns.
        QCOMPARE(columnNames(*raw, "products").count("group_id"), 1);
        QVERIFY(columnNames(*raw, "products").contains("product_number"));
    }

    void unreadableFileIsMovedAsideAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray noise(8192, '\0');
        QRandomGenerator rng(42); // fixed: the same bytes every run
        for (auto &b : noise)
            b = char(rng.bounded(256));
        QTest::newRow("garbage") << noise;
        // The length 16 takes in the terminating zero of the literal: 15 characters plus the zero
        // are the full SQLite file signature. The file passes a check of its first bytes and fails
        // only on what follows.
        QTest::newRow("header then garbage") << (QByteArray("SQLite format 3", 16) + noise);
        QTest::newRow("text") << QByteArray("just some notes\n").repeated(200);
    }
    // A file that is not a database is kept aside and a fresh one takes its
    // place; the user is told.
    void unreadableFileIsMovedAsideAndReplaced()
    {
        QFETCH(QByteArray, content);
        TestContext t;
        // QFile::open does not create missing folders, and the app has not run yet to make this
        // one.
        QDir().mkpath(t->options().dataDir);
        {
            // The block closes the file, which flushes the bytes to disk before the database opens
            // it.
            QFile f(dbPath(t));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        auto &db = t->get<AppDatabase>();
        // Connected before the first query, because that query opens the file and may already
        // report the replacement.
        QSignalSpy replaced(&db, &AppDatabase::replacedDamaged);
        QVERIFY(await(db.allProducts()).isEmpty());
        await(db.replaceProducts("A", {ProductsCompanion::insert("p1", "A", "Non")}));
        QCOMPARE(await(db.allProducts()).size(), 1);
        QCOMPARE(await(db.pendingCount()), 0);

        // The signal may arrive later than the query results, so this waits with the event loop
        // running. The count must be 1 although several queries have run.
        QTRY_COMPARE(replaced.count(), 1);
        const QString kept = replaced.first().first().toString();
        QVERIFY(QFileInfo(kept).fileName().startsWith("dorvexa_kassa-damaged-"));
        QFile f(kept);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file set aside is compared byte for byte: it has to be moved, not repaired or
        // shortened.
        QCOMPARE(f.readAll(), content);
        // Nothing in it could be read, and the notice says so.
        QCOMPARE(replaced.first().at(1).toString(), AppDatabase::replacedNotice(0, -1, kept));
        QTRY_COMPARE(t->get<StandingNotices>().texts(),
                     QStringList{AppDatabase::replacedNotice(0, -1, kept)});
        auto raw = rawDb(dbPath(t));
        QCOMPARE(userVersion(*raw), 5);
    }
};

// No window system is needed, so this runs on a machine without a display. The .moc include below
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(DbSchemaTest)
#include "test_db_schema.moc"
