#pragma once

#include "rtc/rtc_types.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The signalling of a call as both call pages speak it: the relay's rows
// read once into typed messages, and the signals that go out.

// One relayed signal row as the server gives it.
struct SignalRow
{
    QString id;
    std::optional<QString> createdAt;
    QString type;
    std::optional<QString> from;
    std::optional<QString> payload; // a JSON document as text
    std::optional<QString> callId;  // where the server says it
    // Every field it has is of its type ("from", "payload" text or null...).
    bool wellFormed = true;

    // None for a row without a text id (it is skipped).
    static std::optional<SignalRow> fromJson(const QJsonObject &json);
};

// Where a call's signal poll stands: the rows already handled and the
// "since" of the next read. Rows are claimed before anything is awaited, so
// overlapping polls handle each row once and in order.
class SignalCursor
{
public:
    std::optional<QString> since() const { return m_since; }
    // The rows of a read not handled before, now marked handled; "since"
    // follows the last row's createdAt, also when that is null.
    QList<SignalRow> take(const QList<QJsonObject> &rows);

private:
    std::optional<QString> m_since;
    QSet<QString> m_handled;
};

// A signal of the call, read into what it means.
struct CallMessage
{
    enum class Kind { Offer, Answer, Candidate, Hangup, Join, Leave };

    QString id;
    Kind kind = Kind::Hangup;
    std::optional<QString> from;
    SessionDescription description; // an offer's or answer's
    IceCandidate candidate;

    // None for a row nothing acts on: a field of the wrong type, another
    // call's id, an unknown type, or an offer, answer or candidate without
    // a payload that reads as one.
    static std::optional<CallMessage> read(const SignalRow &row, const QString &callId);
};

// A signal to post: its type and payload (a JSON document as text).
struct OutgoingSignal
{
    QString type;
    std::optional<QString> payload;

    static OutgoingSignal offer(const SessionDescription &d);
    static OutgoingSignal answer(const SessionDescription &d);
    static OutgoingSignal candidate(const IceCandidate &c);
    static OutgoingSignal hangup() { return {QStringLiteral("hangup"), std::nullopt}; }
    static OutgoingSignal join() { return {QStringLiteral("join"), std::nullopt}; }
    static OutgoingSignal leave() { return {QStringLiteral("leave"), std::nullopt}; }
    bool operator==(const OutgoingSignal &) const = default;
};

// One call's incoming signals: each row claimed once through the cursor,
// then read; a malformed row is claimed and dropped, never acted on.
class CallSignalling
{
public:
    std::optional<QString> since() const { return m_cursor.since(); }
    QList<CallMessage> take(const QList<QJsonObject> &rows, const QString &callId);

private:
    SignalCursor m_cursor;
};
