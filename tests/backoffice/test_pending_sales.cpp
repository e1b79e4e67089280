#include "data/db/app_database.h"
#include "backoffice/connectivity.h"
#include "backoffice/pos_repository.h"
#include "backoffice/sync_controller.h"
#include "test_context.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QJsonDocument>
#include <QTcpServer>
#include <QtTest>

namespace {
QString dbFile(TestContext &t)
{
    return t->options().dataDir + QStringLiteral("/dorvexa_kassa.sqlite");
}

// Queues sales "s1", "s2", ... oldest first; a payload "<broken>" is stored as is.
void queue(TestContext &t, const QStringList &payloads)
{
    await(t->get<AppDatabase>().pendingCount()); // creates the file and its tables
    SQLite::Database db(dbFile(t).toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Statement insert(
        db, "INSERT INTO pending_sales (local_id, point_id, shift_id, payload, total, created_at)"
            " VALUES (?, 'P', 'S', ?, 10.0, ?)");
    for (int i = 0; i < payloads.size(); ++i) {
        // Stored newest first, so the order comes from created_at.
        const int n = int(payloads.size()) - i;
        insert.bind(1, QStringLiteral("s%1").arg(n).toStdString());
        insert.bind(2, payloads.value(n - 1).toStdString());
        insert.bind(3, int64_t(1700000000 + n));
        insert.exec();
        insert.reset();
    }
}

QStringList sales(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral(R"({"n":%1,"items":[{"productId":"p","quantity":1}]})").arg(i);
    return out;
}

QStringList waiting(TestContext &t)
{
    QStringList ids;
    for (const PendingSale &s : await(t->get<AppDatabase>().allPending()))
        ids << s.localId;
    return ids;
}

// The sales the server received, by their "n".
QList<int> received(TestContext &t)
{
    QList<int> out;
    for (const RecordedRequest &r : t.server.requestsTo("POST", "/api/retail-sales"))
        out << r.json.toObject().value("n").toInt();
    return out;
}

// Answers each sale by its "n": a listed reply, else 201 with data.
void serveSales(TestContext &t, QHash<int, FakeReply> replies = {}, int delayMs = 0)
{
    t.server.on("POST", "/api/retail-sales", [replies, delayMs](const RecordedRequest &r) {
        FakeReply reply =
            replies.value(r.json.toObject().value("n").toInt(),
                          FakeReply::json(201, QJsonObject{{"data", QJsonObject{{"id", "x"}}}}));
        reply.delayMs = delayMs;
        return reply;
    });
}
} // namespace

class PendingSalesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tick_data()
    {
        QTest::addColumn<QStringList>("payloads");
        QTest::addColumn<int>("refusedSale"); // the sale whose reply is `reply`; 0 for none
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QList<int>>("sent");  // sales the server received
        QTest::addColumn<QStringList>("left"); // rows still queued
        QTest::newRow("all taken") << sales(3) << 0 << "" << QList<int>{1, 2, 3} << QStringList{};
        QTest::newRow("second refused") << sales(3) << 2 << R"(400 {"error":"Smena yopiq"})"
                                        << QList<int>{1, 2} << QStringList{"s2", "s3"};
        QTest::newRow("second answered 200 without data")
            << sales(3) << 2 << R"(200 {"data":null})" << QList<int>{1, 2} << QStringList{"s2", "s3"};
        QTest::newRow("200 with data")
            << sales(3) << 2 << R"(200 {"data":{"id":"y"}})" << QList<int>{1, 2, 3} << QStringList{};
        QTest::newRow("second reply not an object")
            << sales(3) << 2 << "201 <html>" << QList<int>{1, 2} << QStringList{"s2", "s3"};
        QTest::newRow("server down") << sales(3) << 0 << "down" << QList<int>{}
                                     << QStringList{"s1", "s2", "s3"};
        QTest::newRow("server error")
            << sales(3) << 1 << "503 {}" << QList<int>{1} << QStringList{"s1", "s2", "s3"};
        QTest::newRow("second payload not JSON") << QStringList{sales(1).first(), "{broken", sales(3).last()}
                                                 << 0 << "" << QList<int>{1} << QStringList{"s2", "s3"};
        QTest::newRow("empty queue") << QStringList{} << 0 << "" << QList<int>{} << QStringList{};
    }
    void tick()
    {
        QFETCH(QStringList, payloads);
        QFETCH(int, refusedSale);
        QFETCH(QString, reply);
        QFETCH(QList<int>, sent);
        QFETCH(QStringList, left);
        TestContext t;
        queue(t, payloads);
        QHash<int, FakeReply> replies;
        if (reply == "down") {
            for (QTcpServer *listening : t.server.servers())
                listening->close();
        } else if (refusedSale) {
            const int space = reply.indexOf(' ');
            replies[refusedSale] =
                FakeReply::text(reply.left(space).toInt(), reply.mid(space + 1).toUtf8(), "application/json");
        }
        serveSales(t, replies);

        auto &sync = t->get<SyncController>();
        QTRY_COMPARE(sync.count(), int(payloads.size()));
        await(sync.syncNow());
        QCOMPARE(received(t), sent);
        QCOMPARE(waiting(t), left);
        QCOMPARE(sync.count(), int(left.size()));
        if (!sent.isEmpty())
            QCOMPARE(t.server.requests.first().json,
                     QJsonDocument::fromJson(payloads.first().toUtf8()).object());

        // The next tick starts again with the row that stopped this one.
        if (!left.isEmpty() && refusedSale) {
            serveSales(t);
            t.server.requests.clear();
            await(sync.syncNow());
            QCOMPARE(received(t).value(0), refusedSale);
            QCOMPARE(sync.count(), 0);
        }
    }

