/*
 * Turns the conversation into JSON text and back, and reads and replaces the file that holds it.
 * Decoding is all or nothing: one element of the wrong shape rejects the whole text, while a photo
 * path without a file loses only the path. read() and write() add just the file handling around
 * decode() and encode().
 */
#include "features/assistant/assistant_msg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// A JSON string literal, escaped as the standard encoder does.
QByteArray jsonString(const QString &text)
{
    // Qt serialises whole documents, so the text is wrapped in a one-element array and the
    // brackets are cut off: ["a"] becomes "a".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// A text member: absent (or null, where allowed) gives `fallback`.
std::optional<QString> textMember(const QJsonObject &o, const QString &key, const QString &fallback)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    // A value of another type, such as the number 5, gives none, on which decode() rejects
    // everything.
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

} // namespace

namespace AssistantHistory {

QByteArray encode(const QList<AssistantMsg> &messages)
{
    // With 250 messages this is 50, so 50 to 249 are written; with 200 or fewer it stays at 0.
    const qsizetype from = std::max<qsizetype>(0, messages.size() - kKept);
    QByteArray out("[");
    for (qsizetype i = from; i < messages.size(); ++i) {
        const AssistantMsg &m = messages.at(i);
        if (i > from)
            out += ',';
        // Joined by hand to fix the key order, as QJsonObject would sort the keys.
        out += "{\"role\":" + jsonString(m.role) + ",\"text\":" + jsonString(m.text);
        if (!m.imagePath.isEmpty())
            out += ",\"imagePath\":" + jsonString(m.imagePath);
        out += '}';
    }
    out += ']';
    return out;
}

std::optional<QList<AssistantMsg>> decode(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    const QJsonArray array = doc.array();
    QList<AssistantMsg> messages;
    messages.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            return std::nullopt;
        const QJsonObject o = element.toObject();
        const auto role = textMember(o, QStringLiteral("role"), AssistantMsg::kAssistant);
        const auto text = textMember(o, QStringLiteral("text"), QString());
        const auto path = textMember(o, QStringLiteral("imagePath"), QString());
        // Tests whether the values are present, not whether they are empty: an empty text passes.
        if (!role || !text || !path)
            return std::nullopt;
        AssistantMsg m;
        m.role = *role;
        m.text = *text;
        if (!path->isEmpty() && QFileInfo(*path).isFile())
            m.imagePath = *path;
        messages.append(m);
    }
    return messages;
}

std::optional<QList<AssistantMsg>> read(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll());
}

bool write(const QString &path, const QList<AssistantMsg> &messages)
{
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place in commit(), so a failed write
    // leaves the old conversation whole and makes commit() return false.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(encode(messages));
    return file.commit();
}

} // namespace AssistantHistory
