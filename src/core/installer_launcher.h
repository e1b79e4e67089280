#pragma once

#include <QObject>
#include <QString>
#include <optional>

class AppContext;

// Hands a downloaded installer over to the system and ends the app. This
// base is what a platform without an installer gets: it starts nothing and
// says so. The platform layer replaces it in the container where it can
// verify and start an installer.
class InstallerLauncher : public QObject
{
    Q_OBJECT
public:
    explicit InstallerLauncher(AppContext &ctx);

    // Checks and starts the installer, detached and without arguments; the
    // failure's description, or none once it runs.
    virtual std::optional<QString> launch(const QString &path);
    // Ends the app the orderly way, with exit code 0.
    virtual void quitApp();
};
