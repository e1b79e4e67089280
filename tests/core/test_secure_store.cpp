/*
 * Runs the secure store through its reads and writes, first over an in-memory backend and then
 * over encrypted files in temporary folders. The file tests work in stages: one store object
 * writes and goes away, then another on the same path reads, so that what links them is the file
 * and the key provider. The outcome is steered by the provider: a fixed key, a wrong or lost one,
 * a store that throws, one that recovers, one that fails once, or the real keychain when the
 * environment asks for it. One test also starts this same executable again as a child process.
 */
#include "core/device_info.h"
#include "core/encrypted_file_backend.h"
#include "core/secure_store.h"
#include "test_context.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Each call makes a separate provider with the same 32 bytes, so stores built from different calls
// open each other's files, while changing the key in one provider leaves the others alone.
std::shared_ptr<StaticKeyProvider> fixedKey()
{
    auto k = std::make_shared<StaticKeyProvider>();
    k->key = QByteArray(32, 'k');
    return k;
}

// A credential store that is not there; counts how often it was asked.
class MissingKeyStore final : public SecretKeyProvider
{
public:
    // Loads and stores share the one count, so zero proves that neither was tried.
    int asked = 0;
    QCoro::Task<std::optional<QByteArray>> loadKey() override
    {
        ++asked;
        throw SecureStoreError(QStringLiteral("Credential store unavailable"));
        // Never reached, but a co_return is what makes this function a coroutine: the error then
        // travels in the returned task and surfaces at the await, not at the call.
        co_return std::nullopt;
    }
    QCoro::Task<> storeKey(QByteArray) override
    {
        ++asked;
        throw SecureStoreError(QStringLiteral("Credential store unavailable"));
        // Keeps this a coroutine too, for the same reason as in loadKey.
        co_return;
    }
};
} // namespace

