#pragma once

// Helpers shared by the endpoint-family tests: scripted replies named in
// table rows, and every result turned into JSON so rows can state it.

#include "features/pos/reply.h"
#include "test_context.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <optional>

namespace rows {

// "<status> <body>" (the body may be empty) or "drop" for a transport fault.
inline FakeReply replyOf(const QString &spec)
{
    if (spec == QLatin1String("drop"))
        return FakeReply::drop();
    const int space = spec.indexOf(u' ');
    const int status = spec.left(space).toInt();
    const QByteArray body = space < 0 ? QByteArray() : spec.mid(space + 1).toUtf8();
    return body.isEmpty() ? FakeReply::empty(status) : FakeReply::text(status, body, "application/json");
}

// Every request to "/api/..." answered with `reply`.
inline void answerAll(FakeBackOffice &server, const FakeReply &reply)
{
    server.clearRoutes();
    for (const QByteArray method : {"GET", "POST", "PUT", "PATCH", "DELETE"})
        server.onPrefix(method, QStringLiteral("/api/"), [reply](const RecordedRequest &) { return reply; });
}

// "null", a JSON text, or a bare word taken as a string.
inline QJsonValue parse(const QString &text)
{
    if (text == QLatin1String("null"))
        return QJsonValue(QJsonValue::Null);
    const QJsonDocument doc = QJsonDocument::fromJson(("[" + text + "]").toUtf8());
    if (doc.isArray() && doc.array().size() == 1)
        return doc.array().first();
    return QJsonValue(text);
}

inline QJsonValue toJson(const WriteResult &r)
{
    QJsonObject o{{QStringLiteral("ok"), r.ok},
                  {QStringLiteral("error"), r.error ? QJsonValue(*r.error) : QJsonValue(QJsonValue::Null)}};
    for (auto it = r.values.begin(); it != r.values.end(); ++it)
        o.insert(it.key(), QJsonValue::fromVariant(it.value()));
    return o;
}
inline QJsonValue toJson(const QJsonArray &v) { return v; }
inline QJsonValue toJson(bool v) { return v; }
inline QJsonValue toJson(qint64 v) { return v; }
inline QJsonValue toJson(const std::optional<QJsonObject> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue toJson(const std::optional<QString> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// The written result shapes, for rows.
inline QString ok(const QString &values = {})
{
    return QStringLiteral(R"({"ok":true,"error":null%1})").arg(values.isEmpty() ? QString() : "," + values);
}
inline QString err(const QString &text, const QString &values = {})
{
    return QStringLiteral(R"({"ok":false,"error":"%1"%2})")
        .arg(text, values.isEmpty() ? QString() : "," + values);
}

// One row per standard reply of an operation: its success reply, a refusal
// with an "error" text, one without, a body that is not JSON with the
// success status, and a transport fault.
inline void addOutcomes(const QString &op, const QString &success, const QString &onSuccess,
                        const QString &onError, const QString &onBare, const QString &onText,
                        const QString &onDrop)
{
    const QString status = success.section(u' ', 0, 0);
    const auto row = [&](const char *name, const QString &reply, const QString &expected) {
        QTest::newRow(qPrintable(op + ": " + name)) << op << reply << expected;
    };
    row("success", success, onSuccess);
    row("refusal with error", QStringLiteral(R"(400 {"error":"E"})"), onError);
    row("refusal without error", QStringLiteral("400 {}"), onBare);
    row("text body", status + QStringLiteral(" <html>oops</html>"), onText);
    row("transport fault", QStringLiteral("drop"), onDrop);
}

// The raw path as sent (ids percent-encoded) and the decoded query as "k=v&k=v".
inline QString sentPath(const RecordedRequest &r)
{
    return QString::fromUtf8(r.rawPathAndQuery.split('?').first());
}
inline QString sentQuery(const RecordedRequest &r)
{
    QStringList parts;
    for (const auto &[k, v] : r.query)
        parts << k + u'=' + v;
    return parts.join(u'&');
}

// Every file of the malformed-reply corpus as a reply body.
inline QList<QByteArray> malformedBodies()
{
    QList<QByteArray> out;
    QDirIterator it(QStringLiteral(DORVEXA_TEST_DATA "/malformed"), QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            out << f.readAll();
    }
    return out;
}

} // namespace rows
