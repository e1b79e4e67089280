#include "features/attendance/geo_attendance_service.h"
#include "features/chat/chat_poller.h"
#include "app/dorvexa_shell_state.h"
#include "backoffice/pos_session_controller.h"
#include "shell_fixture.h"

#include <memory>

using namespace shell;

class ShellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Which point the start selects and syncs, and whether it asked the
    // server for the point list.
    void bootstrap_data()
    {
        QTest::addColumn<QStringList>("stored"); // in the database before
        QTest::addColumn<QString>("saved");      // the saved point id, "" for none
        QTest::addColumn<QStringList>("onServer");
        QTest::addColumn<QString>("selected"); // "" for none
        QTest::addColumn<bool>("pointsFetched");
        // A saved point is checked against the server's list as well.
        QTest::newRow("saved point") << QStringList{"A", "B"} << "B" << QStringList{"A", "B"} << "B" << true;
        QTest::newRow("saved point the server dropped")
            << QStringList{"A", "B"} << "B" << QStringList{"A"} << "A" << true;
        QTest::newRow("none saved, two on the server")
            << QStringList{} << "" << QStringList{"A", "B"} << "A" << true;
        // The first point of the database, which is not the server's first.
        QTest::newRow("first stored point") << QStringList{"B"} << "" << QStringList{"A", "B"} << "B" << true;
        QTest::newRow("saved point never synced")
            << QStringList{} << "Z" << QStringList{"A", "B"} << "A" << true;
        QTest::newRow("no points anywhere") << QStringList{} << "" << QStringList{} << "" << true;
    }
    void bootstrap()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, saved);
        QFETCH(QStringList, onServer);
        QFETCH(QString, selected);
        QFETCH(bool, pointsFetched);
        TestContext t;
        storePoints(t, stored);
        if (!saved.isEmpty())
            await(t->secureStore().savePointId(saved));
        t.restart(); // a cold start: the selected point is restored in the background
        servePoints(t, onServer);
        serveBackground(t);

        DorvexaShellState shell(t.ctx());
        shell.start();
        if (!selected.isEmpty()) {
            QTRY_COMPARE(localProducts(t, selected), QStringList{"p1"});
            QCOMPARE(syncedPoints(t), QStringList{selected});
            QCOMPARE(t->get<PosSessionController>().session().pointId(), selected);
            QCOMPARE(await(t->secureStore().readPointId()), std::optional<QString>(selected));
        } else {
            QTRY_COMPARE(t.server.count("GET", "/api/retail-points"), 1);
            settle(t);
            QVERIFY(syncedPoints(t).isEmpty());
            QVERIFY(!t->get<PosSessionController>().session().hasPoint());
        }
        QCOMPARE(t.server.count("GET", "/api/retail-points") > 0, pointsFetched);

        // Each 600 s tick syncs the selected point again.
        QCOMPARE(shell.catalogSyncTimer().interval(), 600 * 1000);
        QVERIFY(shell.catalogSyncTimer().isActive());
        shell.catalogSyncTick();
        if (!selected.isEmpty())
            QTRY_COMPARE(localProducts(t, selected), QStringList{"p2"});
    }

    // One heartbeat at start and one per 30 s tick, with the device's identity.
    void heartbeats()
    {
        TestContext t;
        serveBackground(t);
        servePoints(t, {});
        const QString id = await(t->deviceInfo().id());
        DorvexaShellState shell(t.ctx());
        shell.start();
        QTRY_COMPARE(t.server.count("POST", "/api/chat/heartbeat"), 1);
        QCOMPARE(shell.heartbeatTimer().interval(), 30 * 1000);
        QVERIFY(shell.heartbeatTimer().isActive());
        shell.heartbeatTick();
        QTRY_COMPARE(t.server.count("POST", "/api/chat/heartbeat"), 2);
        const QJsonObject expected{{"deviceId", id}, {"name", "Windows kompyuter"}, {"platform", "windows"}};
        for (const RecordedRequest &r : t.server.requestsTo("POST", "/api/chat/heartbeat"))
            QCOMPARE(r.json, QJsonValue(expected));
        QVERIFY(t->get<ChatPoller>().running());
        settle(t);
        QCOMPARE(ChatPoller::kInterval, std::chrono::seconds(3));
    }

    // Once the shell has gone nothing more is sent: its timers and the poller
    // stop, and a start still under way selects and syncs nothing.
    void nothingAfterTheShellGoes()
    {
        TestContext t;
        serveBackground(t);
        servePoints(t, {"A"}, 300);
        auto shell = std::make_unique<DorvexaShellState>(t.ctx());
        shell->start();
        QTRY_COMPARE(t.server.count("GET", "/api/retail-points"), 1);
        // What the start sends at once has arrived, however slow the machine.
        QTRY_COMPARE(t.server.count("POST", "/api/chat/heartbeat"), 1);
        QTRY_COMPARE(t.server.count("GET", "/app/dorvexa-latest.json"), 1);
        shell.reset();
        QVERIFY(!t->get<ChatPoller>().running());
        QVERIFY(!t->get<GeoAttendanceService>().running());
        const int sent = t.server.requests.size();
        // The held-back points answer is what a start still under way would
        // act on: settle() waits until it has arrived and been handled.
        settle(t);
        QVERIFY(!t->get<PosSessionController>().session().hasPoint());
        QCOMPARE(t.server.requests.size(), sent);
    }

    // With no network and nothing stored the start ends quietly.
    void offline()
    {
        TestContext t;
        for (const QByteArray method : {"GET", "POST"})
            t.server.onPrefix(method, "/", [](const RecordedRequest &) { return FakeReply::drop(); });
        DorvexaShellState shell(t.ctx());
        shell.start();
        QTRY_VERIFY(t.server.count("GET", "/api/retail-points") > 0);
        settle(t);
        QVERIFY(!t->get<PosSessionController>().session().hasPoint());
        QVERIFY(syncedPoints(t).isEmpty());
    }
};

QTEST_MAIN(ShellTest)
#include "test_shell.moc"
