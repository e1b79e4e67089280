#include "backoffice/connectivity.h"
#include "backoffice/pending_sales.h"
#include "backoffice/sync_controller.h"
#include "core/standing_notices.h"
#include "data/db/app_database.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QtTest>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace test_pending_sales {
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
        QTest::addColumn<bool>("parked");      // the refused row is out of sending
        QTest::newRow("all taken") << sales(3) << 0 << "" << QList<int>{1, 2, 3} << QStringList{} << false;
        QTest::newRow("second refused 400: parked") << sales(3) << 2 << R"(400 {"error":"Smena yopiq"})"
                                                    << QList<int>{1, 2, 3} << QStringList{"s2"} << true;
        QTest::newRow("first refused 422: parked")
            << sales(2) << 1 << R"(422 {"error":"Xato"})" << QList<int>{1, 2} << QStringList{"s1"} << true;
        QTest::newRow("second refused 401: stops") << sales(3) << 2 << R"(401 {"error":"Kiring"})"
                                                   << QList<int>{1, 2} << QStringList{"s2", "s3"} << false;
        QTest::newRow("second refused 408: stops")
            << sales(3) << 2 << "408 {}" << QList<int>{1, 2} << QStringList{"s2", "s3"} << false;
        QTest::newRow("second refused 429: stops")
            << sales(3) << 2 << "429 {}" << QList<int>{1, 2} << QStringList{"s2", "s3"} << false;
        QTest::newRow("second answered 200 without data")
            << sales(3) << 2 << R"(200 {"data":null})" << QList<int>{1, 2} << QStringList{"s2", "s3"}
            << false;
        QTest::newRow("200 with data")
            << sales(3) << 2 << R"(200 {"data":{"id":"y"}})" << QList<int>{1, 2, 3} << QStringList{} << false;
        QTest::newRow("second reply not an object")
            << sales(3) << 2 << "201 <html>" << QList<int>{1, 2} << QStringList{"s2", "s3"} << false;
        QTest::newRow("server down") << sales(3) << 0 << "down" << QList<int>{}
                                     << QStringList{"s1", "s2", "s3"} << false;
        QTest::newRow("server error")
            << sales(3) << 1 << "503 {}" << QList<int>{1} << QStringList{"s1", "s2", "s3"} << false;
        QTest::newRow("second payload not JSON: parked")
            << QStringList{sales(1).first(), "{broken", sales(3).last()} << 0 << "" << QList<int>{1, 3}
            << QStringList{"s2"} << true;
        QTest::newRow("empty queue") << QStringList{} << 0 << "" << QList<int>{} << QStringList{} << false;
    }
    void tick()
    {
        QFETCH(QStringList, payloads);
        QFETCH(int, refusedSale);
        QFETCH(QString, reply);
        QFETCH(QList<int>, sent);
        QFETCH(QStringList, left);
        QFETCH(bool, parked);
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
        // A sale goes out as it was queued, its fields in their own order.
        if (!sent.isEmpty())
            QCOMPARE(t.server.requests.first().body, payloads.first().toUtf8());
        // Each attempt names its row.
        for (const RecordedRequest &r : t.server.requestsTo("POST", "/api/retail-sales"))
            QCOMPARE(r.header("Idempotency-Key"), QStringLiteral("s%1").arg(r.json["n"].toInt()).toUtf8());

        // The next tick starts again with the row that stopped this one; a
        // parked row stays, counted, and is not sent again.
        if (!left.isEmpty() && (refusedSale || parked)) {
            serveSales(t);
            t.server.requests.clear();
            await(sync.syncNow());
            if (parked) {
                QCOMPARE(received(t), QList<int>{});
                QCOMPARE(sync.count(), int(left.size()));
                QVERIFY(await(t->get<AppDatabase>().allPending()).first().parkedAt.has_value());
            } else {
                QCOMPARE(received(t).value(0), refusedSale);
                QCOMPARE(sync.count(), 0);
            }
        }
    }

    // Garbage over the file's header: the file is set aside as it is, the
    // queued sales are read from a copy with a rebuilt header, the user is
    // told how many were kept, and the next sync sends them.
    void damagedHeaderKeepsTheQueue()
    {
        TestContext t;
        queue(t, sales(3));
        t.restart(); // closes the file, folding the journal in
        QByteArray damaged;
        {
            QFile f(dbFile(t));
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(100, char(0x5a)));
            QVERIFY(f.seek(0));
            damaged = f.readAll();
        }
        serveSales(t);
        auto &sync = t->get<SyncController>();
        QTRY_COMPARE(sync.count(), 3);
        const QStringList kept =
            QDir(t->options().dataDir).entryList({"dorvexa_kassa-damaged-*.sqlite"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile aside(QDir(t->options().dataDir).filePath(kept.first()));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), damaged);
        QTRY_COMPARE(t->get<StandingNotices>().texts().size(), 1);
        QVERIFY(t->get<StandingNotices>().texts().first().contains("3 ta yuborilmagan savdo saqlab qolindi"));
        QCOMPARE(t->get<StandingNotices>().texts(),
                 QStringList{AppDatabase::replacedNotice(3, 0, aside.fileName())});
        await(sync.syncNow());
        QCOMPARE(received(t), (QList<int>{1, 2, 3}));
        QCOMPARE(sync.count(), 0);
    }

    // A sale whose answer was lost goes again with the same key, so the
    // server can tell it is the same sale.
    void lostAnswerIsRetriedWithTheSameKey()
    {
        TestContext t;
        queue(t, sales(2));
        auto attempts = std::make_shared<int>(0);
        t.server.on("POST", "/api/retail-sales", [attempts](const RecordedRequest &) {
            return ++*attempts == 1 ? FakeReply::drop()
                                    : FakeReply::json(201, QJsonObject{{"data", QJsonObject{{"id", "x"}}}});
        });
        auto &sync = t->get<SyncController>();
        await(sync.syncNow());
        if (!waiting(t).isEmpty())
            await(sync.syncNow());
        QCOMPARE(waiting(t), QStringList{});
        QStringList keys;
        for (const RecordedRequest &r : t.server.requestsTo("POST", "/api/retail-sales"))
            keys << QString::fromUtf8(r.header("Idempotency-Key"));
        QVERIFY(keys.size() >= 3);
        QCOMPARE(keys.count("s1"), keys.size() - 1);
        QCOMPARE(keys.last(), QStringLiteral("s2"));
    }

    // A row that names its account goes with that account's token only;
    // rows of older builds go with the signed-in one.
    void rowsGoWithTheirAccountsToken()
    {
        TestContext t;
        queue(t, sales(3));
        {
            SQLite::Database db(dbFile(t).toStdString(), SQLite::OPEN_READWRITE);
            db.exec("UPDATE pending_sales SET account_id = 'u-b' WHERE local_id = 's1'");
            db.exec("UPDATE pending_sales SET account_id = 'u-gone' WHERE local_id = 's2'");
        }
        const QJsonArray accounts{QJsonObject{{"token", "tok-a"}, {"user", QJsonObject{{"id", "u-a"}}}},
                                  QJsonObject{{"token", "tok-b"}, {"user", QJsonObject{{"id", "u-b"}}}}};
        t.secrets->values.insert("auth_accounts", QString::fromUtf8(QJsonDocument(accounts).toJson()));
        t.secrets->values.insert("auth_token", "tok-a");
        serveSales(t);
        auto &sync = t->get<SyncController>();
        QCOMPARE(await(sync.syncNow()), 2);
        QCOMPARE(received(t), (QList<int>{1, 3}));
        const auto sent = t.server.requestsTo("POST", "/api/retail-sales");
        QCOMPARE(sent[0].header("Authorization"), QByteArray("Bearer tok-b"));
        QCOMPARE(sent[1].header("Authorization"), QByteArray("Bearer tok-a"));
        QCOMPARE(waiting(t), QStringList{"s2"});
        QCOMPARE(sync.count(), 1);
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
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(PendingSales::of(t.ctx()).pendingCount()));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, await(PendingSales::of(t.ctx()).pushPending()));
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

} // namespace test_pending_sales

using test_pending_sales::PendingSalesTest;
QTEST_MAIN(PendingSalesTest)
#include "test_pending_sales.moc"
