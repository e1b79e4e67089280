/*
 * Turns a status and raw bytes into an Input holding two readings of one body: the app's Reply,
 * and the JSON object the reference finds for itself. The accessors use only the second, so they
 * can be held against what the app made of the first.
 */
#include "reference/steps.h"

#include "core/api_client.h"

#include <QJsonDocument>

namespace ref {

Input inputOf(int status, bool failed, QByteArray raw)
{
    Input in;
    in.status = status;
    in.failed = failed;
    in.raw = std::move(raw);
    if (failed) {
        in.reply = Reply::of(ApiError(ApiError::Kind::Receive, 0, QStringLiteral("fuzz"), false));
        // Overrides the caller's status, so data200() has nothing even if 200 was passed in.
        in.status = 0;
        return in;
    }
    ApiResponse response;
    response.status = status;
    // Taken from in.raw because the parameter was moved from above.
    response.raw = in.raw;
    response.json = decodeBody(in.raw);
    in.reply = Reply::of(response);
    // An object is a text in braces between blanks, a byte-order mark
    // opening it aside; the parser is the only thing shared with the app.
    const QByteArray body =
        (in.raw.startsWith("\xEF\xBB\xBF") ? in.raw.sliced(3) : in.raw).trimmed();
    if (body.startsWith('{')) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError && doc.isObject())
            in.object = doc.object();
    }
    return in;
}

std::optional<QJsonValue> Input::data() const
{
    if (failed || !object)
        return std::nullopt;
    const QJsonValue d = object->value(QStringLiteral("data"));
    if (absent(d))
        return std::nullopt;
    return d;
}

std::optional<QJsonValue> Input::data200() const
{
    return status == 200 ? data() : std::nullopt;
}

QJsonValue Input::top(const char *key) const
{
    return object ? object->value(QLatin1String(key)) : QJsonValue(QJsonValue::Undefined);
}

} // namespace ref
