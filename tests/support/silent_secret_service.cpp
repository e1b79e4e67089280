#include "silent_secret_service.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QStandardPaths>

namespace {
const QString kConnection = QStringLiteral("dorvexa-silent-secrets");

// Takes every message to any path and answers none of them.
class Swallower final : public QDBusVirtualObject
{
public:
    explicit Swallower(std::shared_ptr<std::atomic<int>> count)
        : m_count(std::move(count))
    {
    }
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.type() == QDBusMessage::MethodCallMessage)
            ++*m_count;
        return true; // handled: QtDBus sends no error in our place
    }

private:
    std::shared_ptr<std::atomic<int>> m_count;
};
} // namespace

SilentSecretService::SilentSecretService()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        m_why = QStringLiteral("dbus-daemon is not installed");
        return;
    }
    // No service folders: nothing on the bus may start a real keyring.
    QFile conf(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!conf.open(QIODevice::WriteOnly)) {
        m_why = QStringLiteral("cannot write the bus configuration");
        return;
    }
    conf.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:dir=" +
               m_dir.path().toUtf8() +
               "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n");
    conf.close();
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + conf.fileName(), QStringLiteral("--nofork"),
                            QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000)) {
        m_why = QStringLiteral("dbus-daemon did not start");
        return;
    }
    const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QDBusConnection bus = QDBusConnection::connectToBus(address, kConnection);
    m_object = std::make_unique<Swallower>(m_swallowed);
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.freedesktop.secrets")) ||
        !bus.registerVirtualObject(QStringLiteral("/"), m_object.get(), QDBusConnection::SubPath)) {
        m_why = QStringLiteral("cannot own org.freedesktop.secrets: ") + bus.lastError().message();
        return;
    }
    m_address = address;
}

SilentSecretService::~SilentSecretService()
{
    if (m_object) {
        QDBusConnection bus(kConnection);
        bus.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(kConnection);
    }
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}
