#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>

namespace {
constexpr auto kLockName = "dorvexa.lock";
constexpr QByteArrayView kActivate = "activate\n";
constexpr int kAnswerMs = 3000;
} // namespace

SingleInstance::SingleInstance(QString dataDir, QObject *parent)
    : QObject(parent)
    , m_dataDir(std::move(dataDir))
{
    // Per data folder, and so per user: the folder lies in the user's profile.
    const QByteArray folder = QDir(m_dataDir).absolutePath().toUtf8();
    m_serverName =
        QStringLiteral("dorvexa-") +
        QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    QDir().mkpath(m_dataDir);
    m_lock = std::make_unique<QLockFile>(QDir(m_dataDir).filePath(QLatin1String(kLockName)));
    // Never stale by age: only a lock whose process is gone is taken over.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a crashed run; the lock says nobody else uses it.
    QLocalServer::removeServer(m_serverName);
    m_server->listen(m_serverName);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().startsWith(kActivate.toByteArray().trimmed()))
                    Q_EMIT activated();
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

bool SingleInstance::handOver()
{
    // One time limit for the whole exchange: a stopped app accepts the
    // connection (the system does) but never reads.
    const QDeadlineTimer deadline(kAnswerMs);
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(kActivate.data(), kActivate.size());
    if (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    // The running app closes the connection once it has read the request:
    // that is its answer.
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(int(qMax<qint64>(deadline.remainingTime(), 0)));
}
