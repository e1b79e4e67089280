#pragma once

// Helpers shared by the endpoint-family tests: scripted replies named in
// table rows, and every result turned into JSON so rows can state it.

#include "backoffice/reply.h"
#include "replies.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <optional>

namespace rows {

using ::malformedBodies;
using ::replyOf;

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
inline QJsonValue toJson(const QJsonArray &v)
{
    return v;
}
inline QJsonValue toJson(bool v)
{
    return v;
}
inline QJsonValue toJson(qint64 v)
{
    return v;
}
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

// Runs one operation, named as in the rows ("op" or "op:variant"), with
// fixed arguments, and gives its result as JSON.
using Runner = QJsonValue (*)(TestContext &, const QString &op);

inline void addRequestColumns()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path"); // as sent, ids percent-encoded
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("body"); // "" for no body
}

// The one request an operation sends, against the row.
inline void checkRequest(Runner run)
{
    QFETCH(QString, op);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(QString, body);
    TestContext t;
    answerAll(t.server, FakeReply::json(QJsonObject{}));
    run(t, op);
    QCOMPARE(t.server.requests.size(), 1);
    const RecordedRequest r = t.server.last();
    QCOMPARE(QString::fromLatin1(r.method), method);
    QCOMPARE(sentPath(r), path);
    QCOMPARE(sentQuery(r), query);
    QCOMPARE(r.json, body.isEmpty() ? QJsonValue(QJsonValue::Undefined) : parse(body));
}

inline void addOutcomeColumns()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("expected");
}

// An operation's result for the row's reply.
inline void checkOutcome(Runner run)
{
    QFETCH(QString, op);
    QFETCH(QString, reply);
    QFETCH(QString, expected);
    TestContext t;
    answerAll(t.server, replyOf(reply));
    QCOMPARE(run(t, op), parse(expected));
}

// Every body of the corpus, under a success and a refusal status, through
// every operation: nothing crashes and every write ends in ok or an error text.
inline void checkMalformed(Runner run, const QStringList &ops)
{
    TestContext t;
    for (const QByteArray &body : malformedBodies()) {
        for (int status : {200, 201, 403}) {
            answerAll(t.server, FakeReply::text(status, body, "application/json"));
            for (const QString &op : ops) {
                const QJsonValue result = run(t, op);
                if (result.isObject() && result.toObject().contains(QStringLiteral("ok")))
                    QVERIFY(result[QStringLiteral("ok")].toBool() ||
                            result[QStringLiteral("error")].isString());
            }
        }
    }
}

} // namespace rows
