#pragma once

#include "core/secret_backend.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <chrono>
#include <memory>

// Supplies the 32-byte key of the encrypted store file.
class SecretKeyProvider
{
public:
    virtual ~SecretKeyProvider() = default;
    // Returns the stored key, or nullopt when none was ever stored.
    virtual QCoro::Task<std::optional<QByteArray>> loadKey() = 0;
    virtual QCoro::Task<> storeKey(QByteArray key) = 0;
};

// The key kept in the operating system's credential store (Windows Credential
// Manager, macOS Keychain, Secret Service). Without one, every call throws:
// "missing" when the computer has no store at all (no session bus, or none
// serving secrets on it), "unavailable" when it has one that is locked or
// did not answer, which unlocking it may mend. A key not found while a
// keyring is locked counts as locked away, not as gone.
//
// A store may never answer: a locked keyring whose unlock prompt cannot be
// shown. Each job therefore has `answerLimit`; past it the call throws the
// store's "not answering" text. The job itself cannot be
// cancelled (its answer arrives through a pointer to it), so it is left to
// finish and then deletes itself, answering nobody. QtKeychain runs one job
// at a time: until the abandoned one answers, the next call's job waits
// behind it and times out the same way, and once it has, the next call
// reaches the store again.
class KeychainKeyProvider final : public SecretKeyProvider
{
public:
    static constexpr std::chrono::milliseconds kAnswerLimit{5000};

    explicit KeychainKeyProvider(QString service = QStringLiteral("DORVEXA"),
                                 std::chrono::milliseconds answerLimit = kAnswerLimit);
    QCoro::Task<std::optional<QByteArray>> loadKey() override;
    QCoro::Task<> storeKey(QByteArray key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_answerLimit;
};

// A fixed key; for tests of the file format.
class StaticKeyProvider final : public SecretKeyProvider
{
public:
    QCoro::Task<std::optional<QByteArray>> loadKey() override;
    QCoro::Task<> storeKey(QByteArray key) override;
    std::optional<QByteArray> key;
};

// All values in one file, encrypted with XChaCha20-Poly1305 and replaced
// atomically on every write. A file whose key is gone from the credential
// store or does not open it (a new OS profile, a cleared keyring) is never
// overwritten: it is renamed aside with the time in its name and a fresh
// store starts, so the user can sign in again. A credential store that does
// not answer moves nothing and nothing is written; the next operation tries
// again. A fresh key whose storing was not confirmed is offered again on the
// next try instead of another one, so a late write of it cannot leave the
// credential store holding a key the file was not sealed with.
class EncryptedFileBackend final : public QObject, public SecretBackend
{
    Q_OBJECT
public:
    EncryptedFileBackend(QString filePath, std::shared_ptr<SecretKeyProvider> keys);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    QString movedAside() const override { return m_movedAside; }

    static inline const QString kUnavailable = QStringLiteral("Tizimning parollar ombori javob bermayapti.");
    static inline const QString kMissing = QStringLiteral("Bu kompyuterda parollar ombori (keyring) yo'q.");

    static QByteArray seal(const QByteArray &key, const QByteArray &plain);
    static std::optional<QByteArray> open(const QByteArray &key, const QByteArray &sealed);

Q_SIGNALS:
    void loadFinished();
    void keyFinished();

private:
    QCoro::Task<> ensureLoaded();
    QCoro::Task<> ensureKey();
    // The stored key when it has the right size, else a fresh one, stored.
    QCoro::Task<QByteArray> usableKey(std::optional<QByteArray> stored);
    void persist();

    QString m_path;
    QString m_movedAside;
    std::shared_ptr<SecretKeyProvider> m_keys;
    QByteArray m_key;
    QByteArray m_unconfirmedKey; // made and sent to the credential store, not confirmed stored
    QHash<QString, QString> m_values;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_keying = false;
};
