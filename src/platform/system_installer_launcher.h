#pragma once

#include "core/installer_launcher.h"

// The installer hand-over of this platform: on Windows the file's publisher
// signature is verified before it is started; a file that fails is deleted.
// Elsewhere there is no installer to start, as in the base.
class SystemInstallerLauncher : public InstallerLauncher
{
    Q_OBJECT
public:
    using InstallerLauncher::InstallerLauncher;

    std::optional<QString> launch(const QString &path) override;
};
