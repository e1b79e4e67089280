#include "core/encrypted_file_backend.h"
#include "core/secure_store.h"
#include "features/auth/login_screen_state.h"
#include "session/auth_controller.h"
#include "silent_secret_service.h"
#include "test_context.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QtTest>

using namespace std::chrono_literals;

// The real QtKeychain, over the real Secret Service protocol, against a
// credential store that takes every call and never answers (a keyring
// whose unlock prompt cannot be shown).
class SilentKeyringTest : public QObject
{
    Q_OBJECT

    static constexpr auto kLimit = 1500ms;
    static constexpr qint64 kSlackMs = 6000;
    std::optional<SilentSecretService> m_service;

    static std::shared_ptr<EncryptedFileBackend> keychainStore(const QString &path)
    {
        return std::make_shared<EncryptedFileBackend>(
            path, std::make_shared<KeychainKeyProvider>(QStringLiteral("DORVEXA-silent-test"), kLimit));
    }
    static QString notAnswering()
    {
        return EncryptedFileBackend::kUnavailable + u' ' + AuthController::kStoreHint;
    }
    static bool withinTheLimit(const QElapsedTimer &clock)
    {
        // Qt's coarse timers may fire up to 5% early.
        return clock.elapsed() >= kLimit.count() * 94 / 100 && clock.elapsed() < kLimit.count() + kSlackMs;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.emplace();
        if (m_service->address().isEmpty())
            QSKIP(qPrintable(m_service->why()));
        // The Secret Service of the private bus, whatever desktop ran the tests.
        for (const char *name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"})
            qunsetenv(name);
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_service->address().toUtf8());
    }

    // The first sign-in needs the store's key: the spinner ends at the
    // limit with the store's text and what to do, and nothing is stored.
    void signInEndsAtTheLimit()
    {
        TestContext t;
        t.server.on("POST", "/api/auth/login",
                    FakeReply::json(QJsonObject{{"token", "T-a"}, {"user", QJsonObject{{"id", "a"}}}}));
        const QString path = t.dir.filePath("data/secure_store.bin");
        t.backend = keychainStore(path);
        t.restart();
        LoginScreenState form(t.ctx());
        form.setEmail("a@x.uz");
        form.setPassword("pw");
        for (int attempt = 0; attempt < 2; ++attempt) {
            QElapsedTimer clock;
            clock.start();
            form.submit();
            QVERIFY(form.busy());
            QTRY_VERIFY(!form.busy());
            QVERIFY2(withinTheLimit(clock), qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(form.message(), QStringLiteral("Xato: ") + notAnswering());
            QCOMPARE(form.email(), QStringLiteral("a@x.uz"));
            QVERIFY(!t->get<AuthController>().state().user);
            QVERIFY(!QFile::exists(path));
        }
        QVERIFY(m_service->swallowed() > 0);
        QCOMPARE(t.server.count("POST", "/api/auth/login"), 2);
    }

    // A store file whose key cannot be fetched: the start ends at the limit
    // signed out with the notice, and the file stays where it is, untouched.
    void startEndsAtTheLimitAndMovesNothing()
    {
        TestContext t;
        const QString path = t.dir.filePath("data/secure_store.bin");
        auto fixed = std::make_shared<StaticKeyProvider>();
        fixed->key = QByteArray(32, 'k');
        {
            SecureStore s(std::make_shared<EncryptedFileBackend>(path, fixed));
            await(s.saveToken("kept"));
        }
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray sealed = before.readAll();
        before.close();

        t.backend = keychainStore(path);
        QElapsedTimer clock;
        clock.start();
        t.restart();
        auto &auth = t->get<AuthController>();
        QTRY_VERIFY(!auth.state().loading);
        QVERIFY2(withinTheLimit(clock), qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(auth.storeNotice(), notAnswering());
        QVERIFY(!auth.state().user);
        QCOMPARE(QDir(t.dir.filePath("data")).entryList(QDir::Files), QStringList{"secure_store.bin"});
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), sealed);
    }
};

QTEST_MAIN(SilentKeyringTest)
#include "test_silent_keyring.moc"
