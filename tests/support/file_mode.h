#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// The permission bits of a file or folder, as `stat -c %a` prints them
// (0600 for "600"); -1 when it cannot be looked at. A link is not followed.
inline int modeOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
#else
    Q_UNUSED(path)
    return -1;
#endif
}

// Why other local users could read `file`, which the app left in its
// temporary folder: its folder is not 0700, or (`written` by the app itself)
// the file is not 0600. Empty when they cannot, and where the user's profile
// keeps them out instead of these bits.
inline QString readableByOthers(const QString &file, bool written = true)
{
#ifdef Q_OS_UNIX
    const QString folder = QFileInfo(file).path();
    if (modeOf(folder) != 0700)
        return QStringLiteral("%1: %2").arg(folder).arg(modeOf(folder), 0, 8);
    if (written && modeOf(file) != 0600)
        return QStringLiteral("%1: %2").arg(file).arg(modeOf(file), 0, 8);
#else
    Q_UNUSED(file)
    Q_UNUSED(written)
#endif
    return {};
}
