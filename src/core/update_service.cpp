#include "core/update_service.h"

#include "core/api_client.h"
#include "core/app_config.h"
#include "core/app_context.h"
#include "core/installer_download.h"
#include "core/installer_launcher.h"

#include <QCoroTimer>
#include <QDir>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// A manifest value read as text: absent or null is none, another kind fails
// the whole check.
struct ManifestText
{
    bool ok = true;
    std::optional<QString> value;
};

ManifestText manifestText(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        return {false, std::nullopt};
    return {true, v.toString()};
}

QList<qint64> versionParts(const QString &version)
{
    QList<qint64> parts;
    for (const QString &part : version.split(u'.')) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        parts << (ok ? n : 0);
    }
    return parts;
}

std::optional<UpdateInfo> offeredUpdate(const QJsonObject &manifest)
{
    const ManifestText version = manifestText(manifest, QStringLiteral("version"));
    const ManifestText apkUrl = manifestText(manifest, QStringLiteral("apkUrl"));
    const ManifestText exeUrl = manifestText(manifest, QStringLiteral("exeUrl"));
    const ManifestText notes = manifestText(manifest, QStringLiteral("notes"));
    if (!version.ok || !apkUrl.ok || !exeUrl.ok || !notes.ok)
        return std::nullopt;
    if (!version.value || !apkUrl.value)
        return std::nullopt;
    const QString offered = version.value->trimmed();
    if (!UpdateService::isNewer(offered))
        return std::nullopt;
    UpdateInfo info;
    info.version = offered;
    if (exeUrl.value)
        info.exeUrl = exeUrl.value->trimmed();
    info.notes = notes.value.value_or(QString());
    return info;
}

} // namespace

UpdateService::UpdateService(AppContext &ctx)
    : m_ctx(ctx)
{
}

QString UpdateService::builtInVersion()
{
    return AppConfig::version();
}

bool UpdateService::isNewer(const QString &offered, const QString &current)
{
    const QList<qint64> a = versionParts(offered);
    const QList<qint64> b = versionParts(current);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qint64 x = i < a.size() ? a[i] : 0;
        const qint64 y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

QCoro::Task<std::optional<UpdateInfo>> UpdateService::check()
{
    // A client of its own: its own time-outs and no token.
    ApiClient client(m_ctx.options().baseUrl, nullptr, ApiClient::Timeouts{kCheckTimeout, kCheckTimeout});
    // A fresh address each time, so no cache answers for the server.
    const QueryItems query{{QStringLiteral("t"), QString::number(m_ctx.clock().now().toMSecsSinceEpoch())}};
    const QString path = QString::fromLatin1(kManifestPath);
    try {
        const ApiResponse r = co_await client.get(path, query);
        if (r.status < 200 || r.status > 299 || !r.json.isObject())
            co_return std::nullopt;
        co_return offeredUpdate(r.json.toObject());
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> UpdateService::downloadAndInstall(UpdateInfo info,
                                                                      std::function<void(double)> onProgress,
                                                                      DownloadCancel *cancel)
{
    const QString address = info.exeUrl.value_or(QString()).trimmed();
    if (address.isEmpty())
        co_return QString(kNoInstaller);
    // What is downloaded here is run, so it only comes over a verified channel.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        co_return kFailedPrefix + QStringLiteral("o'rnatuvchi manzili https:// bilan boshlanishi kerak");

    // A fresh folder only this user can read, so nothing else can swap the
    // file between the download and the start.
    const QString base = m_ctx.tempFolder();
    if (base.isEmpty())
        co_return kFailedPrefix + QStringLiteral("vaqtinchalik papka yo'q");
    QTemporaryDir folder(base + QStringLiteral("/dorvexa-update-XXXXXX"));
    if (!folder.isValid())
        co_return kFailedPrefix + folder.errorString();
    const QString target = folder.filePath(QString::fromLatin1(kInstallerName));

    QPointer<UpdateService> self(this);
    // Only reports with a known size are passed on. A local, not a temporary
    // inside co_await: GCC 12 destroys those twice.
    DownloadOptions options;
    options.stallTimeout = stallTimeout;
    options.cancel = cancel;
    options.onProgress = [onProgress](qint64 done, qint64 total) {
        if (onProgress && total > 0)
            onProgress(std::clamp(double(done) / double(total), 0.0, 1.0));
    };
    const std::optional<QString> failed = co_await downloadToFile(url, target, std::move(options));
    if (failed)
        co_return kFailedPrefix + *failed;
    if (!self)
        co_return kFailedPrefix + kDownloadCancelled;

    InstallerLauncher &launcher = m_ctx.get<InstallerLauncher>();
    if (const std::optional<QString> refused = launcher.launch(target))
        co_return kFailedPrefix + *refused;
    // The installer runs from this folder now; it is its to clean up.
    folder.setAutoRemove(false);
    co_await QCoro::sleepFor(kQuitDelay);
    if (self)
        m_ctx.get<InstallerLauncher>().quitApp();
    co_return std::nullopt;
}
