#include "core/device_info.h"
#include "core/encrypted_file_backend.h"
#include "core/secure_store.h"
#include "test_context.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
std::shared_ptr<StaticKeyProvider> fixedKey()
{
    auto k = std::make_shared<StaticKeyProvider>();
    k->key = QByteArray(32, 'k');
    return k;
}
} // namespace

class SecureStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flags_data()
    {
        QTest::addColumn<QString>("stored"); // "<absent>" for no value
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("absent") << "<absent>" << false;
    }
    void flags()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        auto mem = std::make_shared<MemorySecretBackend>();
        if (stored != "<absent>")
            mem->values.insert("flag_autoPrint", stored);
        SecureStore s(mem);
        QCOMPARE(await(s.readFlag("autoPrint")), expected);
    }

    void keysAndDefaults()
    {
        auto mem = std::make_shared<MemorySecretBackend>();
        SecureStore s(mem);
        QCOMPARE(await(s.readString("theme", "light")), QStringLiteral("light"));
        await(s.writeString("theme", ""));
        QCOMPARE(await(s.readString("theme", "light")), QString());
        await(s.writeFlag("darkMode", true));
        QCOMPARE(mem->values.value("flag_darkMode"), QStringLiteral("1"));
        await(s.writeFlag("darkMode", false));
        QCOMPARE(mem->values.value("flag_darkMode"), QStringLiteral("0"));
        QCOMPARE(mem->values.value("str_theme"), QString());

        await(s.saveToken("t"));
        await(s.saveUser("{}"));
        await(s.savePointId("p1"));
        QCOMPARE(await(s.readPointId()), std::optional<QString>("p1"));
        await(s.clearActive());
        QVERIFY(!await(s.readToken()));
        QVERIFY(!await(s.readUser()));
        QCOMPARE(mem->values.value("selected_point_id"), QStringLiteral("p1"));
        await(s.clearPointId());
        QVERIFY(!mem->values.contains("selected_point_id"));
    }

    void storeFailuresReachTheCaller()
    {
        auto mem = std::make_shared<MemorySecretBackend>();
        mem->failing = true;
        SecureStore s(mem);
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(s.readToken()));
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(s.writeFlag("x", true)));
    }

    void deviceIdIsCreatedOnceAndKept()
    {
        auto mem = std::make_shared<MemorySecretBackend>();
        SecureStore s(mem);
        QString first;
        {
            DeviceInfo d(s);
            first = await(d.id());
            QCOMPARE(first.size(), 36);
            QCOMPARE(first, first.toLower());
            QCOMPARE(QUuid::fromString(first).version(), QUuid::Random);
            QCOMPARE(await(d.id()), first);
        }
        DeviceInfo again(s);
        QCOMPARE(await(again.id()), first);
        QCOMPARE(mem->values.value("str_deviceId"), first);
        QCOMPARE(DeviceInfo::name(), QStringLiteral("Windows kompyuter"));
    }

    void fileBackendKeepsNothingInTheClear()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("store.bin");
        auto keys = fixedKey();
        {
            SecureStore s(std::make_shared<EncryptedFileBackend>(path, keys));
            await(s.saveToken("very-secret-token-123"));
            await(s.writeString("printerName", "Xprinter"));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        QVERIFY(!raw.contains("very-secret-token-123"));
        QVERIFY(!raw.contains("auth_token"));
        QVERIFY(!raw.contains("Xprinter"));

        // A new store object (as after a restart) reads the same values back.
        SecureStore again(std::make_shared<EncryptedFileBackend>(path, keys));
        QCOMPARE(await(again.readToken()), std::optional<QString>("very-secret-token-123"));
        QCOMPARE(await(again.readString("printerName")), QStringLiteral("Xprinter"));
    }

    void readsBackAcrossProcesses()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("store.bin");
        if (qEnvironmentVariableIsSet("DORVEXA_CHILD_WRITE")) {
            SecureStore s(std::make_shared<EncryptedFileBackend>(qEnvironmentVariable("DORVEXA_CHILD_WRITE"), fixedKey()));
            await(s.saveToken("from-child"));
            return;
        }
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DORVEXA_CHILD_WRITE", path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"readsBackAcrossProcesses"});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        SecureStore s(std::make_shared<EncryptedFileBackend>(path, fixedKey()));
        QCOMPARE(await(s.readToken()), std::optional<QString>("from-child"));
    }

    void corruptedFileIsReportedAndNotOverwritten_data()
    {
        QTest::addColumn<int>("damage"); // 0 truncate, 1 flip a byte, 2 wrong key
        QTest::newRow("truncated") << 0;
        QTest::newRow("flipped byte") << 1;
        QTest::newRow("another key") << 2;
    }
    void corruptedFileIsReportedAndNotOverwritten()
    {
        QFETCH(int, damage);
        QTemporaryDir dir;
        const QString path = dir.filePath("store.bin");
        {
            SecureStore s(std::make_shared<EncryptedFileBackend>(path, fixedKey()));
            await(s.saveToken("abc"));
            await(s.writeString("theme", "dark"));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray raw = f.readAll();
        if (damage == 0)
            raw.truncate(raw.size() / 2);
        else if (damage == 1)
            raw[raw.size() - 3] = char(raw[raw.size() - 3] ^ 0x40);
        f.resize(0);
        f.write(raw);
        f.close();

        auto keys = fixedKey();
        if (damage == 2)
            keys->key = QByteArray(32, 'z');
        SecureStore s(std::make_shared<EncryptedFileBackend>(path, keys));
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(s.readToken()));
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(s.writeString("theme", "light")));
        QFile check(path);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), raw);
    }

    void keychainRoundTrip()
    {
        if (!qEnvironmentVariableIsSet("DORVEXA_KEYRING_TEST"))
            QSKIP("runs under tests/support/with-keyring.sh with a private Secret Service");
        QTemporaryDir dir;
        const QString path = dir.filePath("store.bin");
        {
            SecureStore s(std::make_shared<EncryptedFileBackend>(path, std::make_shared<KeychainKeyProvider>("DORVEXA-test")));
            await(s.saveToken("kc-token"));
        }
        SecureStore again(std::make_shared<EncryptedFileBackend>(path, std::make_shared<KeychainKeyProvider>("DORVEXA-test")));
        QCOMPARE(await(again.readToken()), std::optional<QString>("kc-token"));
    }
};

QTEST_GUILESS_MAIN(SecureStoreTest)
#include "test_secure_store.moc"
