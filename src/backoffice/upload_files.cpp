/*
 * Prepares local files for sending, either as a multipart form that streams from disk or as a JSON
 * object holding the whole file in Base64. The shorter fileForm picks the MIME type from the file
 * name and passes on to the longer one. Neither sets a boundary on the form; multipartBoundary
 * only makes the text for it.
 */
#include "backoffice/upload_files.h"

#include "backoffice/action_key.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>

namespace {
QHttpPart textPart(const QString &name, const QString &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value.toUtf8());
    return part;
}

// A quote would end the file name early.
QString quotedSafe(QString name)
{
    // A line break would end the header line, so CR and LF become spaces; a"b.png becomes
    // a%22b.png.
    return name.replace(u'"', QStringLiteral("%22")).replace(u'\r', u' ').replace(u'\n', u' ');
}
} // namespace

QByteArray multipartBoundary(const ActionKey &key)
{
    // A boundary must not occur in the parts; 192 bits of a hash are as
    // unlikely to as Qt's random ones, and stay within the 70 characters allowed.
    const QByteArray digest =
        QCryptographicHash::hash("dorvexa-multipart:" + key.value(), QCryptographicHash::Sha256);
    // 24 bytes give 48 hex digits, which with the 8-character prefix make a boundary of 56.
    return "dorvexa-" + digest.left(24).toHex();
}

std::unique_ptr<QHttpMultiPart> fileForm(const QList<QPair<QString, QString>> &fields,
                                         const QString &filePath)
{
    return fileForm(fields, filePath, mimeTypeForName(QFileInfo(filePath).fileName()));
}

std::unique_ptr<QHttpMultiPart> fileForm(const QList<QPair<QString, QString>> &fields,
                                         const QString &filePath, const QString &mimeType)
{
    const QFileInfo info(filePath);
    if (!info.isFile())
        return nullptr;
    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    auto *file = new QFile(filePath, form.get()); // the form owns it and streams it
    // Returning here destroys the form, and the QFile goes with it as its child.
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    for (const auto &[name, value] : fields)
        form->append(textPart(name, value));
    QHttpPart filePart;
    filePart.setHeader(
        QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(quotedSafe(info.fileName())));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, mimeType);
    // The part keeps only the pointer and the bytes are read while the request is sent, so the
    // form must live, with the file open, until the upload ends.
    filePart.setBodyDevice(file);
    form->append(filePart);
    return form;
}

QString mimeTypeForName(const QString &fileName)
{
    // MatchExtension goes by the name alone, so the file's content is not looked at.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QStringLiteral("application/octet-stream");
    return type.name();
}

QString imageMediaType(const QString &path)
{
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".png")))
        return QStringLiteral("image/png");
    if (lower.endsWith(QLatin1String(".webp")))
        return QStringLiteral("image/webp");
    if (lower.endsWith(QLatin1String(".gif")))
        return QStringLiteral("image/gif");
    // Other extensions, and names without one, are declared as JPEG.
    return QStringLiteral("image/jpeg");
}

std::optional<OrderedJson> base64Image(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even when a read fails midway, so only error() tells a cut
    // file from a whole one.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    OrderedJson image = OrderedJson::object();
    // Base64 turns 3 bytes into 4 characters, so a 3 MB image becomes about 4 MB of text.
    image.add(QStringLiteral("data"), QString::fromLatin1(bytes.toBase64()))
        .add(QStringLiteral("mediaType"), imageMediaType(path));
    return image;
}
