#include "core/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace privatefiles {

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
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#else
    Q_UNUSED(file)
#endif
}

} // namespace privatefiles
