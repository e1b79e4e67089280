#include "core/snackbar.h"
#include "core/standing_notices.h"
#include "data/db/app_database.h"
#include "db_fixture.h"
#include "file_mode.h"
#include "snack_history.h"
#include "test_context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Queues sales "s1".."sN" straight into the file, as an older build or
// another writer leaves them, then lets the app look at its queue.
void queueSales(TestContext &t, int n)
{
    auto &db = t->get<AppDatabase>();
    await(db.pendingCount()); // creates the file and its tables
    {
        auto raw = rawDb(dbPath(t));
        for (int i = 1; i <= n; ++i)
            raw->exec(QStringLiteral("INSERT INTO pending_sales (local_id, point_id, shift_id, payload) "
                                     "VALUES ('s%1', 'P', 'S', '{}')")
                          .arg(i)
                          .toStdString());
    }
    QCOMPARE(await(db.pendingCount()), n);
}

} // namespace

// The database file and the folder around it: who may read them, and a
// file that is gone or emptied while sales were waiting in its queue.
class DbFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Other local users read neither the folder nor the database, its
    // journal or the queue's count; files an older build left open are
    // closed at the next start.
    void filesAreTheUsersAlone()
    {
#ifndef Q_OS_UNIX
        QSKIP("the user's profile folder keeps others out");
#else
        TestContext t;
        queueSales(t, 1);
        const QString dir = t->options().dataDir;
        const QStringList files{dbPath(t), dbPath(t) + "-wal", dbPath(t) + "-shm",
                                QDir(dir).filePath(AppDatabase::kQueueFileName)};
        const auto check = [&] {
            QCOMPARE(modeOf(dir), 0700);
            for (const QString &f : files)
                QVERIFY2(modeOf(f) == 0600, qPrintable(QStringLiteral("%1: %2").arg(f).arg(modeOf(f), 0, 8)));
        };
        check();
        t.restart();
        QFile::setPermissions(dir, QFileDevice::Permissions(0x7755));
        {
            // Held open, so the journal stays for the next start to find.
            auto raw = rawDb(dbPath(t));
            raw->exec("INSERT INTO pending_sales (local_id, point_id, shift_id, payload) VALUES ('x', 'P', "
                      "'S', '{}')");
            for (const QString &f : files)
                QFile::setPermissions(f, QFileDevice::Permissions(0x6644));
            QCOMPARE(modeOf(dbPath(t)), 0644);
            QCOMPARE(await(t->get<AppDatabase>().pendingCount()), 2);
            check();
        }
#endif
    }

    // SQLite takes a missing or empty file for a new database. With sales
    // queued when the app last saw it, the user is told how many were lost
    // (the loss is found once); a first start and a queue already sent say
    // nothing.
    void lostQueueIsTold_data()
    {
        QTest::addColumn<int>("queued"); // -1: the app never ran here
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("fate");
        QTest::addColumn<int>("lost"); // 0: no notice
        QTest::newRow("emptied with 3 queued") << 3 << 0 << "emptied" << 3;
        QTest::newRow("removed with 3 queued") << 3 << 0 << "removed" << 3;
        QTest::newRow("emptied, 1 of 3 sent") << 3 << 1 << "emptied" << 2;
        QTest::newRow("emptied after all were sent") << 3 << 3 << "emptied" << 0;
        QTest::newRow("emptied, none queued") << 0 << 0 << "emptied" << 0;
        QTest::newRow("first start") << -1 << 0 << "removed" << 0;
    }
    void lostQueueIsTold()
    {
        QFETCH(int, queued);
        QFETCH(int, sent);
        QFETCH(QString, fate);
        QFETCH(int, lost);
        TestContext t;
        if (queued >= 0) {
            queueSales(t, queued);
            for (int i = 1; i <= sent; ++i)
                await(t->get<AppDatabase>().deletePending(QStringLiteral("s%1").arg(i)));
            t.restart(); // closes the file, folding the journal in
        }
        if (fate == "emptied") {
            QFile f(dbPath(t));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(0));
        } else {
            QFile::remove(dbPath(t));
        }
        auto &db = t->get<AppDatabase>();
        QSignalSpy replaced(&db, &AppDatabase::replacedDamaged);
        QCOMPARE(await(db.pendingCount()), 0);
        await(db.replaceProducts("A", {ProductsCompanion::insert("p1", "A", "Non")}));
        QCOMPARE(await(db.allProducts()).size(), 1);
        if (lost == 0) {
            QVERIFY(eventsDrained());
            QCOMPARE(replaced.count(), 0);
            QVERIFY(t->get<Snackbar>().history().isEmpty());
            QCOMPARE(t->get<StandingNotices>().texts(), QStringList());
            return;
        }
        QTRY_COMPARE(replaced.count(), 1);
        const bool emptied = fate == "emptied";
        QCOMPARE(replaced.first().at(1).toString(), AppDatabase::lostNotice(lost, emptied));
        QVERIFY(replaced.first().at(1).toString().contains(
            QStringLiteral("%1 ta yuborilmagan savdo yo'qoldi").arg(lost)));
        const QString keptAt = replaced.first().first().toString();
        if (emptied) {
            // The empty file lies aside, named like any damaged one.
            QVERIFY(QFileInfo(keptAt).fileName().startsWith("dorvexa_kassa-damaged-"));
            QCOMPARE(QFileInfo(keptAt).size(), 0);
        } else {
            QCOMPARE(keptAt, QString());
        }
        QTRY_COMPARE(t->get<StandingNotices>().texts(), QStringList{AppDatabase::lostNotice(lost, emptied)});
        // Found once: the new file starts an empty queue.
        t.restart();
        auto &again = t->get<AppDatabase>();
        QSignalSpy replacedAgain(&again, &AppDatabase::replacedDamaged);
        QCOMPARE(await(again.allProducts()).size(), 1);
        QVERIFY(eventsDrained());
        QCOMPARE(replacedAgain.count(), 0);
    }

    // The notice of lost sales is kept apart from the database until the
    // user acknowledges it: a restart shows it again, also after the new
    // file has gone too with sales of its own; acknowledged, it is gone for
    // good. The file that keeps it is the user's alone.
    void lostSalesNoticeStaysUntilAcknowledged()
    {
        TestContext t;
        const QString kept = QDir(t->options().dataDir).filePath(StandingNotices::kFileName);
        queueSales(t, 3);
        t.restart();
        QVERIFY(QFile(dbPath(t)).resize(0));
        QCOMPARE(await(t->get<AppDatabase>().pendingCount()), 0);
        const QString first = AppDatabase::lostNotice(3, true);
        QTRY_COMPARE(t->get<StandingNotices>().texts(), QStringList{first});

        t.restart();
        QCOMPARE(t->get<StandingNotices>().texts(), QStringList{first});
        queueSales(t, 2);
        t.restart();
        QVERIFY(QFile::remove(dbPath(t)));
        QCOMPARE(await(t->get<AppDatabase>().pendingCount()), 0);
        const QStringList both{first, AppDatabase::lostNotice(2, false)};
        QTRY_COMPARE(t->get<StandingNotices>().texts(), both);
#ifdef Q_OS_UNIX
        QCOMPARE(modeOf(kept), 0600);
#endif

        t.restart();
        auto &notices = t->get<StandingNotices>();
        QCOMPARE(notices.texts(), both);
        QSignalSpy changed(&notices, &StandingNotices::changed);
        notices.acknowledge();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(notices.texts(), QStringList());
        QVERIFY(!QFile::exists(kept));
        t.restart();
        QCOMPARE(t->get<StandingNotices>().texts(), QStringList());
        QCOMPARE(await(t->get<AppDatabase>().pendingCount()), 0);
        QCOMPARE(t->get<StandingNotices>().texts(), QStringList());
    }
};

QTEST_GUILESS_MAIN(DbFilesTest)
#include "test_db_files.moc"
