#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <optional>
#include <stdexcept>

// A failure of the secret storage itself (unreadable, corrupted, no credential
// store). It always reaches the caller; nothing here falls back to plaintext.
class SecureStoreError : public std::runtime_error
{
public:
    // Unavailable: the operating system's credential store is locked or did
    // not answer in time; trying again later may work. Missing: this computer
    // has no credential store at all, so nothing can be kept.
    enum class Cause { Broken, Unavailable, Missing };

    explicit SecureStoreError(const QString &message, Cause cause = Cause::Broken)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_cause(cause)
    {
    }
    QString message() const { return m_message; }
    bool unavailable() const { return m_cause == Cause::Unavailable; }
    bool missing() const { return m_cause == Cause::Missing; }

private:
    QString m_message;
    Cause m_cause;
};

// Where secure values live. Values are text; an absent key reads as nullopt.
class SecretBackend
{
public:
    virtual ~SecretBackend() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
    // Where a store that could no longer be opened was kept when this one
    // started afresh; empty when that did not happen.
    virtual QString movedAside() const { return {}; }
};

// Keeps values in memory only; for tests.
class MemorySecretBackend final : public SecretBackend
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QHash<QString, QString> values;
    // When set, every operation fails as a broken store would.
    bool failing = false;
};
