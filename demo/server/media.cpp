/*
 * Draws product pictures, keeps uploaded files in memory and splits multipart form bodies into
 * their parts. The drawing and the parser hold no state; store and upload share the file table,
 * where store makes up the name under which upload later finds the bytes. Nothing is removed from
 * the table, so the total size only grows towards its limit.
 */
#include "media.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

QByteArray MediaStore::productPng(const QString &seed)
{
    // The fixed hash seed avoids Qt's per-process one, so a product keeps its colour after a
    // restart. Different bits pick hue, saturation (120 to 199) and value (200 to 239): a hash of
    // 1000000 gives 280, 153 and 207.
    const size_t h = qHash(seed, 7);
    const QColor base = QColor::fromHsv(int(h % 360), 120 + int((h >> 9) % 80), 200 + int((h >> 17) % 40));
    QImage image(128, 128, QImage::Format_RGB32);
    image.fill(base);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(base.lighter(135));
    p.drawEllipse(QRectF(28, 28, 72, 72));
    p.setBrush(base.darker(125));
    p.drawRoundedRect(QRectF(48, 48, 32, 32), 6, 6);
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

std::optional<QString> MediaStore::store(const QByteArray &bytes, const QByteArray &contentType,
                                         const QString &fileName)
{
    if (bytes.size() > kMaxFile || m_total + bytes.size() > kMaxTotal)
        return std::nullopt;
    // Only the extension of the user's name survives: paths never come from input.
    static const QRegularExpression ext(QStringLiteral("\\.([A-Za-z0-9]{1,5})$"));
    const auto m = ext.match(fileName);
    // The counter makes each name unique: photo.JPG stored third becomes u3.jpg, and a name
    // without a fitting extension becomes just u3.
    const QString name = QStringLiteral("u%1%2")
                             .arg(++m_counter)
                             .arg(m.hasMatch() ? u'.' + m.captured(1).toLower() : QString());
    // Served back only as these types: nothing an upload names can turn into a page.
    static const QList<QByteArray> images{"image/png", "image/jpeg", "image/webp", "image/gif",
                                          "audio/mp4", "audio/mpeg", "audio/wav",  "video/mp4"};
    // The type must match exactly, so one with parameters after it is stored as
    // application/octet-stream.
    m_files.insert(
        name, {bytes, images.contains(contentType) ? contentType : QByteArray("application/octet-stream")});
    m_total += bytes.size();
    return QStringLiteral("/media/uploads/") + name;
}

std::optional<MediaStore::File> MediaStore::upload(const QString &name) const
{
    const auto it = m_files.constFind(name);
    if (it == m_files.constEnd())
        return std::nullopt;
    return *it;
}

namespace {
// Finds one parameter in a header value and strips its quotes. The match is on the start of a
// trimmed piece, so asking for name does not hit filename="a.png".
QByteArray headerParam(const QByteArray &header, const QByteArray &key)
{
    for (QByteArray param : header.split(';')) {
        param = param.trimmed();
        if (!param.startsWith(key + '='))
            continue;
        QByteArray value = param.mid(key.size() + 1);
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}
} // namespace

std::optional<QList<FormPart>> parseMultipart(const QByteArray &body, const QByteArray &contentTypeHeader)
{
    if (!contentTypeHeader.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    // Taken from the header as sent, not from the lower-cased copy above, because a boundary is
    // case-sensitive.
    const QByteArray boundary = headerParam(contentTypeHeader, "boundary");
    if (boundary.isEmpty() || boundary.size() > 200)
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    QList<FormPart> parts;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return std::nullopt;
    while (true) {
        pos += delimiter.size();
        // Two dashes after a delimiter mark the last one; whatever follows it is ignored.
        if (body.mid(pos, 2) == "--")
            return parts;
        if (body.mid(pos, 2) != "\r\n")
            return std::nullopt;
        pos += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the part's body.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (headersEnd < 0 || next < 0 || headersEnd > next)
            return std::nullopt;
        FormPart part;
        for (const QByteArray &line : body.mid(pos, headersEnd - pos).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                part.name = QString::fromUtf8(headerParam(value, "name"));
                part.fileName = QString::fromUtf8(headerParam(value, "filename"));
            } else if (key == "content-type") {
                part.contentType = value.toLower();
            }
        }
        part.body = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // Skips that line break and lands on the dashes, where the loop expects to start.
        pos = next + 2;
    }
}
