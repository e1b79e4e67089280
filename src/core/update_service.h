#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <optional>

class AppContext;
class DownloadCancel;

// An update the server offers.
struct UpdateInfo
{
    Q_GADGET
    QML_VALUE_TYPE(updateInfo)
    Q_PROPERTY(QString version MEMBER version CONSTANT)
    Q_PROPERTY(QString exeUrl READ exeUrlText CONSTANT)
    Q_PROPERTY(QString notes MEMBER notes CONSTANT)
public:
    QString version;
    std::optional<QString> exeUrl;
    QString notes;

    QString exeUrlText() const { return exeUrl.value_or(QString()); }
    bool operator==(const UpdateInfo &) const = default;
};
Q_DECLARE_METATYPE(UpdateInfo)

// Reads the update manifest of the server, compares it with the version
// built into the app, and fetches and hands over the Windows installer.
// Both use clients of their own that never carry the back-office token.
class UpdateService : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kManifestPath = "/app/dorvexa-latest.json";
    static constexpr auto kInstallerName = "PelkarnKassa-Setup.exe";
    static constexpr std::chrono::milliseconds kCheckTimeout{8000};
    // Time the installer gets to come up before the app ends.
    static constexpr std::chrono::milliseconds kQuitDelay{600};
    static inline const QString kNoInstaller =
        QStringLiteral("Windows o'rnatuvchisi hali serverga qo'yilmagan.");
    static inline const QString kFailedPrefix = QStringLiteral("Yuklab bo'lmadi: ");
    // A download that receives nothing for this long ends.
    static constexpr std::chrono::milliseconds kStallTimeout{30000};

    explicit UpdateService(AppContext &ctx);

    // The version the app was built as; the account and settings pages show it.
    static QString builtInVersion();
    // Dot-separated whole numbers compared part by part; a missing or
    // non-numeric part counts as 0.
    static bool isNewer(const QString &offered, const QString &current = builtInVersion());

    // The offered update, or none when there is no newer version or the
    // check failed in any way.
    QCoro::Task<std::optional<UpdateInfo>> check();

    // Downloads the installer with progress (0..1, only when the size is
    // known), hands it over and ends the app; the error text otherwise.
    // `cancel` (kept alive by the caller) stops the download and deletes the
    // partial file; the result is then kFailedPrefix + kDownloadCancelled.
    QCoro::Task<std::optional<QString>> downloadAndInstall(UpdateInfo info,
                                                           std::function<void(double)> onProgress,
                                                           DownloadCancel *cancel = nullptr);

    std::chrono::milliseconds stallTimeout = kStallTimeout;

private:
    AppContext &m_ctx;
};
