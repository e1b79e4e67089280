#pragma once

#include "media/gst_parts.h"

#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QStringList>
#include <QTimer>
#include <QVideoSink>
#include <gst/webrtc/webrtc.h>

namespace gstcall {

struct Decoded;

// One answer of webrtcbin, awaited on the Qt thread; closing the connection
// fails whatever still waits.
struct Pending
{
    struct Result
    {
        bool ok = false;
        QString sdp;
    };
    QPromise<Result> promise;
    std::atomic<bool> done{false};

    void finish(Result r)
    {
        if (done.exchange(true))
            return;
        promise.addResult(r);
        promise.finish();
    }
};
using PendingRef = std::shared_ptr<Pending>;

} // namespace gstcall

// A peer connection on webrtcbin (Opus, VP8, max-bundle). Sending and the
// exchange of descriptions and candidates are in gst_peer_connection.cpp;
// what arrives from the peer (decoded, to the view and the speaker) in
// gst_remote_media.cpp.
class GstPeerConnection final : public PeerConnection
{
public:
    // Without a peer for this long the connection counts as gone: webrtcbin
    // keeps reporting "connected" when the other side has vanished.
    static constexpr qint64 kSilenceMs = 10000;

    GstPeerConnection(std::shared_ptr<GstRtcEngine::Private> p, const PeerConfig &config);
    ~GstPeerConnection() override { close(); }

    void addMedia(LocalMedia &media) override;
    QCoro::Task<SessionDescription> createOffer() override { return describe("create-offer", "offer"); }
    QCoro::Task<SessionDescription> createAnswer() override { return describe("create-answer", "answer"); }
    QCoro::Task<> setLocalDescription(SessionDescription d) override;
    QCoro::Task<> setRemoteDescription(SessionDescription d) override;
    QCoro::Task<> addIceCandidate(IceCandidate c) override;
    void setRemoteVideoSink(QObject *sink) override { m_remoteSink = qobject_cast<QVideoSink *>(sink); }
    void close() override;

private:
    void link(GstElement *tee, const std::vector<GstElement *> &branch);
    QCoro::Task<SessionDescription> describe(const char *signal, const char *type);
    QCoro::Task<> apply(const char *signal, SessionDescription d);
    static void onCandidate(GstElement *, guint mline, gchar *candidate, gpointer data);
    static void onState(GstElement *webrtc, GParamSpec *, gpointer data);
    void stateNow(GstWebRTCPeerConnectionState state);
    void checkSilence();

    // What arrives (gst_remote_media.cpp), on GStreamer's threads.
    static void onPad(GstElement *, GstPad *pad, gpointer data);
    void receive(GstPad *pad);
    static void onDecoded(GstElement *decode, GstPad *pad, gpointer data);
    static void playDecoded(GstElement *decode, GstPad *pad, const gstcall::Decoded &d);

public:
    // On the Qt thread: elements of this connection, dropped when it closes;
    // false once it has closed (the caller drops them).
    bool adopt(const std::vector<GstElement *> &elements);

private:
    // A capture's tee and the pad that feeds this connection, both held.
    struct TeePad
    {
        gstcall::GstRef<GstElement> tee;
        gstcall::GstRef<GstPad> pad;
    };

    std::shared_ptr<GstRtcEngine::Private> m_p;
    gstcall::BridgeRef m_bridge;
    GstElement *m_webrtc = nullptr;
    std::vector<TeePad> m_teePads;
    QList<GstElement *> m_own;
    QList<std::weak_ptr<gstcall::Pending>> m_pending;
    QStringList m_localMids;
    QStringList m_remoteMids;
    QPointer<QVideoSink> m_remoteSink;
    QTimer m_watch;
    std::atomic<qint64> m_lastHeard{0};
    bool m_closed = false;
};
