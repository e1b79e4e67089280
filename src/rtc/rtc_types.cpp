/*
 * Converts media requests, session descriptions and ICE candidates to JSON, and the last two back.
 * Reading is strict for a description, which is refused whole over one bad field, and lenient for
 * a candidate, which keeps its good fields and drops the others.
 */
#include "rtc/rtc_types.h"

QJsonObject MediaRequest::toJson() const
{
    QJsonValue videoValue(false);
    if (video)
        videoValue = QJsonObject{{QStringLiteral("facingMode"), facingMode}};
    return {{QStringLiteral("audio"), audio}, {QStringLiteral("video"), videoValue}};
}

QJsonObject SessionDescription::toJson() const
{
    return {{QStringLiteral("sdp"), sdp}, {QStringLiteral("type"), type}};
}

std::optional<SessionDescription> SessionDescription::fromJson(const QJsonObject &json)
{
    const QJsonValue sdp = json.value(QStringLiteral("sdp"));
    const QJsonValue type = json.value(QStringLiteral("type"));
    if (!sdp.isString() || !type.isString())
        return std::nullopt;
    // Any text passes as the type here; CallMessage::read is what compares it with the signal's
    // type.
    return SessionDescription{sdp.toString(), type.toString()};
}

QJsonObject IceCandidate::toJson() const
{
    // A default QJsonValue is null, so an absent part is written as null while an empty text stays
    // "", and reading keeps the two apart.
    auto textOrNull = [](const std::optional<QString> &s) { return s ? QJsonValue(*s) : QJsonValue(); };
    return {{QStringLiteral("candidate"), textOrNull(candidate)},
            {QStringLiteral("sdpMid"), textOrNull(sdpMid)},
            {QStringLiteral("sdpMLineIndex"), sdpMLineIndex ? QJsonValue(*sdpMLineIndex) : QJsonValue()}};
}

IceCandidate IceCandidate::fromJson(const QJsonObject &json)
{
    IceCandidate c;
    const QJsonValue text = json.value(QStringLiteral("candidate"));
    if (text.isString())
        c.candidate = text.toString();
    const QJsonValue mid = json.value(QStringLiteral("sdpMid"));
    if (mid.isString())
        c.sdpMid = mid.toString();
    const QJsonValue index = json.value(QStringLiteral("sdpMLineIndex"));
    // The same test as in candidateFields: 0 and 2.0 are taken, -1 and 1.5 leave the index unset.
    if (index.isDouble() && index.toDouble() >= 0 && index.toDouble() == double(int(index.toDouble())))
        c.sdpMLineIndex = index.toInt();
    return c;
}