    void countStartsAtZero()
    {
        TestContext t;
        queue(t, sales(2));
        t.restart();
        auto &sync = t->get<SyncController>();
        QCOMPARE(sync.count(), 0);
        QSignalSpy changed(&sync, &SyncController::countChanged);
        QVERIFY(changed.wait());
        QCOMPARE(sync.count(), 2);
    }

    // A pass slower than the period: the tick that comes meanwhile sends nothing.
    void overlappingTicksSendEachSaleOnce()
    {
        TestContext t;
        queue(t, sales(3));
        serveSales(t, {}, 150);
        auto &sync = t->get<SyncController>();
        auto first = sync.syncNow();
        QTRY_COMPARE(received(t).size(), 1); // the first pass is under way
        QCOMPARE(await(sync.syncNow()), 0);
        QCOMPARE(await(std::move(first)), 3);
        QCOMPARE(received(t), (QList<int>{1, 2, 3}));
        QCOMPARE(sync.count(), 0);
    }

    // The server took the sale but its row could not be deleted: the next
    // pass deletes it without sending it again.
    void acceptedSaleIsNotSentAgain()
    {
        TestContext t;
        queue(t, sales(2));
        serveSales(t);
        auto &sync = t->get<SyncController>();
        QTRY_COMPARE(sync.count(), 2);
        {
            SQLite::Database writer(dbFile(t).toStdString(), SQLite::OPEN_READWRITE);
            writer.exec("BEGIN IMMEDIATE"); // holds the write lock: reads work, the delete fails
            QCOMPARE(await(sync.syncNow()), 0);
            QCOMPARE(received(t), QList<int>{1});
            QCOMPARE(sync.count(), 2);
            writer.exec("ROLLBACK");
        }
        QCOMPARE(await(sync.syncNow()), 2);
        QCOMPARE(received(t), (QList<int>{1, 2}));
        QCOMPARE(sync.count(), 0);
    }

    void unusableDatabaseStaysQuiet()
    {
        TestContext t;
        QFile blocker(t->options().dataDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        serveSales(t);
        auto &sync = t->get<SyncController>();
        QCOMPARE(await(sync.syncNow()), 0);
        QCOMPARE(sync.count(), 0);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(t->get<PosRepository>().pendingCount()));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(t->get<PosRepository>().pushPending()));
        QCOMPARE(t.server.requests.size(), 0);
    }

    void connectivityIsUnknownThenOnline()
    {
        TestContext t;
        auto &c = t->get<Connectivity>();
        QCOMPARE(c.value(), std::nullopt);
        QSignalSpy changed(&c, &Connectivity::changed);
        QVERIFY(changed.wait());
        QCOMPARE(c.value(), std::optional<bool>(true));
    }
};

QTEST_MAIN(PendingSalesTest)
#include "test_pending_sales.moc"
