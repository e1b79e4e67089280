#include "core/installer_download.h"

#include "core/api_client.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace {
struct ReplyDeleter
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
} // namespace

QCoro::Task<std::optional<QString>> downloadToFile(QUrl url, QString path,
                                                   std::function<void(qint64, qint64)> onProgress)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return file.errorString();

    QNetworkAccessManager nam;
    QNetworkRequest request(url);
    request.setSslConfiguration(ApiClient::secureAdapter());
    // Never follow a redirect from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(nam.get(request));

    bool writeFailed = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(),
                     [&file, &writeFailed, r = reply.get()] {
                         const QByteArray chunk = r->readAll();
                         if (!writeFailed && file.write(chunk) != chunk.size()) {
                             writeFailed = true;
                             r->abort();
                         }
                     });
    if (onProgress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), onProgress);
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);

    if (writeFailed)
        co_return file.errorString();
    file.write(reply->readAll());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError)
        co_return reply->errorString();
    if (status < 200 || status > 299)
        co_return QStringLiteral("HTTP %1").arg(status);
    if (!file.flush())
        co_return file.errorString();
    file.close();
    co_return std::nullopt;
}
