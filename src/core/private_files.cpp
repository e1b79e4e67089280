#include "core/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace privatefiles {

namespace {
#ifdef Q_OS_UNIX
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A real folder (not a link to one) that belongs to this user, closed to
// others. Looked at through its own descriptor, so nothing can be swapped
// in between the look and the chmod.
bool ownPrivateFolder(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    const bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                    ((st.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ok;
}
#endif
} // namespace

bool makeFolder(const QString &path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
#ifdef Q_OS_UNIX
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
    return true;
}

void restrict(const QString &file)
{
#ifdef Q_OS_UNIX
    if (QFileInfo::exists(file))
        QFile::setPermissions(file, kOwnerOnly);
#else
    Q_UNUSED(file)
#endif
}

void restrict(QFileDevice &open)
{
#ifdef Q_OS_UNIX
    open.setPermissions(kOwnerOnly);
#else
    Q_UNUSED(open)
#endif
}

std::optional<QString> save(const QString &file, const QByteArray &bytes)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    // Set on the file being written; the rename keeps it.
    restrict(out);
    if (out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return reason;
    }
    if (!out.commit())
        return out.errorString();
    return std::nullopt;
}

QString defaultTempFolder()
{
#ifdef Q_OS_UNIX
    return QDir::tempPath() + QStringLiteral("/dorvexa-") + QString::number(::getuid());
#else
    // The temporary folder lies in the user's profile already.
    return QDir::tempPath() + QStringLiteral("/DORVEXA");
#endif
}

QString tempFolder(const QString &wanted)
{
    const QString path = QDir::cleanPath(wanted.isEmpty() ? defaultTempFolder() : wanted);
#ifdef Q_OS_UNIX
    static QMutex lock;
    static QHash<QString, QString> instead; // the folder made in place of one that was not ours
    const QMutexLocker locked(&lock);
    if (const auto it = instead.constFind(path);
        it != instead.cend() && ownPrivateFolder(QFile::encodeName(*it)))
        return *it;
    const QByteArray native = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).path());
    // mkdir, not mkpath: a link planted under the name is never followed.
    if ((::mkdir(native.constData(), 0700) == 0 || errno == EEXIST) && ownPrivateFolder(native))
        return path;
    QByteArray fresh = native + "-XXXXXX";
    if (!::mkdtemp(fresh.data()))
        return {};
    instead.insert(path, QFile::decodeName(fresh));
    return QFile::decodeName(fresh);
#else
    return QDir().mkpath(path) ? path : QString();
#endif
}

} // namespace privatefiles
