#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/reply.h"

#include <QCoroTask>
#include <QStringList>
#include <functional>
#include <optional>

// What the server made of an uploaded spreadsheet.
struct ImportResult
{
    std::optional<QString> error;
    qint64 created = 0;
    qint64 skipped = 0;
    QStringList errors;
};

// Spreadsheet export and import: the server builds and parses the files, the
// client only moves their bytes over the raw transport.
class TransferEndpoints : public EndpointFamily<TransferEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    using Progress = std::function<void(qint64 done, qint64 total)>;

    static inline const QString kImportNetwork =
        QStringLiteral("Import qilinmadi — fayl noto'g'ri yoki tarmoq xatosi");

    // GET "/api/" + path; the bytes go to `fileName` in the temporary folder,
    // replacing a file of that name. values["path"] is the file's full path.
    QCoro::Task<WriteResult> downloadExport(QString path, QString fileName, Progress onProgress = {});
    // POST "/api/" + path with the file's bytes as an octet stream.
    QCoro::Task<ImportResult> uploadImport(QString path, QString filePath, Progress onProgress = {},
                                           ActionKey key = {});
};

namespace replies {
// What the server said of an uploaded spreadsheet; a failure without an
// answer is `network`.
ImportResult importResult(const Reply &reply, const QString &network);
} // namespace replies
