#include "core/encrypted_file_backend.h"

#include "core/keyring_presence.h"
#include "core/private_files.h"

#include <QCoroSignal>
#include <QDateTime>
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
        throw SecureStoreError(QStringLiteral("Shifrlash kutubxonasi ishga tushmadi"));
}

// The values of a sealed file, or none when the key does not open it.
std::optional<QHash<QString, QString>> decode(const QByteArray &key, const QByteArray &sealed)
{
    const auto plain = EncryptedFileBackend::open(key, sealed);
    if (!plain)
        return std::nullopt;
    QJsonParseError err{};
    const auto doc = QJsonDocument::fromJson(*plain, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    QHash<QString, QString> values;
    const auto obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it)
        values.insert(it.key(), it.value().toString());
    return values;
}

// "secure_store.bin" -> "secure_store-unopened-20261214-170312.bin", unused.
QString asidePath(const QString &path)
{
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString aside;
    for (int n = 0; aside.isEmpty() || QFileInfo::exists(aside); ++n)
        aside = info.dir().filePath(info.completeBaseName() + QStringLiteral("-unopened-") + stamp +
                                    (n ? QStringLiteral("-%1").arg(n) : QString()) + suffix);
    return aside;
}

SecureStoreError notAnswering()
{
    return SecureStoreError(EncryptedFileBackend::kUnavailable, SecureStoreError::Cause::Unavailable);
}

// How long the session bus gets to say whether a store runs on it.
constexpr std::chrono::milliseconds kBusLimit{2000};

// Throws why a job gave no key (`error` none: it did not answer). QtKeychain
// says "other error" both when nothing on the computer keeps secrets and
// when the store failed, so the bus is asked which it is.
QCoro::Task<> throwFailure(std::optional<QKeychain::Error> error)
{
    const SecureStoreError missing(EncryptedFileBackend::kMissing, SecureStoreError::Cause::Missing);
    if (error == QKeychain::NoBackendAvailable)
        throw missing;
    if (error == QKeychain::AccessDenied)
        throw notAnswering();
    QCoro::Task<bool> asked = credentialStorePresent(kBusLimit);
    const bool present = co_await std::move(asked);
    if (present)
        throw notAnswering();
    throw missing;
}

// Owns a keychain job until it answers. One that has not answered when its
// owner goes cannot be deleted (its answer would arrive through a dangling
// pointer): it is released to delete itself once it finishes.
struct JobOwner
{
    QKeychain::Job *job;
    bool answered = false;
    ~JobOwner()
    {
        if (answered)
            delete job;
        else
            job->setAutoDelete(true);
    }
};

// Starts the job and waits for its answer at most `limit`: false when none came.
QCoro::Task<bool> answerWithin(JobOwner &owner, std::chrono::milliseconds limit)
{
    owner.job->setAutoDelete(false);
    owner.job->start();
    const auto done = co_await qCoro(owner.job, &QKeychain::Job::finished, limit);
    owner.answered = done.has_value();
    co_return owner.answered;
}
} // namespace

KeychainKeyProvider::KeychainKeyProvider(QString service, std::chrono::milliseconds answerLimit)
    : m_service(std::move(service))
    , m_answerLimit(answerLimit)
{
}

QCoro::Task<std::optional<QByteArray>> KeychainKeyProvider::loadKey()
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    JobOwner owner{job};
    job->setKey(kKeyName);
    QCoro::Task<bool> answer = answerWithin(owner, m_answerLimit);
    const bool answered = co_await std::move(answer);
    const std::optional<QKeychain::Error> error = answered ? std::optional(job->error()) : std::nullopt;
    if (error == QKeychain::EntryNotFound) {
        // A locked keyring hides what it holds: the key may be in it, and a
        // store file it opens must not be set aside for want of it.
        QCoro::Task<bool> asked = credentialStoreLocked(kBusLimit);
        if (co_await std::move(asked))
            throw notAnswering();
        co_return std::nullopt;
    }
    if (error != QKeychain::NoError) {
        QCoro::Task<> failed = throwFailure(error);
        co_await std::move(failed);
    }
    co_return QByteArray::fromBase64(job->binaryData().isEmpty() ? job->textData().toLatin1()
                                                                 : job->binaryData());
}

QCoro::Task<> KeychainKeyProvider::storeKey(QByteArray key)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    JobOwner owner{job};
    job->setKey(kKeyName);
    job->setTextData(QString::fromLatin1(key.toBase64()));
    QCoro::Task<bool> answer = answerWithin(owner, m_answerLimit);
    const bool answered = co_await std::move(answer);
    const std::optional<QKeychain::Error> error = answered ? std::optional(job->error()) : std::nullopt;
    if (error != QKeychain::NoError) {
        QCoro::Task<> failed = throwFailure(error);
        co_await std::move(failed);
    }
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
    QByteArray out(kMagicLen + kNonceLen + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES,
                   Qt::Uninitialized);
    memcpy(out.data(), kMagic, kMagicLen);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data() + kMagicLen);
    randombytes_buf(nonce, kNonceLen);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonceLen, &written, reinterpret_cast<const unsigned char *>(plain.constData()), plain.size(),
        reinterpret_cast<const unsigned char *>(kMagic), kMagicLen, nullptr, nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    out.resize(kMagicLen + kNonceLen + qsizetype(written));
    return out;
}

