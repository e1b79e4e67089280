#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>
#include <stdexcept>

// What a call asks of the camera and microphone: the microphone always, the
// front camera for a video call.
struct MediaRequest
{
    bool audio = true;
    bool video = false;
    QString facingMode = QStringLiteral("user");

    // {"audio":true,"video":{"facingMode":"user"}} or "video":false.
    QJsonObject toJson() const;
    bool operator==(const MediaRequest &) const = default;
};

// An offer or answer: {"sdp","type"}.
struct SessionDescription
{
    QString sdp;
    QString type; // "offer" or "answer"

    QJsonObject toJson() const;
    // None when "sdp" or "type" is missing or not text.
    static std::optional<SessionDescription> fromJson(const QJsonObject &json);
    bool operator==(const SessionDescription &) const = default;
};

// One ICE candidate: {"candidate","sdpMid","sdpMLineIndex"}.
struct IceCandidate
{
    std::optional<QString> candidate;
    std::optional<QString> sdpMid;
    std::optional<int> sdpMLineIndex;

    QJsonObject toJson() const;
    // Wrong types read as none, as a peer may leave any of them out.
    static IceCandidate fromJson(const QJsonObject &json);
    bool operator==(const IceCandidate &) const = default;
};

// How a peer connection stands, as the call screens read it.
enum class PeerState { New, Connecting, Connected, Disconnected, Failed, Closed };

// A step of the engine that failed (a description it cannot apply...).
struct RtcError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

Q_DECLARE_METATYPE(IceCandidate)
