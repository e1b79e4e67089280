#include "core/private_files.h"
#include "file_mode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// The app's own folder in the shared temporary folder, where exports,
// installers, media and pictures go: whatever another local user left under
// its name beforehand, what the app writes there stays the user's alone.
class PrivateFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tempFolderIsTheUsersAlone_data()
    {
        QTest::addColumn<QString>("found"); // what lay under the name before
        QTest::addColumn<bool>("taken");    // used, rather than a fresh folder beside it
        QTest::newRow("nothing yet") << "nothing" << true;
        QTest::newRow("an open folder of the user's") << "open folder" << true;
        QTest::newRow("a link to a folder") << "link" << false;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("another user's folder") << "foreign folder" << false;
    }
    void tempFolderIsTheUsersAlone()
    {
#ifndef Q_OS_UNIX
        QSKIP("the temporary folder lies in the user's profile");
#else
        QFETCH(QString, found);
        QFETCH(bool, taken);
        QTemporaryDir shared; // the system's temporary folder
        QVERIFY(shared.isValid());
        const QString wanted = shared.filePath("dorvexa-1000");
        // Where a planted link leads: it must get nothing and keep its mode.
        const QString elsewhere = shared.filePath("elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::setPermissions(elsewhere, QFileDevice::Permissions(0x7755)));
        if (found == "open folder") {
            QVERIFY(QDir().mkpath(wanted));
            QVERIFY(QFile::setPermissions(wanted, QFileDevice::Permissions(0x7755)));
        } else if (found == "link") {
            QVERIFY(QFile::link(elsewhere, wanted));
        } else if (found == "file") {
            QFile planted(wanted);
            QVERIFY(planted.open(QIODevice::WriteOnly));
        } else if (found == "foreign folder") {
            if (::geteuid() != 0)
                QSKIP("only root can make a folder that belongs to another user");
            QVERIFY(QDir().mkpath(wanted));
            QCOMPARE(::chown(QFile::encodeName(wanted).constData(), 65534, 65534), 0);
            QVERIFY(QFile::setPermissions(wanted, QFileDevice::Permissions(0x7777)));
        }

        const QString folder = privatefiles::tempFolder(wanted);
        QVERIFY(!folder.isEmpty());
        QCOMPARE(folder == wanted, taken);
        QCOMPARE(QFileInfo(folder).path(), shared.path());
        QVERIFY(QFileInfo(folder).fileName().startsWith("dorvexa-1000"));
        QVERIFY(QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink());
        QCOMPARE(modeOf(folder), 0700);
        // The same folder serves again; what was planted is left as it was.
        QCOMPARE(privatefiles::tempFolder(wanted), folder);
        QCOMPARE(modeOf(elsewhere), 0755);
        QVERIFY(QDir(elsewhere).isEmpty());
        if (found == "foreign folder")
            QCOMPARE(modeOf(wanted), 0777);
#endif
    }

    // A file written through the app's writer is the user's alone from its
    // first byte, also where an open file of that name lay before.
    void savedFileIsTheUsersAlone_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("over an open one") << true;
    }
    void savedFileIsTheUsersAlone()
    {
        QFETCH(bool, existing);
        QTemporaryDir dir;
        const QString file = dir.filePath("mahsulotlar.xlsx");
        if (existing) {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
            old.close();
            QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions(0x6644)));
        }
        QCOMPARE(privatefiles::save(file, "new"), std::nullopt);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("new"));
#ifdef Q_OS_UNIX
        QCOMPARE(modeOf(file), 0600);
#endif
    }
};

QTEST_GUILESS_MAIN(PrivateFilesTest)
#include "test_private_files.moc"
