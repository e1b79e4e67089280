/*
 * Answers two yes-or-no questions about the desktop's credential store over the session bus. Each
 * coroutine hands a blocking D-Bus query to a pool thread and awaits its future, so the calling
 * thread stays free. Presence looks for known store names in the bus's lists; the lock check reads
 * properties of the Secret Service alone. Silence is read in opposite ways: as a store that is
 * present, but not as one that is locked.
 */
#include "core/keyring_presence.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>

namespace {
// The names QtKeychain talks to on Linux and the BSDs.
const QStringList kStores{QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd6"),
                          QStringLiteral("org.kde.kwalletd5"), QStringLiteral("org.kde.kwalletd")};

// The bus's answer to a name list question; none when it gave none in time.
std::optional<QStringList> busNames(QDBusConnection &bus, const QString &question, int limitMs)
{
    const QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                            QStringLiteral("/org/freedesktop/DBus"),
                                                            QStringLiteral("org.freedesktop.DBus"), question);
    const QDBusMessage reply = bus.call(ask, QDBus::Block, limitMs);
    // A time-out comes back as an error message, not as null; the second test keeps first() off an
    // empty list.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().first().toStringList();
}

bool storeOnBus(int limitMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Running now, or started by the bus when first called.
    for (const char *question : {"ListNames", "ListActivatableNames"}) {
        const auto names = busNames(bus, QString::fromLatin1(question), limitMs);
        // No answer means "unknown" and ends the search with yes, while a list without a store
        // only leads on to the next question.
        if (!names)
            return true;
        for (const QString &store : kStores) {
            if (names->contains(store))
                return true;
        }
    }
    return false;
}
// A property of an object of the Secret Service; invalid when none came in time.
QVariant secretProperty(QDBusConnection &bus, const QString &path, const QString &interface,
                        const QString &name, int limitMs)
{
    // Relies on the Secret Service being the first name in kStores; another order would send these
    // calls to a wallet.
    QDBusMessage ask = QDBusMessage::createMethodCall(
        kStores.first(), path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << interface << name;
    const QDBusMessage reply = bus.call(ask, QDBus::Block, limitMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get wraps the property in a D-Bus variant, so the value has to be taken out of it.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

// The limit holds for each call, not for the whole: with 500 ms and three collections, four calls
// can take about two seconds.
bool lockedOnBus(int limitMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QVariant collections = secretProperty(bus, QStringLiteral("/org/freedesktop/secrets"),
                                                QStringLiteral("org.freedesktop.Secret.Service"),
                                                QStringLiteral("Collections"), limitMs);
    // An array of object paths arrives undecoded, as a QDBusArgument. The invalid variant of a
    // failed call does not convert, so it ends here as "not locked".
    if (!collections.canConvert<QDBusArgument>())
        return false;
    const auto paths = qdbus_cast<QList<QDBusObjectPath>>(collections.value<QDBusArgument>());
    for (const QDBusObjectPath &collection : paths) {
        if (secretProperty(bus, collection.path(), QStringLiteral("org.freedesktop.Secret.Collection"),
                           QStringLiteral("Locked"), limitMs)
                .toBool())
            return true;
    }
    return false;
}
} // namespace

QCoro::Task<bool> credentialStorePresent(std::chrono::milliseconds limit)
{
    const int limitMs = int(limit.count());
    // The limit is captured by value, so the query can run on even if the coroutine's frame is
    // destroyed first.
    QFuture<bool> asked = QtConcurrent::run([limitMs] { return storeOnBus(limitMs); });
    co_return co_await asked;
}

QCoro::Task<bool> credentialStoreLocked(std::chrono::milliseconds limit)
{
    const int limitMs = int(limit.count());
    QFuture<bool> asked = QtConcurrent::run([limitMs] { return lockedOnBus(limitMs); });
    co_return co_await asked;
}

#else

QCoro::Task<bool> credentialStorePresent(std::chrono::milliseconds)
{
    co_return true;
}

QCoro::Task<bool> credentialStoreLocked(std::chrono::milliseconds)
{
    co_return false;
}

#endif
