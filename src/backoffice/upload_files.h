#pragma once

#include "backoffice/ordered_json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

class ActionKey;
class QHttpMultiPart;

// The multipart boundary of a user action's upload, made from its key: every
// attempt under one key sends the same bytes, so a back office that honours
// keys replays its first answer instead of refusing a body it has not seen.
QByteArray multipartBoundary(const ActionKey &key);

// A form of text fields, in order, then the file at `filePath` as the part
// "file" under its own name and the MIME type of its extension. None when
// the file cannot be opened, so nothing is sent for a missing file.
std::unique_ptr<QHttpMultiPart> fileForm(const QList<QPair<QString, QString>> &fields,
                                         const QString &filePath);
// The same with the file sent as `mimeType`, as the caller declares it.
std::unique_ptr<QHttpMultiPart> fileForm(const QList<QPair<QString, QString>> &fields,
                                         const QString &filePath, const QString &mimeType);

// The MIME type of a file name's extension; "application/octet-stream" when unknown.
QString mimeTypeForName(const QString &fileName);

// The media type the assistant expects for an image file, by its name alone.
QString imageMediaType(const QString &path);

// {"data": Base64 of the file, "mediaType"}; none when the file cannot be read.
std::optional<OrderedJson> base64Image(const QString &path);
