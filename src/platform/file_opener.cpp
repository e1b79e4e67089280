/*
 * Checks a local file and hands it to the desktop, returning a message for the first step that
 * fails.
 */
#include "platform/file_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

FileOpener::FileOpener(AppContext &) {}

std::optional<QString> FileOpener::open(const QString &filePath)
{
    const QFileInfo info(filePath);
    // Symbolic links are followed, so a link to a deleted file counts as not found.
    if (!info.exists())
        return QStringLiteral("fayl topilmadi");
    if (!info.isReadable())
        return QStringLiteral("faylni o'qishga ruxsat yo'q");
    // The system reports only whether some application accepted the file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        return QStringLiteral("bu turdagi faylni ochadigan dastur topilmadi");
    return std::nullopt;
}
