/*
 * Runs AppDatabase against a real SQLite file in the data folder of a TestContext and checks what
 * is stored after each operation, including the ones that must fail without a trace. Calls on the
 * database start work that await() waits for; a test then reads the result back through the same
 * class. Two tests also go round the app with rawDb, to plant queued sales or to find the page
 * they damage. After t.restart() a reference from an earlier get is no longer usable, so the tests
 * fetch the database again.
 */
#include "data/db/app_database.h"
#include "db_fixture.h"
#include "test_context.h"

#include <QDir>
#include <QJsonDocument>
#include <QtTest>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// "id@point", or "id@point~" for a record without its required name.
QList<ProductsCompanion> records(const QStringList &specs)
{
    QList<ProductsCompanion> list;
    // Taken by value because the marker is cut off the copy. "a4@A~" sets noName, becomes "a4@A"
    // and splits into id a4 and point A.
    for (QString s : specs) {
        const bool noName = s.endsWith(u'~');
        s.remove(u'~');
        const auto parts = s.split(u'@');
        ProductsCompanion c;
        c.id = parts[0];
        c.pointId = parts[1];
        // A name that is never assigned stays absent from the record, which is not the same as an
        // empty name: the insert then lacks a required column and is rejected.
        if (!noName)
            c.name = "Name " + parts[0];
        list << c;
    }
    return list;
}

QStringList stored(AppDatabase &db)
{
    QStringList keys;
    for (const auto &p : await(db.allProducts()))
        keys << p.id + u'@' + p.pointId;
    // Sorted, so that the comparisons do not depend on the order in which the query returns the
    // rows.
    keys.sort();
    return keys;
}

// How a producer of a large catalogue behaves for replaceProductsFrom.
enum class Producer { ManyBatches, StartsOver, Refuses, Throws, DuplicateEarly, ReusesTextAfterFlush };

// The text carries no zone, so Qt reads it as local time. The milliseconds are optional.
QDateTime at(const char *localTime)
{
    return QDateTime::fromString(QLatin1String(localTime), Qt::ISODateWithMs);
}
} // namespace

// QTest::addColumn and QFETCH carry the value in a QVariant, which needs the enum known as a
// metatype before the test class uses it.
Q_DECLARE_METATYPE(Producer)

class AppDatabaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaceProducts_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("after");
        // The rows that each case starts from, and the expected result wherever the call must
        // fail: the old rows of A have to come back along with everything else.
        const QStringList before{"a1@A", "a2@A", "b1@B"};
        QTest::newRow("new catalogue")
            << "A" << QStringList{"a3@A", "a1@A"} << false << QStringList{"a1@A", "a3@A", "b1@B"};
        QTest::newRow("empty list") << "A" << QStringList{} << false << QStringList{"b1@B"};
        // The second a3@A clashes with the first one on the key of id and point, after the old
        // rows of A were due to go.
        QTest::newRow("same id twice") << "A" << QStringList{"a3@A", "a3@A"} << true << before;
        QTest::newRow("record without name") << "A" << QStringList{"a3@A", "a4@A~"} << true << before;
        QTest::newRow("clash with another point's row")
            << "A" << QStringList{"a3@A", "b1@B"} << true << before;
        // The point argument picks the rows to delete, while each record is stored under its own
        // point. So a1 and a2 leave A, and x1 lands in B beside b1.
        QTest::newRow("records go in as given")
            << "A" << QStringList{"x1@B"} << false << QStringList{"b1@B", "x1@B"};
        // Z has no rows to delete, so this is a plain insert and the three old rows stay.
        QTest::newRow("unknown point")
            << "Z" << QStringList{"z1@Z"} << false << QStringList{before + QStringList{"z1@Z"}};
    }
    void replaceProducts()
    {
        QFETCH(QString, point);
        QFETCH(QStringList, list);
        QFETCH(bool, fails);
        QFETCH(QStringList, after);
        TestContext t;
        auto &db = t->get<AppDatabase>();
        await(db.replaceProducts("A", records({"a1@A", "a2@A"})));
        await(db.replaceProducts("B", records({"b1@B"})));

        if (fails)
            QVERIFY_THROWS_EXCEPTION(DatabaseError, await(db.replaceProducts(point, records(list))));
        else
            await(db.replaceProducts(point, records(list)));
        // Checked for both outcomes, so a failed call is also held to its unchanged table.
        QCOMPARE(stored(db), after);
    }

    // Rows are read on another thread and written in batches; whatever goes
    // wrong, on either side, leaves the point's old rows whole.
    void replaceProductsFrom_data()
    {
        QTest::addColumn<Producer>("producer");
        QTest::addColumn<int>("rows"); // A's rows afterwards; -1: the call throws, the old two stay
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<bool>("otherPoint"); // B has a row too; without it A's rows are the whole table
        QTest::newRow("many batches, in order") << Producer::ManyBatches << 5000 << "Name 4999" << true;
        QTest::newRow("a clear starts over") << Producer::StartsOver << 2000 << "Again 1999" << true;
        QTest::newRow("refused after many rows") << Producer::Refuses << -1 << "" << true;
        QTest::newRow("throws after many rows") << Producer::Throws << -1 << "" << true;
        QTest::newRow("the write fails early: the reader stops") << Producer::DuplicateEarly << -1 << "" << true;
        QTest::newRow("text reused after flush") << Producer::ReusesTextAfterFlush << 1000 << "Name 999" << true;
        QTest::newRow("only the point's rows: many batches") << Producer::ManyBatches << 5000 << "Name 4999" << false;
        QTest::newRow("only the point's rows: a clear starts over")
            << Producer::StartsOver << 2000 << "Again 1999" << false;
        QTest::newRow("only the point's rows: refused") << Producer::Refuses << -1 << "" << false;
    }
    void replaceProductsFrom()
    {
        QFETCH(Producer, producer);
        QFETCH(int, rows);
        QFETCH(QString, lastName);
        QFETCH(bool, otherPoint);
        TestContext t;
        auto &db = t->get<AppDatabase>();
        await(db.replaceProducts("A", records({"a1@A", "a2@A"})));
        if (otherPoint)
            await(db.replaceProducts("B", records({"b1@B"})));
        const QStringList before = otherPoint ? QStringList{"a1@A", "a2@A", "b1@B"} : QStringList{"a1@A", "a2@A"};

        constexpr int kMany = 20000;
        // ProductText holds views, not copies, so the texts need an owner that lives as long as
        // the producer. The lambda below captures these pointers by value, and both vectors are
        // complete before a view is taken, since growth could move the strings.
        auto ids = std::make_shared<std::vector<std::string>>();
        auto names = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < kMany; ++i) {
            ids->push_back("id-" + std::to_string(i));
            names->push_back("Name " + std::to_string(i));
        }
        const auto row = [ids, names](int i, std::string_view name = {}) {
            ProductText p;
            p.id = (*ids)[size_t(i)];
            // An empty name stands for the default text, so row(7) is called "Name 7".
            p.name = name.empty() ? std::string_view((*names)[size_t(i)]) : name;
            p.unit = "dona";
            p.currency = "UZS";
            return p;
        };
        // Both are written by the producer on its own thread through a reference. They are read
        // only after the await, when that thread is done with them.
        QThread *readOn = nullptr;
        bool readToTheEnd = false;
        AppDatabase::ProductProducer produce = [&, row](ProductWriter &w) {
            readOn = QThread::currentThread();
            switch (producer) {
            case Producer::ManyBatches:
                for (int i = 0; i < 5000; ++i)
                    w.add(row(i));
                break;
            case Producer::StartsOver: {
                for (int i = 0; i < 3000; ++i)
                    w.add(row(i));
                // Drops the 3000 rows added so far, whether or not they were already handed over.
                // The next 2000 reuse the ids from id-0 on and would clash with them otherwise.
                w.clear();
                // Filled completely before the first add, because a later push_back could move
                // strings that rows already point to.
                std::vector<std::string> again;
                for (int i = 0; i < 2000; ++i)
                    again.push_back("Again " + std::to_string(i));
                for (int i = 0; i < 2000; ++i)
                    w.add(row(i, again[size_t(i)]));
                w.flush(); // `again` goes with this scope
                break;
            }
            case Producer::Refuses:
                for (int i = 0; i < 3000; ++i)
                    w.add(row(i));
                // Returning false refuses the catalogue: the caller gets a DatabaseError and the
                // 3000 rows must not show up.
                return false;
            case Producer::Throws:
                for (int i = 0; i < 3000; ++i)
                    w.add(row(i));
                // An exception of another type thrown on the reading side must still reach the
                // caller as a DatabaseError.
                throw std::runtime_error("reader failed");
            case Producer::DuplicateEarly:
                // More rows than the hand-over holds: the reader only ends when stopped.
                w.add(row(0));
                // The loop starts at 0 again, so id-0 arrives a second time as the second row and
                // the write fails almost at once, with nearly 20000 rows still to come.
                for (int i = 0; i < kMany; ++i)
                    w.add(row(i));
                break;
            case Producer::ReusesTextAfterFlush: {
                // Ten buffers, refilled once the writer has flushed the rows that point into them.
                std::array<std::string, 10> buffers;
                for (int i = 0; i < 1000; ++i) {
                    buffers[size_t(i % 10)] = "Name " + std::to_string(i);
                    w.add(row(i, buffers[size_t(i % 10)]));
                    // Rows 0 to 9 fill the ten buffers and row 9 flushes; only then does row 10
                    // overwrite buffer 0. As 1000 is a multiple of ten, the last row is flushed as
                    // well.
                    if (i % 10 == 9)
                        w.flush();
                }
                break;
            }
            }
            // Reached when a case leaves the switch by break. A producer that is stopped inside
            // add must not get here, which is what DuplicateEarly checks.
            readToTheEnd = true;
            return true;
        };
        if (rows < 0) {
            QVERIFY_THROWS_EXCEPTION(DatabaseError, await(db.replaceProductsFrom("A", produce)));
            QCOMPARE(stored(db), before);
            if (producer == Producer::DuplicateEarly)
                QVERIFY(!readToTheEnd);
        } else {
            await(db.replaceProductsFrom("A", produce));
            const QList<Product> written = await(db.productsForPoint("A"));
            QCOMPARE(written.size(), rows);
            QCOMPARE(written.first().id, QStringLiteral("id-0"));
            QCOMPARE(written.last().name, lastName);
            // Text order would put id-10 before id-2, so this holds only if the rows come back in
            // the order they were added, with no gap between batches.
            for (qsizetype i = 0; i < written.size(); ++i)
                QCOMPARE(written[i].id, QStringLiteral("id-%1").arg(i));
            QCOMPARE(await(db.productsForPoint("B")).size(), otherPoint ? 1 : 0);
        }
        // A null pointer would mean that the producer never ran. Otherwise it must have run away
        // from the thread that waits for it.
        QVERIFY(readOn && readOn != QThread::currentThread());
    }

    void productWithOnlyRequiredColumnsTakesDefaults()
    {
        TestContext t;
        auto &db = t->get<AppDatabase>();
        // p1 is stored twice, first alone and then next to a full record, so that a record with
        // few columns also works in a list with one that has many.
        await(db.replaceProducts("A", {ProductsCompanion::insert("p1", "A", "Non")}));
        auto full = ProductsCompanion::insert("p2", "A", "Sut");
        full.productNumber = 12;
        full.barcode = QString("4780002");
        full.salePrice = 9000.0;
        full.retailPrice = 9500.5;
        full.available = -2.25;
        full.currency = "USD";
        full.article = std::nullopt; // present none writes NULL
        await(db.replaceProducts("A", {ProductsCompanion::insert("p1", "A", "Non"), full}));

        auto rows = await(db.productsForPoint("A"));
        std::sort(rows.begin(), rows.end(), [](auto &a, auto &b) { return a.id < b.id; });
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], (Product{.id = "p1", .pointId = "A", .name = "Non"}));
        // The comparison above takes the unit from the default in Product, so it would still hold
        // if that and the stored default changed together. This line pins the value itself.
        QCOMPARE(rows[0].unit, QStringLiteral("dona"));
        QCOMPARE(rows[1], (Product{.id = "p2",
                                   .pointId = "A",
                                   .name = "Sut",
                                   .productNumber = 12,
                                   .barcode = "4780002",
                                   .salePrice = 9000,
                                   .retailPrice = 9500.5,
                                   .available = -2.25,
                                   .currency = "USD"}));
    }

    void upsertPoints()
    {
        TestContext t;
        auto &db = t->get<AppDatabase>();
        auto p1 = RetailPointsCompanion::insert("p1", "Shop", "W1");
        p1.cashAccountId = QString("C1");
        p1.address = QString("Chilonzor");
        p1.openShiftId = QString("S1");
        p1.openShiftNumber = 3;
        // The 750 milliseconds are there to be lost: times are kept in whole seconds and cut, not
        // rounded, so 30.750 reads back as 30 and not 31.
        p1.syncedAt = at("2024-05-01T10:15:30.750");
        auto p2 = RetailPointsCompanion::insert("p2", "Second", "W2");
        await(db.upsertPoints({p1, p2}));

        QCOMPARE(await(db.pointById("p1"))->syncedAt, std::optional<QDateTime>(at("2024-05-01T10:15:30")));
        QCOMPARE(await(db.pointById("nope")), std::nullopt);

        // The record lacks cashAccountId and clears address.
        auto update = RetailPointsCompanion::insert("p1", "Shop renamed", "W9");
        // A present null overwrites the column, while a field left absent keeps what is stored.
        update.address = std::nullopt;
        await(db.upsertPoints({update, RetailPointsCompanion::insert("p3", "Third", "W3")}));

        const auto got = await(db.pointById("p1"));
        QVERIFY(got);
        // Name and warehouse are new and the address is gone; account C1, shift S1 with number 3
        // and the sync time survive from the first call.
        QCOMPARE(*got, (RetailPoint{"p1", "Shop renamed", "W9", "C1", std::nullopt, "S1", 3,
                                    at("2024-05-01T10:15:30")}));
        QCOMPARE(*await(db.pointById("p2")),
                 (RetailPoint{.id = "p2", .name = "Second", .warehouseId = "W2"}));
        // p1 was updated in place, so only p3 adds a row.
        QCOMPARE(await(db.allPoints()).size(), 3);

        // A rejected record undoes the whole batch.
        RetailPointsCompanion noWarehouse;
        // The record lacks its warehouse and comes second, after the valid p4, so a missing p4
        // shows that an insert already made was undone.
        noWarehouse.id = "p5";
        noWarehouse.name = "Bad";
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError,
            await(db.upsertPoints({RetailPointsCompanion::insert("p4", "Four", "W4"), noWarehouse})));
        QCOMPARE(await(db.pointById("p4")), std::nullopt);
        QCOMPARE(await(db.allPoints()).size(), 3);
    }

    void pendingSalesOldestFirst()
    {
        TestContext t;
        auto &db = t->get<AppDatabase>();
        // This first call also creates the file and its tables, which the raw connection below
        // relies on.
        QCOMPARE(await(db.pendingCount()), 0);
        QVERIFY(await(db.allPending()).isEmpty());
        {
            auto raw = rawDb(dbPath(t));
            // Writes created_at in seconds since the epoch, the unit that the app reads back.
            auto insert = [&](const char *id, const QDateTime &created) {
                raw->exec(QStringLiteral("INSERT INTO pending_sales (local_id, point_id, shift_id, payload, "
                                         "total, payment_type, "
                                         "created_at) VALUES ('%1', 'A', 'S1', '{}', 5000, 'CARD', %2)")
                              .arg(id)
                              .arg(created.toSecsSinceEpoch())
                              .toStdString());
            };
            // The later sale goes in first, so that insertion order cannot pass for order by time.
            insert("late", at("2024-05-01T10:00:09"));
            insert("early", at("2024-05-01T10:00:05"));
            // Total, payment type and time left to their defaults.
            raw->exec("INSERT INTO pending_sales (local_id, point_id, shift_id, payload) "
                      "VALUES ('now', 'A', 'S1', '{\"items\":[]}')");
        }
        const auto sales = await(db.allPending());
        QCOMPARE(sales.size(), 3);
        QCOMPARE(sales[0].localId, QStringLiteral("early"));
        QCOMPARE(sales[0].createdAt, at("2024-05-01T10:00:05"));
        QCOMPARE(sales[1].localId, QStringLiteral("late"));
        // Its time comes from the column default, the current clock, which is later than both
        // times in 2024.
        QCOMPARE(sales[2].localId, QStringLiteral("now"));
        QCOMPARE(sales[2].paymentType, QStringLiteral("CASH"));
        QCOMPARE(sales[2].total, 0.0);
        // A minute of slack covers a slow run, yet a default in the wrong unit or zone would miss
        // it by far.
        QVERIFY(qAbs(sales[2].createdAt.secsTo(QDateTime::currentDateTime())) < 60);

        // An unknown id is no error and removes nothing.
        await(db.deletePending("not stored"));
        QCOMPARE(await(db.pendingCount()), 3);
        await(db.deletePending("early"));
        QCOMPARE(await(db.pendingCount()), 2);
        QCOMPARE(await(db.allPending()).first().localId, QStringLiteral("late"));
    }

    // Damage found in the catalogue's pages: the file is kept aside, a fresh
    // one replaces it, and the queued sales that can be read are carried over.
    void damagedFileKeepsItsReadableSales()
    {
        TestContext t;
        int root = 0;
        int pageSize = 0;
        {
            auto &db = t->get<AppDatabase>();
            QList<ProductsCompanion> many;
            // Enough rows to spread the table over many pages, so that its root page only leads to
            // others and the damage cuts off the whole catalogue.
            for (int i = 0; i < 2000; ++i)
                many << ProductsCompanion::insert(QString::number(i), "A",
                                                  "Product with a long name " + QString::number(i));
            await(db.replaceProducts("A", many));
            auto raw = rawDb(dbPath(t));
            raw->exec(
                "INSERT INTO pending_sales (local_id, point_id, shift_id, payload, created_at, account_id) "
                "VALUES ('s1', 'A', 'S1', '{\"n\":1}', 100, 'u1'), ('s2', 'A', 'S1', '{\"n\":2}', 200, "
                "NULL)");
            // Asked while the file is still sound; the root page number and the page size together
            // give the place to overwrite.
            root = raw->execAndGet("SELECT rootpage FROM sqlite_schema WHERE name = 'products'").getInt();
            pageSize = raw->execAndGet("PRAGMA page_size").getInt();
        }
        t.restart(); // closes the file, folding the journal in
        {
            QFile f(dbPath(t));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // SQLite counts pages from 1, so page 5 of 4096 bytes starts at 4 * 4096 = 16384.
            QVERIFY(f.seek(qint64(root - 1) * pageSize));
            // 0xff is no valid type byte for a b-tree page, so SQLite reports corruption as soon
            // as it reads this one. The pages of the queue stay untouched.
            f.write(QByteArray(pageSize, char(0xff)));
        }
        auto &db = t->get<AppDatabase>();
        // The old rows cannot be read any more, and the call must answer with an empty list
        // instead of failing.
        QVERIFY(await(db.allProducts()).isEmpty());
        const auto sales = await(db.allPending());
        QCOMPARE(sales.size(), 2);
        QCOMPARE(sales[0].localId, QStringLiteral("s1"));
        QCOMPARE(sales[0].payload, QStringLiteral("{\"n\":1}"));
        // The account has to come across with the sale, not just the columns that every sale must
        // have.
        QCOMPARE(sales[0].accountId, std::optional<QString>("u1"));
        QCOMPARE(sales[1].localId, QStringLiteral("s2"));
        const QStringList kept = QDir(t->options().dataDir).entryList({"dorvexa_kassa-damaged-*.sqlite"});
        QCOMPARE(kept.size(), 1);
        // The next sync fills the new file.
        await(db.replaceProducts("A", {ProductsCompanion::insert("p1", "A", "Non")}));
        QCOMPARE(stored(db), QStringList{"p1@A"});
    }

    void wholeCatalogueInOneTransaction()
    {
        TestContext t;
        auto &db = t->get<AppDatabase>();
        auto catalogue = [](const QString &name) {
            QList<ProductsCompanion> list;
            list.reserve(100000);
            for (int i = 0; i < 100000; ++i) {
                auto c = ProductsCompanion::insert(QString::number(i), "A", name + QString::number(i));
                c.barcode = QString::number(4780000000000LL + i);
                c.salePrice = i * 10.0;
                c.available = 3.0;
                list << c;
            }
            return list;
        };
        await(db.replaceProducts("A", catalogue("first ")));
        await(db.replaceProducts("B", {ProductsCompanion::insert("b1", "B", "Other")}));

        // A reader queued behind a replace sees all of the new catalogue.
        auto writing = db.replaceProducts("A", catalogue("second "));
        auto reading = db.productsForPoint("A");
        await(std::move(writing));
        const auto rows = await(std::move(reading));
        QCOMPARE(rows.size(), 100000);
        QVERIFY(std::all_of(rows.begin(), rows.end(),
                            [](const Product &p) { return p.name.startsWith("second "); }));
        QCOMPARE(await(db.productsForPoint("B")).size(), 1);
    }

    void operationOutlivesTheContainer()
    {
        TestContext t;
        await(t->get<AppDatabase>().replaceProducts("A", {ProductsCompanion::insert("p1", "A", "Non")}));
        // The started read is kept while its database is destroyed. It must still deliver its row,
        // and a new instance must then find the same row in the file.
        auto pending = t->get<AppDatabase>().allProducts();
        t.restart(); // the database goes while the read is in flight
        QCOMPARE(await(std::move(pending)).size(), 1);
        QCOMPARE(await(t->get<AppDatabase>().allProducts()).size(), 1);
    }

    void recordForms()
    {
        const Product p{.id = "p1", .pointId = "A", .name = "Non", .salePrice = 1000, .available = 2.5};
        // Fields that were not set show their defaults, and whole numbers print without decimals:
        // 1000, but 2.5.
        QCOMPARE(p.toString(),
                 QStringLiteral("Product(id: p1, pointId: A, name: Non, productNumber: null, "
                                "article: null, barcode: null, unit: dona, imageUrl: null, "
                                "salePrice: 1000, retailPrice: 0, available: 2.5, currency: UZS, "
                                "groupId: null, groupName: null)"));
        Product q = p;
        QCOMPARE(q, p);
        // Equal records must have equal hashes, or a QHash or QSet would not find them again.
        QCOMPARE(qHash(q), qHash(p));
        q.groupName = "Bread";
        QVERIFY(q != p);

        const RetailPoint point{.id = "r1",
                                .name = "Shop",
                                .warehouseId = "W1",
                                .openShiftNumber = 4,
                                .syncedAt = QDateTime::fromMSecsSinceEpoch(1700000000000)};
        // QJsonObject sorts its keys, so the text is stable. The time is in milliseconds here,
        // unlike the whole seconds in the database.
        QCOMPARE(
            QJsonDocument(point.toJson()).toJson(QJsonDocument::Compact),
            QByteArray(R"({"address":null,"cashAccountId":null,"id":"r1","name":"Shop","openShiftId":null,)"
                       R"("openShiftNumber":4,"syncedAt":1700000000000,"warehouseId":"W1"})"));

        auto c = RetailPointsCompanion::insert("r1", "Shop", "W1");
        c.address = std::nullopt;
        // The text keeps the two kinds of emptiness apart: address was set to null, while the
        // fields never assigned print as absent.
        QCOMPARE(c.toString(), QStringLiteral("RetailPointsCompanion(id: r1, name: Shop, warehouseId: W1, "
                                              "cashAccountId: absent, address: null, openShiftId: absent, "
                                              "openShiftNumber: absent, syncedAt: absent, rowid: absent)"));
    }
};

// Runs on a QCoreApplication, so the tests need no display. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(AppDatabaseTest)
#include "test_app_database.moc"
