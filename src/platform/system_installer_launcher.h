#pragma once

#include "core/installer_launcher.h"

// The installer hand-over of this platform: on Windows the file's Authenticode
// signature (revocation included) is verified and, when the build names a
// publisher, its signer must be that publisher; a file that fails is deleted.
// Elsewhere there is no installer to start, as in the base.
class SystemInstallerLauncher : public InstallerLauncher
{
    Q_OBJECT
public:
    static inline const QString kUntrusted = QStringLiteral("o'rnatuvchining imzosi tasdiqlanmadi");

    // Expects the publisher the build names (DORVEXA_INSTALLER_PUBLISHER).
    explicit SystemInstallerLauncher(AppContext &ctx);
    // `publisher`: the signer's subject name expected; empty accepts any
    // signer the system trusts.
    SystemInstallerLauncher(AppContext &ctx, QString publisher);

    std::optional<QString> launch(const QString &path) override;

protected:
    struct Signature
    {
        bool checked = false; // false: this platform cannot check (and start) installers
        bool trusted = false; // a valid signature chaining to a trusted root, not revoked
        QString signer;       // the signing certificate's subject name
    };
    virtual Signature signatureOf(const QString &path) const;
    virtual bool start(const QString &path);

private:
    QString m_publisher;
};
