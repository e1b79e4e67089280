#pragma once

#include "rtc/rtc_types.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class AppContext;

// The camera and microphone of a call: one stream of an audio track and,
// for a video call, a video track. Muting keeps a track running; stop()
// ends capture and frees the devices.
class LocalMedia : public QObject
{
    Q_OBJECT
public:
    struct Track
    {
        QString id;
        QString kind; // "audio" or "video"
    };

    using QObject::QObject;

    virtual QString streamId() const = 0;
    virtual QList<Track> tracks() const = 0;
    bool hasTrack(const QString &kind) const;
    // Every track of the kind sends (true) or sends silence / black.
    virtual void setEnabled(const QString &kind, bool enabled) = 0;
    virtual bool enabled(const QString &kind) const = 0;
    // Stops every track and frees camera and microphone; once only.
    virtual void stop() = 0;
    virtual bool stopped() const = 0;
    // The first video track moves to the other camera; false when it cannot.
    virtual QCoro::Task<bool> switchCamera() = 0;
    // Where the preview goes (a QVideoSink; typed QObject so only the media
    // module links Qt Multimedia); null detaches it.
    virtual void setPreviewSink(QObject *sink) = 0;
};

// What a peer connection is made with.
struct PeerConfig
{
    QList<QJsonObject> iceServers; // as the server gives them
    QString sdpSemantics = QStringLiteral("unified-plan");
};

// One WebRTC peer connection. Its signals arrive on the Qt thread and stop
// once it is closed. A step that fails throws RtcError; once closed, steps
// still waiting fail too, so nobody waits for ever.
class PeerConnection : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Every track of the stream, with the stream.
    virtual void addMedia(LocalMedia &media) = 0;
    virtual QCoro::Task<SessionDescription> createOffer() = 0;
    virtual QCoro::Task<SessionDescription> createAnswer() = 0;
    virtual QCoro::Task<> setLocalDescription(SessionDescription description) = 0;
    virtual QCoro::Task<> setRemoteDescription(SessionDescription description) = 0;
    virtual QCoro::Task<> addIceCandidate(IceCandidate candidate) = 0;
    // Where the peer's video goes (a QVideoSink, as above); null detaches it.
    virtual void setRemoteVideoSink(QObject *sink) = 0;
    virtual void close() = 0;

Q_SIGNALS:
    void localCandidate(const IceCandidate &candidate);
    void remoteTrack(const QString &kind, const QString &streamId);
    void stateChanged(PeerState state);
};

// The WebRTC engine of the app, a service of the container. This base has
// no media at all (capture reports it unavailable); the app provides the
// real one and tests a scripted one.
class RtcEngine : public QObject
{
    Q_OBJECT
public:
    enum class CaptureFailure { None, NoMicrophone, NoCamera, Unavailable };

    struct Capture
    {
        std::unique_ptr<LocalMedia> media; // null on failure
        CaptureFailure failure = CaptureFailure::None;
    };

    explicit RtcEngine(AppContext &ctx);

    // Loads what calls need without holding up the UI thread: the first
    // time that is the media libraries and GStreamer's plugin registry
    // (seconds where it is built anew). A call page awaits it before its
    // first step and before it makes a video view (Qt Multimedia's views
    // start GStreamer too, on the UI thread); the steps below called
    // earlier do that work on the spot.
    virtual QCoro::Task<> prepare();
    virtual QCoro::Task<Capture> openMedia(MediaRequest request);
    // Null when the engine cannot make one.
    virtual std::unique_ptr<PeerConnection> createPeerConnection(PeerConfig config);
    // Loudspeaker or earpiece; a computer has one output, so nothing to do.
    virtual void setSpeakerphoneOn(bool on);
};
