/*
 * Writes a minimal bus configuration into a temporary folder, starts dbus-daemon with it and reads
 * the address the daemon prints. If a step fails, the address stays empty and the reason is kept.
 */
#include "private_bus.h"

#include <QFile>
#include <QStandardPaths>

PrivateBus::PrivateBus()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        m_why = QStringLiteral("dbus-daemon is not installed");
        return;
    }
    QFile conf(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!conf.open(QIODevice::WriteOnly)) {
        m_why = QStringLiteral("cannot write the bus configuration");
        return;
    }
    // unix:dir lets the daemon make its socket under a name of its own choice inside the temporary
    // folder, so buses do not collide.
    conf.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:dir=" +
               m_dir.path().toUtf8() +
               "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n");
    conf.close();
    // Keeps warnings on standard error out of the line read as the address.
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    // --nofork keeps the daemon as the very process that QProcess watches and the destructor ends.
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + conf.fileName(), QStringLiteral("--nofork"),
                            QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000)) {
        m_why = QStringLiteral("dbus-daemon did not start");
        return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}
