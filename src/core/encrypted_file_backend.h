#pragma once

#include "core/secret_backend.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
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
// Manager, macOS Keychain, Secret Service). Without one, every call throws.
class KeychainKeyProvider final : public SecretKeyProvider
{
public:
    explicit KeychainKeyProvider(QString service = QStringLiteral("DORVEXA"));
    QCoro::Task<std::optional<QByteArray>> loadKey() override;
    QCoro::Task<> storeKey(QByteArray key) override;

private:
    QString m_service;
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
// not answer moves nothing; the next operation tries again.
class EncryptedFileBackend final : public QObject, public SecretBackend
{
    Q_OBJECT
public:
    EncryptedFileBackend(QString filePath, std::shared_ptr<SecretKeyProvider> keys);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    QString movedAside() const override { return m_movedAside; }

    static inline const QString kUnavailable =
        QStringLiteral("Tizimning parollar ombori javob bermayapti. Keyinroq qayta urinib ko'ring.");

    static QByteArray seal(const QByteArray &key, const QByteArray &plain);
    static std::optional<QByteArray> open(const QByteArray &key, const QByteArray &sealed);

Q_SIGNALS:
    void loadFinished();
    void keyFinished();

private:
    QCoro::Task<> ensureLoaded();
    QCoro::Task<> ensureKey();
    void persist();

    QString m_path;
    QString m_movedAside;
    std::shared_ptr<SecretKeyProvider> m_keys;
    QByteArray m_key;
    QHash<QString, QString> m_values;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_keying = false;
};
