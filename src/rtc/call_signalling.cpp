/*
 * Turns rows polled from the relay into call messages, and descriptions and candidates into
 * signals to post. An incoming row is first checked field by field, then matched by id against
 * those already handled, and last read as a message of the current call. A row is marked handled
 * before it is judged, so one that is refused does not come up again. The handled ids and "since"
 * live in the cursor, so successive polls of a call must go through the same CallSignalling.
 */
#include "rtc/call_signalling.h"

#include <QHash>
#include <QJsonDocument>

namespace {
// The text at `key`; none when it is missing, null or of another type, and
// `ok` false when it is there and neither text nor null.
std::optional<QString> optionalText(const QJsonObject &json, const char *key, bool *ok = nullptr)
{
    const QJsonValue v = json.value(QLatin1String(key));
    // `ok` is only ever turned to false, so one flag can gather the result of several calls; the
    // caller sets it to true first.
    if (ok && !v.isString() && !v.isNull() && !v.isUndefined())
        *ok = false;
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// The match is exact, case included: "offer" is known, "Offer" is not.
std::optional<CallMessage::Kind> kindOf(const QString &type)
{
    using K = CallMessage::Kind;
    static const QHash<QString, K> kinds{{QStringLiteral("offer"), K::Offer},   {QStringLiteral("answer"), K::Answer},
                                         {QStringLiteral("candidate"), K::Candidate},
                                         {QStringLiteral("hangup"), K::Hangup}, {QStringLiteral("join"), K::Join},
                                         {QStringLiteral("leave"), K::Leave}};
    const auto it = kinds.find(type);
    return it == kinds.end() ? std::nullopt : std::optional<K>(*it);
}

// "candidate" and "sdpMid" texts or null, "sdpMLineIndex" a whole number
// or null, each of them possibly left out.
bool candidateFields(const QJsonObject &payload)
{
    bool ok = true;
    optionalText(payload, "candidate", &ok);
    optionalText(payload, "sdpMid", &ok);
    const QJsonValue index = payload.value(QStringLiteral("sdpMLineIndex"));
    // A trip through int finds fractions: 1.0 comes back as 1 and passes, 1.5 comes back as 1 and
    // fails.
    const bool whole = index.isDouble() && index.toDouble() >= 0 && index.toDouble() == double(int(index.toDouble()));
    return ok && (whole || index.isNull() || index.isUndefined());
}

QString compact(const QJsonObject &json)
{
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}
} // namespace

std::optional<SignalRow> SignalRow::fromJson(const QJsonObject &json)
{
    const auto id = optionalText(json, "id");
    if (!id)
        return std::nullopt;
    SignalRow row;
    row.id = *id;
    // Read without the flag: a createdAt of the wrong type becomes none and does not make the row
    // malformed.
    row.createdAt = optionalText(json, "createdAt");
    const QJsonValue type = json.value(QStringLiteral("type"));
    row.type = type.toString();
    // Must stand before the reads below, which can only lower the flag; set after them, it would
    // wipe out what they found.
    row.wellFormed = type.isString();
    row.from = optionalText(json, "from", &row.wellFormed);
    row.payload = optionalText(json, "payload", &row.wellFormed);
    row.callId = optionalText(json, "callId", &row.wellFormed);
    return row;
}

// Ids are marked while the rows are walked, so a repeat within one read is dropped too: ids a, b,
// a give a, b.
QList<SignalRow> SignalCursor::take(const QList<QJsonObject> &rows)
{
    QList<SignalRow> out;
    for (const QJsonObject &json : rows) {
        const auto row = SignalRow::fromJson(json);
        if (!row || m_handled.contains(row->id))
            continue;
        m_handled.insert(row->id);
        // Only new rows move it; a read that brings nothing but handled rows leaves "since" where
        // it was.
        m_since = row->createdAt;
        out << *row;
    }
    return out;
}

std::optional<CallMessage> CallMessage::read(const SignalRow &row, const QString &callId)
{
    const auto kind = kindOf(row.type);
    // A row that names no call is accepted as this call's; only a different id refuses it.
    if (!row.wellFormed || !kind || (row.callId && *row.callId != callId))
        return std::nullopt;
    CallMessage m;
    m.id = row.id;
    m.kind = *kind;
    m.from = row.from;
    // Hangup, join and leave are complete without a payload, and a text that comes with them is
    // not parsed.
    if (*kind != Kind::Offer && *kind != Kind::Answer && *kind != Kind::Candidate)
        return m;
    if (!row.payload)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(row.payload->toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject payload = doc.object();
    if (*kind == Kind::Candidate) {
        // The strict check has to come first, because IceCandidate::fromJson reads a wrong type as
        // none: an "sdpMid" of 5 would otherwise pass as a candidate without one.
        if (!candidateFields(payload))
            return std::nullopt;
        m.candidate = IceCandidate::fromJson(payload);
        return m;
    }
    const auto description = SessionDescription::fromJson(payload);
    // An offer carries an offer, an answer an answer.
    if (!description || description->type != row.type)
        return std::nullopt;
    m.description = *description;
    return m;
}

// The signal's type is fixed here while the payload carries the description's own, and
// CallMessage::read refuses a row where the two differ, so `d` must be of type "offer".
OutgoingSignal OutgoingSignal::offer(const SessionDescription &d)
{
    return {QStringLiteral("offer"), compact(d.toJson())};
}

OutgoingSignal OutgoingSignal::answer(const SessionDescription &d)
{
    return {QStringLiteral("answer"), compact(d.toJson())};
}

OutgoingSignal OutgoingSignal::candidate(const IceCandidate &c)
{
    return {QStringLiteral("candidate"), compact(c.toJson())};
}

QList<CallMessage> CallSignalling::take(const QList<QJsonObject> &rows, const QString &callId)
{
    QList<CallMessage> out;
    // The cursor claims the whole batch before the first row is read into a message.
    for (const SignalRow &row : m_cursor.take(rows))
        if (auto m = CallMessage::read(row, callId))
            out << *m;
    return out;
}
