#include "backoffice/transfer_endpoints.h"

#include "core/app_context.h"
#include "core/private_files.h"

#include <QDir>
#include <QFile>
#include <memory>

ImportResult replies::importResult(const Reply &reply, const QString &network)
{
    ImportResult result;
    if (reply.failed) {
        result.error = reply.failureText(network);
        return result;
    }
    const QJsonObject body = reply.object();
    if (reply.status != 200 || !reply.isObject()) {
        result.error = json::textOpt(body, QStringLiteral("error")).value_or(QStringLiteral("Import xatosi"));
        return result;
    }
    result.created = json::integer(body, QStringLiteral("created"));
    result.skipped = json::integer(body, QStringLiteral("skipped"));
    const QJsonValue errors = body.value(QStringLiteral("errors"));
    if (errors.isArray()) {
        for (const QJsonValue &e : errors.toArray())
            result.errors.append(json::display(e));
    }
    return result;
}

QCoro::Task<WriteResult> TransferEndpoints::downloadExport(QString path, QString fileName,
                                                           Progress onProgress)
{
    // Read before the request: the repository may be rebuilt while it runs.
    // The app's own folder: the file may hold purchase prices.
    const QString folder = frame().context().tempFolder();
    RequestOptions options;
    options.onReceiveProgress = std::move(onProgress);
    const Reply r = co_await frame().download("/api/" + path, {}, std::move(options));
    if (r.failed)
        co_return WriteResult::failure(r.failureText(WriteRule::kNetwork));
    if (r.status != 200 || r.raw.isEmpty())
        co_return WriteResult::failure(QStringLiteral("Yuklab olinmadi (%1)").arg(r.status));

    // A file that cannot be written is not a network fault: say what happened.
    if (folder.isEmpty())
        co_return WriteResult::failure(QStringLiteral("Fayl saqlanmadi: vaqtinchalik papka yo'q"));
    const QString filePath = QDir(folder).absoluteFilePath(fileName);
    // The whole file or nothing, so a failed export never leaves a torn
    // file under the name the user opens.
    if (const auto reason = privatefiles::save(filePath, r.raw))
        co_return WriteResult::failure(QStringLiteral("Fayl saqlanmadi: ") + *reason);
    WriteResult result = WriteResult::success();
    result.values.insert(QStringLiteral("path"), filePath);
    co_return result;
}

QCoro::Task<ImportResult> TransferEndpoints::uploadImport(QString path, QString filePath, Progress onProgress,
                                                          ActionKey key)
{
    ImportResult result;
    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        result.error = kImportNetwork;
        co_return result;
    }
    RequestOptions options;
    options.onSendProgress = std::move(onProgress);
    const qint64 size = file->size();
    const Reply r = co_await frame().uploadStream("/api/" + path, file.get(), size, key, std::move(options));
    co_return replies::importResult(r, kImportNetwork);
}
