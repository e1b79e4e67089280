#pragma once

#include <QString>
#include <QUrl>

// Where the back office lives. The origin is fixed by the build; tests and the
// demo launcher point a process at another origin before anything connects.
class AppConfig
{
public:
    static QString baseUrl();
    static void setBaseUrl(const QString &origin);

    // Media paths from the server become absolute URLs on the server at `origin`.
    static QString imageUrl(const QString &path, const QString &origin = baseUrl());

    // The build the update check compares with the server's manifest and the
    // account page shows; the one place the app's version is written.
    static QString version();
};
