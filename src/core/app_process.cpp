/*
 * Applies the process-wide settings in one pass, memory behaviour first and Qt's names, locale and
 * style after it.
 */
#include "core/app_process.h"

#include "core/app_config.h"
#include "core/free_memory.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQuickStyle>

void setUpAppProcess(AppProcessOptions options)
{
    if (options.mapLargeBlocksApart)
        mapLargeBlocksApart();
    putLargeArraysInLargePages();
    keepPictureAtlasSmall();
    // AppDataLocation is derived from these two names, so changing either one moves the app's data
    // folder.
    QCoreApplication::setApplicationName(QStringLiteral("DORVEXA"));
    QCoreApplication::setOrganizationName(QStringLiteral("DORVEXA"));
    QCoreApplication::setApplicationVersion(AppConfig::version());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));
}
