#pragma once

// The endpoint tests of the families that name their operations in one
// table: rows generated from an operation's texts, requests and results
// compared as JSON text, multipart forms read back part by part.

#include "backoffice/endpoint_family.h"
#include "backoffice/records/customer.h"
#include "endpoint_rows.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// The run's folder of files that uploads read, and one file in it.
inline QTemporaryDir &files()
{
    static QTemporaryDir dir;
    return dir;
}
inline QString file(const QString &name)
{
    return files().filePath(name);
}

inline QString jsonText(const QJsonValue &v)
{
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// Re-serialises a JSON text written by hand, so key order and spacing don't matter.
inline QString normalised(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QByteArray wrapped = "[" + text.toUtf8() + "]";
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &err);
    if (err.error != QJsonParseError::NoError)
        qFatal("bad expectation: %s", qPrintable(text));
    return jsonText(doc.array().at(0));
}

// {"ok", "error", ...values}; a Customer value as its JSON.
inline QJsonValue summary(const WriteResult &r)
{
    QJsonObject o = rows::toJson(r).toObject();
    for (auto it = r.values.begin(); it != r.values.end(); ++it)
        if (it.value().metaType() == QMetaType::fromType<Customer>())
            o.insert(it.key(), it.value().value<Customer>().toJson());
    return o;
}

inline QJsonValue optional(const std::optional<QJsonObject> &o)
{
    return o ? QJsonValue(*o) : QJsonValue(QJsonValue::Null);
}

inline QJsonValue customers(const std::optional<QList<Customer>> &list)
{
    if (!list)
        return QJsonValue(QJsonValue::Null);
    QJsonArray out;
    for (const auto &c : *list)
        out.append(c.toJson());
    return out;
}

// A multipart form as [{"name", "body"} | {"name", "filename", "type", "size"}].
inline QJsonArray formParts(const RecordedRequest &r)
{
    const QByteArray type = r.header("Content-Type");
    const int at = type.indexOf("boundary=");
    if (at < 0)
        return {};
    QByteArray boundary = "--" + type.mid(at + 9);
    if (boundary.startsWith("--\"") && boundary.endsWith('"'))
        boundary = "--" + boundary.mid(3, boundary.size() - 4);
    QJsonArray out;
    const QByteArray &body = r.body;
    qsizetype pos = body.indexOf(boundary);
    while (pos >= 0) {
        const qsizetype start = pos + boundary.size();
        if (body.mid(start, 2) == "--")
            break;
        const qsizetype next = body.indexOf(boundary, start);
        if (next < 0)
            break;
        const QByteArray part = body.mid(start + 2, next - start - 4); // drop CRLFs around the part
        const qsizetype split = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(split);
        const QByteArray content = part.mid(split + 4);
        QJsonObject o;
        for (const QByteArray &line : head.split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-disposition:")) {
                const auto field = [&](const QByteArray &key) {
                    const qsizetype i = l.indexOf(key + "=\"");
                    if (i < 0)
                        return QString();
                    const qsizetype from = i + key.size() + 2;
                    return QString::fromUtf8(l.mid(from, l.indexOf('"', from) - from));
                };
                o.insert("name", field("name"));
                if (l.contains("filename="))
                    o.insert("filename", field("filename"));
            } else if (l.toLower().startsWith("content-type:")) {
                o.insert("type", QString::fromUtf8(l.mid(13).trimmed()));
            }
        }
        if (o.contains("filename"))
            o.insert("size", content.size());
        else
            o.insert("body", QString::fromUtf8(content));
        out.append(o);
        pos = next;
    }
    return out;
}

// The body as JSON: the parsed JSON, a multipart form's parts, or "" for none.
inline QString bodyText(const RecordedRequest &r)
{
    if (r.header("Content-Type").startsWith("multipart/"))
        return jsonText(formParts(r));
    if (r.body.isEmpty())
        return QString();
    return jsonText(r.json);
}

// One repository operation under test: where it goes and what it returns, as JSON.
struct Op
{
    QByteArray method;
    QString path;
    std::function<QCoro::Task<QJsonValue>(AppContext &)> run;
};

// Rows of a write whose standard outcomes follow from its texts: a refusal
// with "error", a refusal with an empty object, a text body and a dropped
// connection. `bare` is what an empty object gives ("<none>": no text).
struct WriteTexts
{
    WriteTexts(QString fallback, QString network = WriteRule::kNetwork, QString bare = {},
               QString textBody = {})
        : fallback(std::move(fallback))
        , network(std::move(network))
        , bare(std::move(bare))
        , textBody(std::move(textBody))
    {
    }
    QString fallback;
    QString network;
    QString bare;     // default: the fallback
    QString textBody; // default: the fallback
};

