#include "core/encrypted_file_backend.h"
#include "core/secure_store.h"
#include "locked_keyring.h"
#include "private_bus.h"
#include "qml_harness.h"
#include "session/auth_controller.h"
#include "silent_secret_service.h"
#include "test_context.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {
// Set only in the process that signs in or starts: what it does, and the
// file it writes what the screen said to.
constexpr auto kStep = "DORVEXA_ADVICE_STEP";
constexpr auto kSaidFile = "DORVEXA_ADVICE_SAID";
// The secure store file it uses, made beforehand for a start.
constexpr auto kStoreFile = "DORVEXA_ADVICE_STORE";

QString noStore()
{
    return EncryptedFileBackend::kMissing + u' ' + AuthController::kNoStoreHint;
}

QString unlockIt()
{
    return EncryptedFileBackend::kUnavailable + u' ' + AuthController::kStoreHint;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// What the sign-in screen says for each kind of credential store, with the
// real QtKeychain over real buses: a computer that has none is told so,
// never to unlock what it does not have; one whose store is locked or
// silent is told to unlock it, and the saved store waits for that untouched.
// Each runs in a process of its own, as QtKeychain and Qt's D-Bus keep the
// first session bus they reach.
class StoreAdviceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screenSaysWhatTheStoreIs_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("step"); // a sign-in, or a start with accounts saved
        QTest::addColumn<QString>("said");
        QTest::newRow("no session bus, sign-in") << "none"
                                                 << "sign in"
                                                 << "Xato: " + noStore();
        QTest::newRow("nothing keeps secrets, sign-in") << "empty bus"
                                                        << "sign in"
                                                        << "Xato: " + noStore();
        QTest::newRow("a store that never answers, sign-in") << "silent"
                                                             << "sign in"
                                                             << "Xato: " + unlockIt();
        QTest::newRow("a locked keyring, sign-in") << "locked"
                                                   << "sign in"
                                                   << "Xato: " + unlockIt();
        QTest::newRow("no session bus, start") << "none"
                                               << "start" << noStore();
        QTest::newRow("a locked keyring, start") << "locked"
                                                 << "start" << unlockIt();
    }
    void screenSaysWhatTheStoreIs()
    {
        QFETCH(QString, store);
        QFETCH(QString, step);
        QFETCH(QString, said);
        if (qEnvironmentVariableIsSet(kStep))
            QSKIP("this is the process that signs in");
        std::optional<PrivateBus> bare;
        std::optional<SilentSecretService> silent;
        std::optional<LockedKeyring> locked;
        QString address;
        if (store == "empty bus") {
            bare.emplace();
            if ((address = bare->address()).isEmpty())
                QSKIP(qPrintable(bare->why()));
        } else if (store == "silent") {
            silent.emplace();
            if ((address = silent->address()).isEmpty())
                QSKIP(qPrintable(silent->why()));
        } else if (store == "locked") {
            locked.emplace();
            if ((address = locked->address()).isEmpty())
                QSKIP(qPrintable(locked->why()));
        }

        QTemporaryDir dir;
        // Accounts saved at an earlier start, when the store answered.
        const QString storeFile = dir.filePath(QStringLiteral("data/secure_store.bin"));
        if (step == "start") {
            auto fixed = std::make_shared<StaticKeyProvider>();
            fixed->key = QByteArray(32, 'k');
            SecureStore saved(std::make_shared<EncryptedFileBackend>(storeFile, fixed));
            await(saved.saveToken("kept"));
        }
        const QByteArray sealed = bytesOf(storeFile);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the bus of this row, whatever desktop ran the tests; none is
        // found in the usual places either.
        for (const char *name :
             {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
              "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        if (!address.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        const QString saidFile = dir.filePath(QStringLiteral("said.txt"));
        env.insert(QString::fromLatin1(kStep), step);
        env.insert(QString::fromLatin1(kSaidFile), saidFile);
        env.insert(QString::fromLatin1(kStoreFile), storeFile);

        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QCoreApplication::applicationFilePath(),
                  {dorvexa::testing::runningTest(), QStringLiteral("inAProcessOfItsOwn")});
        QVERIFY(app.waitForStarted());
        // The silent store answers from this process's event loop: keep it turning.
        QVERIFY(QTest::qWaitFor([&] { return app.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(bytesOf(saidFile)), said);
        // Nothing was stored, and saved accounts stay where they were, untouched.
        QCOMPARE(bytesOf(storeFile), sealed);
        QCOMPARE(QDir(QFileInfo(storeFile).path()).entryList(QDir::Files),
                 sealed.isEmpty() ? QStringList() : QStringList{"secure_store.bin"});
    }

    // Run by the test above with the bus of its row: starts the app's
    // sign-in screen with the real keychain, signs in when asked to, and
    // writes down what the screen said.
    void inAProcessOfItsOwn()
    {
        const QString step = qEnvironmentVariable(kStep);
        if (step.isEmpty())
            QSKIP("run by screenSaysWhatTheStoreIs, in a process of its own");
        TestContext t;
        t.server.on("POST", "/api/auth/login",
                    FakeReply::json(QJsonObject{{"token", "T-a"}, {"user", QJsonObject{{"id", "a"}}}}));
        t.backend = std::make_shared<EncryptedFileBackend>(
            qEnvironmentVariable(kStoreFile),
            std::make_shared<KeychainKeyProvider>(QStringLiteral("DORVEXA-advice-test"), 1500ms));
        t.restart();
        QTRY_VERIFY_WITH_TIMEOUT(!t->get<AuthController>().state().loading, 30000);
        QmlHarness h;
        QVERIFY2(h.load("import QtQuick\nimport Dorvexa.Auth\nLoginScreen {}\n"), h.why());
        const auto shown = [&](const char *name) {
            const QQuickItem *item = h.find(name);
            return item ? item->property("text").toString() : QString();
        };
        QString said;
        if (step == "start") {
            said = shown("storeNotice");
        } else {
            h.type(h.find("emailField"), "a@x.uz");
            h.key(Qt::Key_Tab);
            h.typeText("pw");
            h.key(Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!shown("message").isEmpty(), 30000);
            said = shown("message");
        }
        QVERIFY(!t->get<AuthController>().state().user);
        QFile out(qEnvironmentVariable(kSaidFile));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(said.toUtf8());
    }
};

QTEST_MAIN(StoreAdviceTest)
#include "test_store_advice.moc"