std::optional<QByteArray> EncryptedFileBackend::open(const QByteArray &key, const QByteArray &sealed)
{
    ensureSodium();
    const qsizetype header = kMagicLen + kNonceLen;
    if (key.size() != kKeyLen ||
        sealed.size() < header + qsizetype(crypto_aead_xchacha20poly1305_ietf_ABYTES) ||
        memcmp(sealed.constData(), kMagic, kMagicLen) != 0)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData() + kMagicLen);
    QByteArray plain(sealed.size() - header, Qt::Uninitialized);
    unsigned long long len = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(plain.data()), &len, nullptr, nonce + kNonceLen,
            sealed.size() - header, reinterpret_cast<const unsigned char *>(kMagic), kMagicLen, nonce,
            reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        return std::nullopt;
    plain.resize(qsizetype(len));
    return plain;
}

QCoro::Task<> EncryptedFileBackend::ensureLoaded()
{
    if (m_loaded)
        co_return;
    // No file yet, so nothing is stored: reads answer at once without the
    // credential store (a first start shows its first screen without waiting
    // on it), and the first write fetches or makes the key.
    if (!m_loading && !QFileInfo::exists(m_path)) {
        m_values.clear();
        m_loaded = true;
        co_return;
    }
    if (m_loading) {
        co_await qCoro(this, &EncryptedFileBackend::loadFinished);
        if (!m_loaded)
            throw SecureStoreError(QStringLiteral("Xavfsiz omborni ochib bo'lmadi"));
        co_return;
    }
    m_loading = true;
    struct Finish
    {
        EncryptedFileBackend *self;
        ~Finish()
        {
            self->m_loading = false;
            Q_EMIT self->loadFinished();
        }
    } finish{this};

    const bool exists = QFileInfo::exists(m_path);
    // An unavailable credential store throws here, before anything moves.
    auto key = co_await m_keys->loadKey();
    if (exists) {
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly))
            throw SecureStoreError(QStringLiteral("Xavfsiz ombor faylini o'qib bo'lmadi: ") +
                                   f.errorString());
        const QByteArray sealed = f.readAll();
        f.close();
        if (auto values = key ? decode(*key, sealed) : std::nullopt) {
            m_values = std::move(*values);
            m_key = *key;
            m_loaded = true;
            co_return;
        }
        const QString aside = asidePath(m_path);
        if (!f.rename(aside))
            throw SecureStoreError(QStringLiteral("Ochilmagan xavfsiz ombor faylini chetga olib bo'lmadi: ") +
                                   f.errorString());
        m_movedAside = aside;
    }
    // A key that exists but did not open the old file still serves the new one.
    m_key = co_await usableKey(std::move(key));
    m_values.clear();
    m_loaded = true;
}

QCoro::Task<> EncryptedFileBackend::ensureKey()
{
    while (m_key.isEmpty()) {
        if (m_keying) {
            co_await qCoro(this, &EncryptedFileBackend::keyFinished);
            continue;
        }
        m_keying = true;
        struct Finish
        {
            EncryptedFileBackend *self;
            ~Finish()
            {
                self->m_keying = false;
                Q_EMIT self->keyFinished();
            }
        } finish{this};
        auto key = co_await m_keys->loadKey();
        m_key = co_await usableKey(std::move(key));
    }
}

QCoro::Task<QByteArray> EncryptedFileBackend::usableKey(std::optional<QByteArray> stored)
{
    if (stored && stored->size() == kKeyLen) {
        m_unconfirmedKey.clear();
        co_return QByteArray(*stored);
    }
    if (m_unconfirmedKey.isEmpty()) {
        ensureSodium();
        m_unconfirmedKey = QByteArray(kKeyLen, Qt::Uninitialized);
        randombytes_buf(m_unconfirmedKey.data(), kKeyLen);
    }
    const QByteArray fresh = m_unconfirmedKey;
    co_await m_keys->storeKey(fresh);
    m_unconfirmedKey.clear();
    co_return QByteArray(fresh);
}

void EncryptedFileBackend::persist()
{
    QJsonObject obj;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        obj.insert(it.key(), it.value());
    QByteArray plain = QJsonDocument(obj).toJson(QJsonDocument::Compact);
    const QByteArray sealed = seal(m_key, plain);
    sodium_memzero(plain.data(), plain.size());
    privatefiles::makeFolder(QFileInfo(m_path).absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(sealed) != sealed.size() || !f.commit())
        throw SecureStoreError(QStringLiteral("Xavfsiz ombor fayliga yozib bo'lmadi: ") + f.errorString());
    privatefiles::restrict(m_path);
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
    co_await ensureKey();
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
    co_await ensureKey();
    const auto previous = m_values.take(key);
    try {
        persist();
    } catch (...) {
        m_values.insert(key, previous);
        throw;
    }
}