// Each test makes its own backend or temporary folder, so the tests do not depend on the order
// they run in.
class SecureStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the exact text "1" reads as true. Other text, an empty value and a missing one all read
    // as false instead of failing.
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
        // The marker leaves the map without the entry, so a missing value is tested apart from a
        // stored empty one. The value goes straight into the backend under its prefixed name,
        // which checks the read without relying on writeFlag.
        if (stored != "<absent>")
            mem->values.insert("flag_autoPrint", stored);
        SecureStore s(mem);
        QCOMPARE(await(s.readFlag("autoPrint")), expected);
    }

    // Looks at the names and texts that land in the backend as well as at what reads give back:
    // with a changed prefix, values saved earlier would no longer be found.
    void keysAndDefaults()
    {
        auto mem = std::make_shared<MemorySecretBackend>();
        SecureStore s(mem);
        QCOMPARE(await(s.readString("theme", "light")), QStringLiteral("light"));
        await(s.writeString("theme", ""));
        // The default stands in only for a missing value. The stored empty string comes back as
        // empty, not as "light".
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
        // Removes the token and the user but must leave the point id, which has a clearing call of
        // its own.
        await(s.clearActive());
        QVERIFY(!await(s.readToken()));
        QVERIFY(!await(s.readUser()));
        QCOMPARE(mem->values.value("selected_point_id"), QStringLiteral("p1"));
        await(s.clearPointId());
        QVERIFY(!mem->values.contains("selected_point_id"));
    }

    // A read has to throw as well as a write: if it answered nullopt, a broken store would look
    // the same as one with no token saved.
    void storeFailuresReachTheCaller()
    {
        auto mem = std::make_shared<MemorySecretBackend>();
        mem->failing = true;
        SecureStore s(mem);
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(s.readToken()));
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(s.writeFlag("x", true)));
    }

    // The second DeviceInfo shares the store but not the object, so the equal id, together with
    // the value found in the backend, shows that the id outlives the object that made it.
    void deviceIdIsCreatedOnceAndKept()
    {
        auto mem = std::make_shared<MemorySecretBackend>();
        SecureStore s(mem);
        QString first;
        {
            DeviceInfo d(s);
            first = await(d.id());
            // 32 hex digits and four hyphens; the form with braces that QUuid writes by default
            // would be 38 long.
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
        // Both stores below use this provider, so the second one has the key the first sealed the
        // file with.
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

    // With no file nothing is stored: reads answer at once, without the
    // credential store; the first write needs it and stores nothing without it.
    void newStoreAsksForTheKeyOnlyToWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("store.bin");
        auto missing = std::make_shared<MissingKeyStore>();
        SecureStore s(std::make_shared<EncryptedFileBackend>(path, missing));
        // The task is kept in a variable so that its state can be asked before anything waits;
        // awaiting it then consumes it, hence the move.
        auto token = s.readToken();
        QVERIFY(token.isReady()); // no wait at all
        QCOMPARE(await(std::move(token)), std::nullopt);
        QCOMPARE(await(s.readString("theme", "light")), QStringLiteral("light"));
        QCOMPARE(missing->asked, 0);
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(s.saveToken("t")));
        QVERIFY(missing->asked > 0);
        // The failed write must leave no file, so the read after it still answers nullopt instead
        // of throwing for want of a key.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(await(s.readToken()), std::nullopt);

        // With a credential store the first write makes the key and the file.
        auto keys = std::make_shared<StaticKeyProvider>();
        {
            SecureStore fresh(std::make_shared<EncryptedFileBackend>(path, keys));
            await(fresh.saveToken("t"));
        }
        // value_or turns a key that was never made into size 0, so the comparison fails plainly
        // instead of reading an empty optional.
        QCOMPARE(keys->key.value_or(QByteArray()).size(), 32);
        SecureStore again(std::make_shared<EncryptedFileBackend>(path, keys));
        QCOMPARE(await(again.readToken()), std::optional<QString>("t"));
    }

    // Plays two roles. The parent starts this executable again with the store path in an
    // environment variable; the child finds the variable, writes the token there and returns
    // early. The parent then opens the file with a provider of its own, so only the path and the
    // key bytes are common to both.
    void readsBackAcrossProcesses()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("store.bin");
        // Has to come before the process is started: without the early return the child would
        // start a child of its own, and so on.
        if (qEnvironmentVariableIsSet("DORVEXA_CHILD_WRITE")) {
            SecureStore s(std::make_shared<EncryptedFileBackend>(qEnvironmentVariable("DORVEXA_CHILD_WRITE"),
                                                                 fixedKey()));
            await(s.saveToken("from-child"));
            return;
        }
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DORVEXA_CHILD_WRITE", path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {dorvexa::testing::runningTest(), "readsBackAcrossProcesses"});
        // Also false when the child could not be started, so that case fails here and not at the
        // exit code.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        SecureStore s(std::make_shared<EncryptedFileBackend>(path, fixedKey()));
        QCOMPARE(await(s.readToken()), std::optional<QString>("from-child"));
    }

    // A file the key no longer opens is kept aside, byte for byte, and a
    // fresh store takes its place.
    void unopenableFileIsKeptAsideAndAFreshStoreStarts_data()
    {
        // Rows 0 and 1 damage the file and keep the right key; rows 2 and 3 leave the bytes alone
        // and change the key instead.
        QTest::addColumn<int>("damage"); // 0 truncate, 1 flip a byte, 2 another key, 3 key gone
        QTest::newRow("truncated") << 0;
        QTest::newRow("flipped byte") << 1;
        QTest::newRow("another key") << 2;
        QTest::newRow("key gone from the keyring") << 3;
    }
    void unopenableFileIsKeptAsideAndAFreshStoreStarts()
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
        // Truncating drops the second half. The flip changes a single bit in the third byte from
        // the end, so the size stays the same and only the content is wrong.
        if (damage == 0)
            raw.truncate(raw.size() / 2);
        else if (damage == 1)
            raw[raw.size() - 3] = char(raw[raw.size() - 3] ^ 0x40);
        // Emptied first because the truncated row writes fewer bytes than the file held; the old
        // tail would otherwise remain.
        f.resize(0);
        f.write(raw);
        f.close();

        auto keys = fixedKey();
        if (damage == 2)
            keys->key = QByteArray(32, 'z');
        if (damage == 3)
            keys->key.reset();
        // Kept by name besides being handed to the store, as movedAside is asked of the backend
        // itself.
        auto backend = std::make_shared<EncryptedFileBackend>(path, keys);
        SecureStore s(backend);
        // A file that cannot be opened reads as an empty store, not as an error, and the write
        // that follows must succeed on the same path.
        QCOMPARE(await(s.readToken()), std::nullopt);
        await(s.writeString("theme", "light"));

        const QStringList aside = QDir(dir.path()).entryList({"store-unopened-*.bin"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(backend->movedAside(), dir.filePath(aside.first()));
        QFile kept(backend->movedAside());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), raw);
        // A key that existed is kept; a lost one is replaced.
        QVERIFY(keys->key && keys->key->size() == 32);
        // Rows 0 and 1 still hold the 'k' key and row 2 the 'z' key. Row 3 is left out because its
        // replacement key is not known beforehand.
        if (damage < 3)
            QCOMPARE(*keys->key, damage == 2 ? QByteArray(32, 'z') : QByteArray(32, 'k'));

        // A new backend opens the new file with whatever key the provider now holds. In row 3 that
        // is the replacement, so this also shows that the file was sealed with the very key that
        // was stored.
        auto reopened = std::make_shared<EncryptedFileBackend>(path, keys);
        QCOMPARE(await(SecureStore(reopened).readString("theme")), QStringLiteral("light"));
        QVERIFY(reopened->movedAside().isEmpty());
    }

    // A credential store that does not answer moves nothing; the next
    // operation tries again.
    void unavailableCredentialStoreMovesNothing()
    {
        // Throws while down and afterwards gives the same 'k' bytes the file was sealed with, so
        // clearing the flag is all that recovery takes.
        struct FlakyKeys : SecretKeyProvider
        {
            bool down = true;
            QCoro::Task<std::optional<QByteArray>> loadKey() override
            {
                if (down)
                    throw SecureStoreError(EncryptedFileBackend::kUnavailable);
                co_return std::optional<QByteArray>(QByteArray(32, 'k'));
            }
            QCoro::Task<> storeKey(QByteArray) override { co_return; }
        };
        QTemporaryDir dir;
        const QString path = dir.filePath("store.bin");
        {
            SecureStore s(std::make_shared<EncryptedFileBackend>(path, fixedKey()));
            await(s.saveToken("abc"));
        }
        auto keys = std::make_shared<FlakyKeys>();
        auto backend = std::make_shared<EncryptedFileBackend>(path, keys);
        SecureStore s(backend);
        // A try block in place of the throwing macro, because the message is compared too.
        try {
            await(s.readToken());
            QFAIL("read without a credential store");
        } catch (const SecureStoreError &e) {
            QCOMPARE(e.message(), EncryptedFileBackend::kUnavailable);
        }
        // Writes must fail as well: starting a fresh store here would put a new file in place of
        // the one that holds "abc".
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(s.saveToken("new")));
        // Lists every file in the folder, so a copy set aside or a temporary file left behind
        // would show as well.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"store.bin"});
        QVERIFY(backend->movedAside().isEmpty());
        // The same backend object goes on being used, so the failures before must not have been
        // kept as a final answer.
        keys->down = false;
        QCOMPARE(await(s.readToken()), std::optional<QString>("abc"));
    }

    // A fresh key whose storing got no answer is offered again on the next
    // try, never replaced by another: should the first write land late, the
    // credential store still holds the key the file is sealed with.
    void unconfirmedKeyIsOfferedAgain()
    {
        // loadKey finds nothing each time and storeKey fails on its first call only, which leaves
        // open whether that first key was taken.
        struct LateKeys : SecretKeyProvider
        {
            QList<QByteArray> offered;
            QCoro::Task<std::optional<QByteArray>> loadKey() override { co_return std::nullopt; }
            QCoro::Task<> storeKey(QByteArray key) override
            {
                // Noted before the throw, so the unconfirmed first offer can be compared with the
                // second.
                offered.append(key);
                if (offered.size() == 1)
                    throw SecureStoreError(EncryptedFileBackend::kUnavailable,
                                           SecureStoreError::Cause::Unavailable);
                co_return;
            }
        };
        QTemporaryDir dir;
        const QString path = dir.filePath("store.bin");
        auto keys = std::make_shared<LateKeys>();
        SecureStore s(std::make_shared<EncryptedFileBackend>(path, keys));
        try {
            await(s.saveToken("first"));
            QFAIL("stored without a key in the credential store");
        } catch (const SecureStoreError &e) {
            // The cause given in storeKey must come through to the caller, where it sets "no
            // answer" apart from other failures.
            QVERIFY(e.unavailable());
        }
        // No file may exist before its key is confirmed: if that key were then lost, nothing could
        // open it.
        QVERIFY(!QFile::exists(path));
        await(s.saveToken("second"));
        QCOMPARE(keys->offered.size(), 2);
        QCOMPARE(keys->offered[1], keys->offered[0]);
        // Plays the credential store in which the first offer arrived after all. With that key
        // alone the file must open and give the second token.
        auto late = std::make_shared<StaticKeyProvider>();
        late->key = keys->offered[0];
        QCOMPARE(await(SecureStore(std::make_shared<EncryptedFileBackend>(path, late)).readToken()),
                 std::optional<QString>("second"));
    }

    // Reaches the real keychain, so it runs only when the environment opts in. The two providers
    // share nothing but their name, so the second must fetch the key that the first one saved.
    void keychainRoundTrip()
    {
        if (!qEnvironmentVariableIsSet("DORVEXA_KEYRING_TEST"))
            QSKIP("runs under tests/support/with-keyring.sh with a private Secret Service");
        QTemporaryDir dir;
        const QString path = dir.filePath("store.bin");
        {
            SecureStore s(std::make_shared<EncryptedFileBackend>(
                path, std::make_shared<KeychainKeyProvider>("DORVEXA-test")));
            await(s.saveToken("kc-token"));
        }
        SecureStore again(std::make_shared<EncryptedFileBackend>(
            path, std::make_shared<KeychainKeyProvider>("DORVEXA-test")));
        QCOMPARE(await(again.readToken()), std::optional<QString>("kc-token"));
    }
};

// Creates a QCoreApplication, which applicationFilePath in the two-process test relies on, and
// needs no display.
QTEST_GUILESS_MAIN(SecureStoreTest)
#include "test_secure_store.moc"
