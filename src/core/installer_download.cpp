/*
 * Streams a URL into a file within one coroutine: signal handlers write each chunk as it arrives
 * while the coroutine waits for the reply to finish. The stall timer, a failed write and a cancel
 * end the download the same way, by setting a flag and aborting the reply; the code after the wait
 * turns the flags into the answer. Local objects clean up on every way out, so the order they are
 * declared in matters.
 */
#include "core/installer_download.h"

#include "core/api_client.h"
#include "core/private_files.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <memory>

namespace {
struct DetachingReplyDeleter
{
    void operator()(QNetworkReply *r) const
    {
        if (!r)
            return;
        // The handlers point into the awaiting frame, which is going away.
        r->disconnect();
        r->deleteLater();
    }
};

QNetworkRequest installerRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(ApiClient::secureAdapter());
    // Never follow a redirect from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

// What the finished reply says, its last bytes written: none when the
// installer is whole on disk.
std::optional<QString> finishDownload(QFile &file, QNetworkReply &reply)
{
    file.write(reply.readAll());
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Comes before the status check: a refused connection has no status, toInt() gives 0, and the
    // user would read "HTTP 0" instead of the real cause.
    if (reply.error() != QNetworkReply::NoError)
        return ApiError::textOf(reply.error());
    if (status < 200 || status > 299)
        return QStringLiteral("HTTP %1").arg(status);
    // QFile buffers writes, so a full disk may show only here.
    if (!file.flush())
        return file.errorString();
    file.close();
    return std::nullopt;
}
} // namespace

QCoro::Task<std::optional<QString>> downloadToFile(QUrl url, QString path, DownloadOptions options)
{
    // Checked before the open, whose Truncate would empty a file already at `path`.
    if (options.cancel && options.cancel->cancelled())
        co_return kDownloadCancelled;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return file.errorString();
    privatefiles::restrict(file);
    // Whatever ends the download short, no partial installer stays behind.
    struct RemoveUnlessKept
    {
        QFile &file;
        bool keep = false;
        ~RemoveUnlessKept()
        {
            if (!keep)
                file.remove();
        }
    } partial{file};

    // Declared before the reply and so destroyed after it: the manager is the reply's parent and
    // would delete it before the deleter ran.
    QNetworkAccessManager nam;
    std::unique_ptr<QNetworkReply, DetachingReplyDeleter> reply(nam.get(installerRequest(url)));

    // Qt's transfer time-out only covers the wait for the first bytes; this
    // one runs again with every chunk.
    bool stalled = false;
    QTimer stall;
    stall.setSingleShot(true);
    stall.setInterval(options.stallTimeout);
    QObject::connect(&stall, &QTimer::timeout, reply.get(), [&stalled, r = reply.get()] {
        // Set before abort(), which can emit finished at once and resume the coroutine that reads
        // the flag.
        stalled = true;
        r->abort();
    });
    stall.start();
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &stall, qOverload<>(&QTimer::start));

    bool writeFailed = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(),
                     [&file, &writeFailed, &stall, r = reply.get()] {
                         stall.start();
                         const QByteArray chunk = r->readAll();
                         if (!writeFailed && file.write(chunk) != chunk.size()) {
                             writeFailed = true;
                             r->abort();
                         }
                     });
    if (options.onProgress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), options.onProgress);
    if (options.cancel)
        options.cancel->setAbort([r = reply.get()] { r->abort(); });
    struct Unhook
    {
        DownloadCancel *cancel;
        ~Unhook()
        {
            if (cancel)
                cancel->setAbort({});
        }
    } unhook{options.cancel};
    // A reply that has already finished does not emit the signal again, and the wait would never
    // end.
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    stall.stop();

    // These three come first because each aborted the reply, which finishDownload() would describe
    // only as a cancelled operation.
    if (options.cancel && options.cancel->cancelled())
        co_return kDownloadCancelled;
    if (stalled)
        co_return kDownloadStalled;
    if (writeFailed)
        co_return file.errorString();
    const std::optional<QString> failed = finishDownload(file, *reply);
    partial.keep = !failed;
    co_return failed;
}