inline QString failed(const QString &text)
{
    if (text == QLatin1String("<none>"))
        return R"({"ok":false,"error":null})";
    return jsonText(QJsonObject{{"ok", false}, {"error", text}});
}

// Adds the rows to a table with the columns call, reply, expected.
inline void addWriteRows(const QString &call, const QString &successReply, const QString &successResult,
                         const WriteTexts &t)
{
    const QString name = call + u' ';
    QTest::newRow(qPrintable(name + "success")) << call << successReply << successResult;
    QTest::newRow(qPrintable(name + "refusal with error"))
        << call << R"(400 {"error":"Rad etildi"})" << failed("Rad etildi");
    QTest::newRow(qPrintable(name + "refusal without error"))
        << call << "400 {}" << failed(t.bare.isEmpty() ? t.fallback : t.bare);
    QTest::newRow(qPrintable(name + "text body"))
        << call << "400 oops" << failed(t.textBody.isEmpty() ? t.fallback : t.textBody);
    QTest::newRow(qPrintable(name + "transport")) << call << "drop" << failed(t.network);
}

// Rows of a read: its success, and the empty value for a refusal with and
// without "error", a body that is not an object and a dropped connection.
inline void addReadRows(const QString &call, const QString &successReply, const QString &successResult,
                        const QString &empty)
{
    const QString name = call + u' ';
    QTest::newRow(qPrintable(name + "success")) << call << successReply << successResult;
    QTest::newRow(qPrintable(name + "refusal with error"))
        << call << R"(400 {"error":"Rad etildi"})" << empty;
    QTest::newRow(qPrintable(name + "refusal without error")) << call << "404 {}" << empty;
    QTest::newRow(qPrintable(name + "text body")) << call << "200 oops" << empty;
    QTest::newRow(qPrintable(name + "transport")) << call << "drop" << empty;
}

// Runs `op` against a server that answers its route with `reply`.
inline QJsonValue runOp(const Op &op, const FakeReply &reply, TestContext &t)
{
    t.server.on(op.method, op.path, reply);
    return await(op.run(t.ctx()));
}

// The request `op` sends: its method, its path as sent ("" when it must send
// nothing), its decoded query and its body.
inline void checkRequest(const Op &op, const QString &rawPath, const QString &query, const QString &body)
{
    TestContext t;
    runOp(op, FakeReply::json(200, QJsonObject{{"data", QJsonObject{}}}), t);
    if (rawPath.isEmpty()) {
        QCOMPARE(t.server.requests.size(), 0);
        return;
    }
    QCOMPARE(t.server.requests.size(), 1);
    const RecordedRequest r = t.server.last();
    QCOMPARE(r.method, op.method);
    QCOMPARE(rows::sentPath(r), rawPath);
    QCOMPARE(rows::sentQuery(r), query);
    QCOMPARE(bodyText(r), normalised(body));
}

inline void checkResult(const Op &op, const QString &reply, const QString &expected)
{
    TestContext t;
    QCOMPARE(jsonText(runOp(op, rows::replyOf(reply), t)), normalised(expected));
}

// Every operation against every malformed body, under each status: none may crash.
inline void runCorpus(const QHash<QString, Op> &ops, const QList<int> &statuses)
{
    TestContext t;
    for (const QByteArray &body : rows::malformedBodies()) {
        for (int status : statuses)
            for (const Op &op : ops)
                runOp(op, FakeReply::text(status, body, "application/json"), t);
    }
}

// Table columns and row checks of the tests built on an operation table.
inline void addCallRequestColumns()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("rawPath"); // as sent; "" when nothing may be sent
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("body");
}

inline void checkRequestRow(const QHash<QString, Op> &ops)
{
    QFETCH(QString, call);
    QFETCH(QString, rawPath);
    QFETCH(QString, query);
    QFETCH(QString, body);
    QVERIFY2(ops.contains(call), qPrintable(call));
    checkRequest(ops.value(call), rawPath, query, body);
}

inline void addCallResultColumns()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("expected");
}

inline void checkResultRow(const QHash<QString, Op> &ops)
{
    QFETCH(QString, call);
    QFETCH(QString, reply);
    QFETCH(QString, expected);
    QVERIFY2(ops.contains(call), qPrintable(call));
    checkResult(ops.value(call), reply, expected);
}
