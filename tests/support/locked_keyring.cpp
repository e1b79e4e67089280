/*
 * Starts gnome-keyring-daemon on a private bus, has it create a login keyring, then locks that
 * keyring over D-Bus. The constructor blocks through these steps in order; one that fails sets the
 * reason and returns. The address is filled in only at the end, so a non-empty address means the
 * keyring has reported itself locked.
 */
#include "locked_keyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

namespace {
// Names the connection for the whole process, and the destructor disconnects by it, so two
// LockedKeyring objects alive at once would share one connection.
const QString kKeyringConnection = QStringLiteral("dorvexa-locked-keyring");
const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
} // namespace

LockedKeyring::LockedKeyring()
{
    if (m_bus.address().isEmpty()) {
        m_why = m_bus.why();
        return;
    }
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty()) {
        m_why = QStringLiteral("gnome-keyring-daemon is not installed");
        return;
    }
    // A home of its own, where it makes the login keyring with a password.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These overrides keep the daemon off the user's own session bus and away from the user's own
    // keyrings.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("share")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
    QDir().mkpath(m_home.filePath(QStringLiteral("run")));
    // A runtime folder has to be open to its owner alone.
    QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_daemon.setProcessEnvironment(env);
    m_daemon.start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"),
                            QStringLiteral("--unlock")});
    if (!m_daemon.waitForStarted()) {
        m_why = QStringLiteral("gnome-keyring-daemon did not start");
        return;
    }
    // With --unlock the daemon reads the password from standard input up to its end, so the
    // channel must be closed before it can go on.
    m_daemon.write("test");
    m_daemon.closeWriteChannel();

    QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), kKeyringConnection);
    if (!bus.isConnected() ||
        !QTest::qWaitFor([&] { return bus.interface()->isServiceRegistered(kSecrets).value(); }, 10000)) {
        m_why = QStringLiteral("gnome-keyring-daemon did not take org.freedesktop.secrets");
        return;
    }
    // The login keyring may come a moment after the name: lock until it
    // says it is locked.
    const QString login = QStringLiteral("/org/freedesktop/secrets/collection/login");
    const auto lockedNow = [&] {
        QDBusMessage lock = QDBusMessage::createMethodCall(
            kSecrets, QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
        lock << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(login)});
        // The reply is not looked at; the Locked property read next decides.
        bus.call(lock, QDBus::Block, 5000);
        QDBusMessage ask = QDBusMessage::createMethodCall(
            kSecrets, login, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        ask << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
        const QDBusMessage reply = bus.call(ask, QDBus::Block, 5000);
        // Until the collection exists the read returns an error, which counts as not locked, so
        // qWaitFor() tries again. Get wraps its value in a variant, hence the QDBusVariant.
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
               reply.arguments().first().value<QDBusVariant>().variant().toBool();
    };
    if (!QTest::qWaitFor(lockedNow, 10000)) {
        m_why = QStringLiteral("the login keyring did not lock");
        return;
    }
    m_address = m_bus.address();
}

LockedKeyring::~LockedKeyring()
{
    QDBusConnection::disconnectFromBus(kKeyringConnection);
    if (m_daemon.state() != QProcess::NotRunning) {
        // Asks first, kills after five seconds, then waits again so that the process has ended
        // before the members go. They are destroyed in reverse order: the daemon before its home
        // folder, and the bus last.
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}
