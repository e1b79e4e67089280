#include "core/encrypted_file_backend.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <qt6keychain/keychain.h>
#include <sodium.h>

namespace {
// File layout: magic, nonce, then the sealed JSON object of all values.
constexpr char kMagic[] = "DVXS1";
constexpr int kMagicLen = 5;
constexpr int kKeyLen = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr int kNonceLen = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
const QString kKeyName = QStringLiteral("secure-store-key");

void ensureSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw SecureStoreError(QStringLiteral("libsodium could not be initialised"));
}

template<typename Job>
QCoro::Task<Job *> runJob(Job *job)
{
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job;
}
} // namespace

KeychainKeyProvider::KeychainKeyProvider(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QByteArray>> KeychainKeyProvider::loadKey()
{
    std::unique_ptr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    job->setKey(kKeyName);
    co_await runJob(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw SecureStoreError(QStringLiteral("Credential store unavailable: ") + job->errorString());
    co_return QByteArray::fromBase64(job->binaryData().isEmpty() ? job->textData().toLatin1()
                                                                 : job->binaryData());
}

QCoro::Task<> KeychainKeyProvider::storeKey(QByteArray key)
{
    std::unique_ptr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(kKeyName);
    job->setTextData(QString::fromLatin1(key.toBase64()));
    co_await runJob(job.get());
    if (job->error() != QKeychain::NoError)
        throw SecureStoreError(QStringLiteral("Credential store unavailable: ") + job->errorString());
}

QCoro::Task<std::optional<QByteArray>> StaticKeyProvider::loadKey()
{
    // QCoro 0.8 moves from a non-const lvalue given to co_return: copy members.
    co_return std::optional<QByteArray>(key);
}

QCoro::Task<> StaticKeyProvider::storeKey(QByteArray k)
{
    key = k;
    co_return;
}

EncryptedFileBackend::EncryptedFileBackend(QString filePath, std::shared_ptr<SecretKeyProvider> keys)
    : m_path(std::move(filePath))
    , m_keys(std::move(keys))
{
}

QByteArray EncryptedFileBackend::seal(const QByteArray &key, const QByteArray &plain)
{
    ensureSodium();
    QByteArray out(kMagicLen + kNonceLen + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, Qt::Uninitialized);
    memcpy(out.data(), kMagic, kMagicLen);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data() + kMagicLen);
    randombytes_buf(nonce, kNonceLen);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonceLen, &written, reinterpret_cast<const unsigned char *>(plain.constData()),
        plain.size(), reinterpret_cast<const unsigned char *>(kMagic), kMagicLen, nullptr, nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    out.resize(kMagicLen + kNonceLen + qsizetype(written));
    return out;
}

std::optional<QByteArray> EncryptedFileBackend::open(const QByteArray &key, const QByteArray &sealed)
{
    ensureSodium();
    const qsizetype header = kMagicLen + kNonceLen;
    if (key.size() != kKeyLen || sealed.size() < header + qsizetype(crypto_aead_xchacha20poly1305_ietf_ABYTES)
        || memcmp(sealed.constData(), kMagic, kMagicLen) != 0)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData() + kMagicLen);
    QByteArray plain(sealed.size() - header, Qt::Uninitialized);
    unsigned long long len = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(plain.data()), &len, nullptr,
            nonce + kNonceLen, sealed.size() - header,
            reinterpret_cast<const unsigned char *>(kMagic), kMagicLen, nonce,
            reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        return std::nullopt;
    plain.resize(qsizetype(len));
    return plain;
}

QCoro::Task<> EncryptedFileBackend::ensureLoaded()
{
    if (m_loaded)
        co_return;
    if (m_loading) {
        co_await qCoro(this, &EncryptedFileBackend::loadFinished);
        if (!m_loaded)
            throw SecureStoreError(QStringLiteral("Secure store could not be opened"));
        co_return;
    }
    m_loading = true;
    struct Finish {
        EncryptedFileBackend *self;
        ~Finish()
        {
            self->m_loading = false;
            Q_EMIT self->loadFinished();
        }
    } finish{this};

    const bool exists = QFileInfo::exists(m_path);
    auto key = co_await m_keys->loadKey();
    if (!exists) {
        if (!key || key->size() != kKeyLen) {
            ensureSodium();
            QByteArray fresh(kKeyLen, Qt::Uninitialized);
            randombytes_buf(fresh.data(), kKeyLen);
            co_await m_keys->storeKey(fresh);
            key = fresh;
        }
        m_key = *key;
        m_values.clear();
        m_loaded = true;
        co_return;
    }
    if (!key)
        throw SecureStoreError(QStringLiteral("Secure store key is missing from the credential store"));
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        throw SecureStoreError(QStringLiteral("Secure store file cannot be read: ") + f.errorString());
    const auto plain = open(*key, f.readAll());
    if (!plain)
        throw SecureStoreError(QStringLiteral("Secure store file is corrupted or was written with another key"));
    QJsonParseError err{};
    const auto doc = QJsonDocument::fromJson(*plain, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw SecureStoreError(QStringLiteral("Secure store file is corrupted"));
    const auto obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it)
        m_values.insert(it.key(), it.value().toString());
    m_key = *key;
    m_loaded = true;
}

void EncryptedFileBackend::persist()
{
    QJsonObject obj;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        obj.insert(it.key(), it.value());
    QByteArray plain = QJsonDocument(obj).toJson(QJsonDocument::Compact);
    const QByteArray sealed = seal(m_key, plain);
    sodium_memzero(plain.data(), plain.size());
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(sealed) != sealed.size() || !f.commit())
        throw SecureStoreError(QStringLiteral("Secure store file cannot be written: ") + f.errorString());
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QCoro::Task<std::optional<QString>> EncryptedFileBackend::read(QString key)
{
    co_await ensureLoaded();
    auto it = m_values.constFind(key);
    if (it == m_values.cend())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> EncryptedFileBackend::write(QString key, QString value)
{
    co_await ensureLoaded();
    const auto previous = m_values.value(key);
    const bool had = m_values.contains(key);
    m_values.insert(key, value);
    try {
        persist();
    } catch (...) {
        // Keep memory equal to the file.
        if (had)
            m_values.insert(key, previous);
        else
            m_values.remove(key);
        throw;
    }
}

QCoro::Task<> EncryptedFileBackend::remove(QString key)
{
    co_await ensureLoaded();
    if (!m_values.contains(key))
        co_return;
    const auto previous = m_values.take(key);
    try {
        persist();
    } catch (...) {
        m_values.insert(key, previous);
        throw;
    }
}
