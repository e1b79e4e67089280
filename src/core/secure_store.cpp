/*
 * Maps the app's login data, selected point and settings to keys of one SecretBackend. Each
 * operation awaits the backend and caches nothing, so a backend's exception reaches whoever awaits
 * the task. The fixed keys are used bare, while settings get a prefix and so cannot collide with
 * them.
 */
#include "core/secure_store.h"

namespace {
QString strKey(const QString &key)
{
    // "theme" becomes "str_theme"; a flag of the same name would be "flag_theme", a separate
    // entry.
    return QStringLiteral("str_") + key;
}
QString flagKey(const QString &key)
{
    return QStringLiteral("flag_") + key;
}
} // namespace

SecureStore::SecureStore(std::shared_ptr<SecretBackend> backend, QObject *parent)
    : QObject(parent)
    , m_backend(std::move(backend))
{
}

QCoro::Task<std::optional<QString>> SecureStore::readToken()
{
    co_return co_await m_backend->read(QString::fromLatin1(kToken));
}

QCoro::Task<> SecureStore::saveToken(QString token)
{
    co_await m_backend->write(QString::fromLatin1(kToken), token);
}

QCoro::Task<std::optional<QString>> SecureStore::readUser()
{
    co_return co_await m_backend->read(QString::fromLatin1(kUser));
}

QCoro::Task<> SecureStore::saveUser(QString json)
{
    co_await m_backend->write(QString::fromLatin1(kUser), json);
}

QCoro::Task<std::optional<QString>> SecureStore::readAccounts()
{
    co_return co_await m_backend->read(QString::fromLatin1(kAccounts));
}

QCoro::Task<> SecureStore::saveAccounts(QString json)
{
    co_await m_backend->write(QString::fromLatin1(kAccounts), json);
}

QCoro::Task<> SecureStore::clearActive()
{
    // The token goes first: if removing the user then fails, the token is already gone. The
    // accounts list and the selected point are kept.
    co_await m_backend->remove(QString::fromLatin1(kToken));
    co_await m_backend->remove(QString::fromLatin1(kUser));
}

QCoro::Task<std::optional<QString>> SecureStore::readPointId()
{
    co_return co_await m_backend->read(QString::fromLatin1(kPointId));
}

QCoro::Task<> SecureStore::savePointId(QString id)
{
    co_await m_backend->write(QString::fromLatin1(kPointId), id);
}

QCoro::Task<> SecureStore::clearPointId()
{
    co_await m_backend->remove(QString::fromLatin1(kPointId));
}

QCoro::Task<QString> SecureStore::readString(QString key, QString def)
{
    const auto v = co_await m_backend->read(strKey(key));
    // Only an absent key gives the default; a stored empty text comes back empty.
    co_return v ? *v : def;
}

QCoro::Task<> SecureStore::writeString(QString key, QString value)
{
    co_await m_backend->write(strKey(key), value);
}

QCoro::Task<bool> SecureStore::readFlag(QString key)
{
    const auto v = co_await m_backend->read(flagKey(key));
    // An absent flag, or any text other than "1", reads as off.
    co_return v && *v == QLatin1String("1");
}

QCoro::Task<> SecureStore::writeFlag(QString key, bool on)
{
    co_await m_backend->write(flagKey(key), on ? QStringLiteral("1") : QStringLiteral("0"));
}
