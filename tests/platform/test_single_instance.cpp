#include "platform/single_instance.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/types.h>

// Runs the second start as a real process: this test program again, told the
// data folder through the environment.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The running app may still be starting when the second start asks:
    // its socket comes a little later, and the second start waits for it.
    void secondStartHandsOverAndExitsZero_data()
    {
        QTest::addColumn<bool>("listensFirst");
        QTest::newRow("listening") << true;
        QTest::newRow("listens after the ask") << false;
    }

    void secondStartHandsOverAndExitsZero()
    {
        if (qEnvironmentVariableIsSet("DORVEXA_SECOND_START")) {
            SingleInstance second(qEnvironmentVariable("DORVEXA_SECOND_START"));
            QVERIFY(!second.acquire());
            std::fputs("asking\n", stdout);
            std::fflush(stdout);
            QVERIFY(second.handOver());
            return;
        }
        QFETCH(bool, listensFirst);
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.acquire());
        if (listensFirst)
            first.listen();
        QSignalSpy activated(&first, &SingleInstance::activated);

        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DORVEXA_SECOND_START", dir.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {dorvexa::testing::runningTest(), "secondStartHandsOverAndExitsZero:listening"});
        QVERIFY(child.waitForStarted());
        if (!listensFirst) {
            QByteArray output;
            QTRY_VERIFY_WITH_TIMEOUT((output += child.readAllStandardOutput()).contains("asking"), 60000);
            first.listen();
        }
        QTRY_COMPARE_WITH_TIMEOUT(child.state(), QProcess::NotRunning, 60000);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QTRY_COMPARE(activated.count(), 1);
    }

    // A running app that is stopped (not gone) keeps its lock and its socket
    // but never answers: the second start is told so instead of reporting
    // a hand-over that did not happen.
    void stoppedFirstStartDoesNotAnswer()
    {
        if (qEnvironmentVariableIsSet("DORVEXA_FIRST_START")) {
            SingleInstance first(qEnvironmentVariable("DORVEXA_FIRST_START"));
            QVERIFY(first.acquire());
            first.listen();
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            QEventLoop().exec(); // until the test ends this process
            return;
        }
        QTemporaryDir dir;
        QProcess first;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DORVEXA_FIRST_START", dir.path());
        first.setProcessEnvironment(env);
        first.start(QCoreApplication::applicationFilePath(),
                    {dorvexa::testing::runningTest(), "stoppedFirstStartDoesNotAnswer"});
        QVERIFY(first.waitForStarted());
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += first.readAllStandardOutput()).contains("ready"), 60000);

        SingleInstance second(dir.path());
        QVERIFY(!second.acquire());
        QVERIFY(second.handOver()); // running: it answers

        QCOMPARE(::kill(pid_t(first.processId()), SIGSTOP), 0);
        QVERIFY(!second.acquire());
        QVERIFY(!second.handOver());

        // Gone without a word: its lock went with it.
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished());
        QVERIFY(second.acquire());
    }

    // Another data folder is another app; a released lock can be taken again.
    void lockIsPerFolderAndReleased()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        auto first = std::make_unique<SingleInstance>(a.path());
        QVERIFY(first->acquire());
        SingleInstance other(b.path());
        QVERIFY(other.acquire());
        QVERIFY(first->serverName() != other.serverName());
        SingleInstance again(a.path());
        QVERIFY(!again.acquire());
        first.reset();
        QVERIFY(again.acquire());
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "test_single_instance.moc"
