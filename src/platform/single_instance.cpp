#include "platform/single_instance.h"

#include "core/private_files.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>

#ifdef Q_OS_UNIX
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace {
constexpr QByteArrayView kActivate = "activate\n";
constexpr int kAnswerMs = 3000;
constexpr int kRetryMs = 25;
} // namespace

#ifdef Q_OS_UNIX
// The system's own lock on the file: it ends with the process that holds it,
// however that ends, and taking it writes nothing. A lock file's contents
// would be synced to disk, a millisecond or more of every start.
class SingleInstance::Lock
{
public:
    // Not the name of the lock file earlier versions kept: one of them started
    // later would take this empty file for a lock held for good.
    static constexpr auto kName = "dorvexa.instance";

    explicit Lock(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
    }
    ~Lock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

    bool tryLock() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }

private:
    int m_fd;
};
#else
class SingleInstance::Lock
{
public:
    static constexpr auto kName = "dorvexa.lock";

    explicit Lock(const QString &path)
        : m_file(path)
    {
        // Never stale by age: only a lock whose process is gone is taken over.
        m_file.setStaleLockTime(0);
    }
    bool tryLock() { return m_file.tryLock(0); }

private:
    QLockFile m_file;
};
#endif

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
    privatefiles::makeFolder(m_dataDir);
    m_lock = std::make_unique<Lock>(QDir(m_dataDir).filePath(QLatin1String(Lock::kName)));
    if (!m_lock->tryLock()) {
        m_lock.reset();
        return false;
    }
    return true;
}

void SingleInstance::listen()
{
    if (!m_lock || m_server)
        return;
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
}

bool SingleInstance::handOver()
{
    // One time limit for the whole exchange: a stopped app accepts the
    // connection (the system does) but never reads.
    const QDeadlineTimer deadline(kAnswerMs);
    QLocalSocket socket;
    // The running app may still be starting, its socket not made yet.
    for (;;) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        const bool notYet = socket.error() == QLocalSocket::ServerNotFoundError ||
                            socket.error() == QLocalSocket::ConnectionRefusedError;
        if (!notYet || deadline.remainingTime() < kRetryMs)
            return false;
        QThread::msleep(kRetryMs);
    }
    socket.write(kActivate.data(), kActivate.size());
    if (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    // The running app closes the connection once it has read the request:
    // that is its answer.
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(int(qMax<qint64>(deadline.remainingTime(), 0)));
}
