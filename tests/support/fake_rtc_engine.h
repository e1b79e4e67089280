#pragma once

#include "rtc/rtc_engine.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class FakeRtcEngine;

// Captured media that records what is done with it.
class FakeLocalMedia : public LocalMedia
{
    Q_OBJECT
public:
    FakeLocalMedia(FakeRtcEngine &engine, const MediaRequest &request);
    ~FakeLocalMedia() override;

    QString streamId() const override { return QStringLiteral("local-stream"); }
    QList<Track> tracks() const override { return m_tracks; }
    void setEnabled(const QString &kind, bool enabled) override;
    bool enabled(const QString &kind) const override { return !m_muted.contains(kind); }
    void stop() override;
    bool stopped() const override { return m_stopped; }
    QCoro::Task<bool> switchCamera() override;
    void setPreviewSink(QObject *sink) override { preview = sink; }

    QPointer<QObject> preview;
    int switches = 0;

private:
    FakeRtcEngine &m_engine;
    QList<Track> m_tracks;
    QStringList m_muted;
    bool m_stopped = false;
};

// A peer connection that answers with scripted descriptions, records every
// step in `log` and lets a test play the peer's events.
class FakePeerConnection : public PeerConnection
{
    Q_OBJECT
public:
    FakePeerConnection(FakeRtcEngine &engine, PeerConfig config);

    void addMedia(LocalMedia &media) override;
    QCoro::Task<SessionDescription> createOffer() override;
    QCoro::Task<SessionDescription> createAnswer() override;
    QCoro::Task<> setLocalDescription(SessionDescription description) override;
    QCoro::Task<> setRemoteDescription(SessionDescription description) override;
    QCoro::Task<> addIceCandidate(IceCandidate candidate) override;
    void setRemoteVideoSink(QObject *sink) override { remoteSink = sink; }
    void close() override;

    // The peer's side; nothing once closed, as the real engine.
    void playTrack(const QString &kind);
    void playState(PeerState state);
    void playCandidate(const IceCandidate &candidate);

    PeerConfig config;
    QStringList log; // "addMedia audio,video", "setRemote offer", "addIce a=...", "close"...
    QStringList addedKinds;
    QPointer<QObject> remoteSink;
    bool closed = false;

private:
    FakeRtcEngine &m_engine;
};

// The scripted engine every call test drives.
class FakeRtcEngine : public RtcEngine
{
    Q_OBJECT
public:
    explicit FakeRtcEngine(AppContext &ctx);
    // Puts a fake engine into the container and returns it.
    static FakeRtcEngine &install(AppContext &ctx);

    QCoro::Task<Capture> openMedia(MediaRequest request) override;
    std::unique_ptr<PeerConnection> createPeerConnection(PeerConfig config) override;
    void setSpeakerphoneOn(bool on) override { speaker << on; }

    // The script.
    bool hasMicrophone = true;
    bool hasCamera = true;
    bool switchWorks = true;
    SessionDescription offer{QStringLiteral("v=0 offer"), QStringLiteral("offer")};
    SessionDescription answer{QStringLiteral("v=0 answer"), QStringLiteral("answer")};
    // Steps whose name is here throw RtcError ("setRemote", "addIce"...).
    QStringList failing;

    // The record.
    QList<MediaRequest> requests;
    QList<QPointer<FakeLocalMedia>> media;
    QList<QPointer<FakePeerConnection>> peers;
    QList<bool> speaker;
    QStringList stoppedStreams;

    FakePeerConnection *peer() const { return peers.isEmpty() ? nullptr : peers.last().data(); }
    FakeLocalMedia *localMedia() const { return media.isEmpty() ? nullptr : media.last().data(); }
};
