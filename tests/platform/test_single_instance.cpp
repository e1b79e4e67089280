#include "platform/single_instance.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Runs the second start as a real process: this test binary again, told the
// data folder through the environment.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondStartHandsOverAndExitsZero()
    {
        if (qEnvironmentVariableIsSet("DORVEXA_SECOND_START")) {
            SingleInstance second(qEnvironmentVariable("DORVEXA_SECOND_START"));
            QVERIFY(!second.acquire());
            QVERIFY(second.handOver());
            return;
        }
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.acquire());
        QSignalSpy activated(&first, &SingleInstance::activated);

        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DORVEXA_SECOND_START", dir.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"secondStartHandsOverAndExitsZero"});
        QVERIFY(child.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(child.state(), QProcess::NotRunning, 60000);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QTRY_COMPARE(activated.count(), 1);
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
