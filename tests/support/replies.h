#pragma once

// Scripted replies written as text, and the committed corpus of malformed
// replies, shared by every test that feeds the client or a parser.

#include "fake_back_office.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// "<status> <body>" (the body may be empty) or "drop" for a connection closed
// without an answer; `delayMs` holds the answer back.
inline FakeReply replyOf(const QString &spec, int delayMs = 0)
{
    FakeReply r;
    if (spec == QLatin1String("drop")) {
        r = FakeReply::drop();
    } else {
        const int space = spec.indexOf(u' ');
        const int status = spec.left(space).toInt();
        const QByteArray body = space < 0 ? QByteArray() : spec.mid(space + 1).toUtf8();
        r = body.isEmpty() ? FakeReply::empty(status) : FakeReply::text(status, body, "application/json");
    }
    r.delayMs = delayMs;
    return r;
}

struct MalformedReply
{
    QString name; // the corpus file, for failure messages
    QByteArray body;
};

// Every file of the malformed-reply corpus (truncated JSON, wrong types, huge
// numbers, deep nesting), in name order.
inline QList<MalformedReply> malformedCorpus()
{
    QList<MalformedReply> out;
    const QDir dir(QStringLiteral(DORVEXA_TEST_DATA "/malformed"));
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out.append({name, f.readAll()});
    }
    return out;
}

inline QList<QByteArray> malformedBodies()
{
    QList<QByteArray> out;
    for (const MalformedReply &r : malformedCorpus())
        out << r.body;
    return out;
}
