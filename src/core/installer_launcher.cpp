/*
 * Serves platforms without an installer: launching returns a message and starts nothing, quitting
 * leaves Qt's event loop.
 */
#include "core/installer_launcher.h"

#include <QCoreApplication>

InstallerLauncher::InstallerLauncher(AppContext &) {}

std::optional<QString> InstallerLauncher::launch(const QString &)
{
    return QStringLiteral("o'rnatuvchini faqat Windows'da ishga tushirish mumkin");
}

void InstallerLauncher::quitApp()
{
    QCoreApplication::exit(0);
}
