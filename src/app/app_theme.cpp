/*
 * Maps the theme setting's text to a Material mode and a logo flag by exact, case-sensitive
 * comparison.
 */
#include "app/app_theme.h"

int AppTheme::materialTheme(const QString &setting)
{
    if (setting == QLatin1String("dark"))
        return Dark;
    if (setting == QLatin1String("system"))
        return System;
    return Light;
}

bool AppTheme::showsLogo(const QString &setting)
{
    return setting == QLatin1String("logo");
}
