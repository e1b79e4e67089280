/*
 * Sends the capture's sound and pictures through webrtcbin and exchanges descriptions and ICE
 * candidates with the peer. Each track gets an encoding branch between the capture's tee and a
 * webrtcbin pad. Requests to webrtcbin are answered through a GstPromise, whose callback finishes
 * a Pending that a coroutine awaits; candidates and state changes come back over the bridge and
 * are handled on the Qt thread. A timer reports a connected peer that has fallen silent. close()
 * ends it all: it cuts the bridge, fails what still waits and takes the elements out of the
 * pipeline.
 */
#include "media/gst_peer_connection.h"

#include "media/gst_local_media.h"
#include "media/ice_config.h"

#include <QCoroFuture>
#include <gst/sdp/sdp.h>
#include <utility>

using namespace gstcall;

namespace {

QString sdpText(GstWebRTCSessionDescription *desc)
{
    const TextRef text(gst_sdp_message_as_text(desc->sdp));
    return QString::fromUtf8(text.get());
}

// The a=mid of each m-line, in order.
QStringList midsOf(const QString &sdp)
{
    QStringList mids;
    int mline = -1;
    for (const QString &raw : sdp.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("m="))) {
            ++mline;
            // Every m-line gets an entry, empty until its mid is found, so a position in the list
            // equals the m-line index: audio with mid "a" and video with none give {"a", ""}.
            // Lines before the first m-line are passed over.
            mids << QString();
        } else if (mline >= 0 && line.startsWith(QLatin1String("a=mid:"))) {
            mids[mline] = line.mid(6);
        }
    }
    return mids;
}

GstElement *payloader(const char *factory, int pt)
{
    GstElement *e = make(factory);
    g_object_set(e, "pt", pt, nullptr);
    return e;
}

} // namespace

// Servers and signal handlers are in place before webrtcbin joins the pipeline and starts, so no
// early candidate or state change is missed. The silence timer is only prepared here; stateNow()
// starts it once connected.
GstPeerConnection::GstPeerConnection(std::shared_ptr<GstRtcEngine::Private> p, const PeerConfig &config)
    : m_p(std::move(p))
    , m_bridge(std::make_shared<Bridge>())
{
    m_bridge->target = this;
    m_webrtc = make("webrtcbin", m_p->name("webrtc").constData());
    g_object_set(m_webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
    const IceConfig ice = IceConfig::of(config.iceServers);
    if (!ice.stunServer.isEmpty())
        g_object_set(m_webrtc, "stun-server", ice.stunServer.toUtf8().constData(), nullptr);
    for (const QString &turn : ice.turnServers) {
        gboolean added = FALSE;
        g_signal_emit_by_name(m_webrtc, "add-turn-server", turn.toUtf8().constData(), &added);
    }
    g_signal_connect_data(m_webrtc, "on-ice-candidate", G_CALLBACK(&GstPeerConnection::onCandidate),
                          bridgeData(m_bridge), dropBridgeData, GConnectFlags(0));
    g_signal_connect_data(m_webrtc, "notify::connection-state", G_CALLBACK(&GstPeerConnection::onState),
                          bridgeData(m_bridge), dropBridgeData, GConnectFlags(0));
    g_signal_connect_data(
        m_webrtc, "pad-added", G_CALLBACK(&GstPeerConnection::onPad), new GstPeerConnection *(this),
        [](gpointer d, GClosure *) { delete static_cast<GstPeerConnection **>(d); }, GConnectFlags(0));
    gst_bin_add(m_p->bin(), m_webrtc);
    startInPipeline(m_webrtc);
    m_watch.setInterval(1000);
    QObject::connect(&m_watch, &QTimer::timeout, this, [this] { checkSilence(); });
}

// A closed connection, or media that is not a GstLocalMedia, is ignored. A kind whose tee is null,
// as after the capture has stopped, gets no branch. The payload number in each caps text must
// match the one given to its payloader: 111 for Opus, 96 for VP8.
void GstPeerConnection::addMedia(LocalMedia &media)
{
    auto *local = dynamic_cast<GstLocalMedia *>(&media);
    if (!local || m_closed)
        return;
    if (GstElement *tee = local->audioTee()) {
        link(tee, {make("queue"), make("opusenc"), payloader("rtpopuspay", 111),
                   capsOf("application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000")});
        local->startAudio();
    }
    if (GstElement *tee = local->videoTee()) {
        GstElement *enc = make("vp8enc");
        // The deadline property is 64 bits wide and passes through variable arguments, so a plain
        // int would be read wrongly. The value 1 asks for the fastest encoding, the bitrate is in
        // bits per second, and at most 60 frames lie between key frames.
        g_object_set(enc, "deadline", G_GINT64_CONSTANT(1), "target-bitrate", 600000, "keyframe-max-dist", 60,
                     nullptr);
        link(tee, {make("queue"), make("videoconvert"), enc, payloader("rtpvp8pay", 96),
                   capsOf("application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000")});
    }
}

// Links a branch from its far end: elements first, then the webrtcbin pad, and the tee last, so no
// buffer enters a branch that leads nowhere. The elements are noted in m_own before chain() can
// throw, which lets close() drop them after a failure.
void GstPeerConnection::link(GstElement *tee, const std::vector<GstElement *> &branch)
{
    for (GstElement *e : branch)
        m_own << e;
    GstElement *last = m_p->chain(branch);
    const GstRef<GstPad> src = owned(gst_element_get_static_pad(last, "src"));
    const GstRef<GstPad> sink = owned(gst_element_request_pad_simple(m_webrtc, "sink_%u"));
    bool linked = sink && gst_pad_link(src.get(), sink.get()) == GST_PAD_LINK_OK;
    GstRef<GstPad> teePad = owned(gst_element_request_pad_simple(tee, "src_%u"));
    if (!teePad)
        throw RtcError("cannot link a track to the connection");
    const GstRef<GstPad> first = owned(gst_element_get_static_pad(branch.front(), "sink"));
    linked = linked && gst_pad_link(teePad.get(), first.get()) == GST_PAD_LINK_OK;
    // The tee's pad is recorded even if linking failed, so that close() still gives it back to the
    // tee.
    m_teePads.push_back(TeePad{shared(tee), std::move(teePad)});
    if (!linked)
        throw RtcError("cannot link a track to the connection");
}

// The mids are kept for onCandidate(), which gets only an m-line index from webrtcbin and looks up
// the mid to send along.
QCoro::Task<> GstPeerConnection::setLocalDescription(SessionDescription d)
{
    m_localMids = midsOf(d.sdp);
    return apply("set-local-description", d);
}

QCoro::Task<> GstPeerConnection::setRemoteDescription(SessionDescription d)
{
    m_remoteMids = midsOf(d.sdp);
    return apply("set-remote-description", d);
}

QCoro::Task<> GstPeerConnection::addIceCandidate(IceCandidate c)
{
    if (m_closed)
        throw RtcError("closed");
    if (!c.candidate || c.candidate->isEmpty())
        co_return; // the end of the peer's candidates
    // The m-line index wins when given; otherwise the mid is looked up in the remote description,
    // which must have been set by then. With remote mids {"0", "1"}, mid "1" gives index 1, and an
    // unknown mid gives -1 and throws.
    int index = c.sdpMLineIndex.value_or(-1);
    if (index < 0 && c.sdpMid)
        index = int(m_remoteMids.indexOf(*c.sdpMid));
    if (index < 0)
        throw RtcError("a candidate without its media line");
    const QByteArray text = c.candidate->toUtf8();
    g_signal_emit_by_name(m_webrtc, "add-ice-candidate", guint(index), text.constData());
}

// Safe to call twice, as the destructor calls it too. The bridge is cut first so that nothing new
// is posted, and calls already queued find a null target. Each waiting Pending is finished with ok
// false, which makes its coroutine throw.
void GstPeerConnection::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_bridge->cut();
    m_watch.stop();
    for (const auto &weak : std::as_const(m_pending))
        if (const PendingRef p = weak.lock())
            p->finish({});
    m_pending.clear();
    // The capture's tees let go of this connection first: a tee that meets
    // a branch shutting down mid-push stops its whole capture, the other
    // connections' sound and pictures with it; a released pad it skips.
    for (const TeePad &t : m_teePads)
        gst_element_release_request_pad(t.tee.get(), t.pad.get());
    m_teePads.clear();
    // webrtcbin goes to the front, so it is the first to be stopped; the exchange leaves m_own
    // empty.
    m_own.prepend(m_webrtc);
    m_p->drop(std::exchange(m_own, {}));
    m_webrtc = nullptr;
}

// Asks webrtcbin for an offer or answer and suspends until the promise's callback has finished the
// Pending. The list holds it weakly: the coroutine and the callback keep it alive, and whichever
// of webrtcbin and close() finishes it first decides the result.
QCoro::Task<SessionDescription> GstPeerConnection::describe(const char *signal, const char *type)
{
    if (m_closed)
        throw RtcError("closed");
    auto pending = std::make_shared<Pending>();
    pending->promise.start();
    QFuture<Pending::Result> future = pending->promise.future();
    m_pending << pending;
    struct Ask
    {
        PendingRef pending;
        const char *type;
    };
    GstPromise *promise = gst_promise_new_with_change_func(
        [](GstPromise *p, gpointer data) {
            const PromiseRef held(p);
            auto *ask = static_cast<Ask *>(data);
            Pending::Result r;
            // An interrupted or expired promise is not REPLIED, so ok stays false and the waiting
            // coroutine throws.
            if (gst_promise_wait(p) == GST_PROMISE_RESULT_REPLIED) {
                const GstStructure *reply = gst_promise_get_reply(p);
                GstWebRTCSessionDescription *desc = nullptr;
                if (reply &&
                    gst_structure_get(reply, ask->type, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &desc,
                                      nullptr) &&
                    desc) {
                    r.ok = true;
                    r.sdp = sdpText(desc);
                    gst_webrtc_session_description_free(desc);
                }
            }
            ask->pending->finish(r);
        },
        new Ask{pending, type}, [](gpointer data) { delete static_cast<Ask *>(data); });
    g_signal_emit_by_name(m_webrtc, signal, nullptr, promise);
    // The connection may have been closed or destroyed during this wait, so nothing after it may
    // touch a member.
    const Pending::Result r = co_await future;
    if (!r.ok)
        throw RtcError("no description");
    co_return SessionDescription{r.sdp, QString::fromLatin1(type)};
}

QCoro::Task<> GstPeerConnection::apply(const char *signal, SessionDescription d)
{
    if (m_closed)
        throw RtcError("closed");
    GstSDPMessage *sdp = nullptr;
    if (gst_sdp_message_new_from_text(d.sdp.toUtf8().constData(), &sdp) != GST_SDP_OK)
        throw RtcError("unreadable description");
    const GstWebRTCSDPType type =
        d.type == QLatin1String("offer") ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER;
    // The description takes over the parsed message, so freeing it below frees both.
    GstWebRTCSessionDescription *desc = gst_webrtc_session_description_new(type, sdp);
    auto pending = std::make_shared<Pending>();
    pending->promise.start();
    QFuture<Pending::Result> future = pending->promise.future();
    m_pending << pending;
    GstPromise *promise = gst_promise_new_with_change_func(
        [](GstPromise *p, gpointer data) {
            const PromiseRef held(p);
            Pending::Result r;
            if (gst_promise_wait(p) == GST_PROMISE_RESULT_REPLIED) {
                const GstStructure *reply = gst_promise_get_reply(p);
                // Success may come with no reply at all; only a reply with an "error" field counts
                // as a refusal.
                r.ok = !reply || !gst_structure_has_field(reply, "error");
            }
            (*static_cast<PendingRef *>(data))->finish(r);
        },
        new PendingRef(pending), [](gpointer data) { delete static_cast<PendingRef *>(data); });
    g_signal_emit_by_name(m_webrtc, signal, desc, promise);
    gst_webrtc_session_description_free(desc);
    const Pending::Result r = co_await future;
    if (!r.ok)
        throw RtcError("description refused");
}

// The text is copied at once because GStreamer's string lasts only for this call. The target is
// checked again inside the lambda, since the connection may close between posting and running.
void GstPeerConnection::onCandidate(GstElement *, guint mline, gchar *candidate, gpointer data)
{
    const QString text = QString::fromUtf8(candidate);
    const BridgeRef bridge = *static_cast<BridgeRef *>(data);
    bridge->post([bridge, mline, text] {
        auto *self = static_cast<GstPeerConnection *>(bridge->target);
        if (!self || self->m_closed)
            return;
        IceCandidate c;
        c.candidate = text;
        c.sdpMLineIndex = int(mline);
        const QString mid = self->m_localMids.value(qsizetype(mline));
        if (!mid.isEmpty())
            c.sdpMid = mid;
        Q_EMIT self->localCandidate(c);
    });
}

void GstPeerConnection::onState(GstElement *webrtc, GParamSpec *, gpointer data)
{
    GstWebRTCPeerConnectionState state = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
    g_object_get(webrtc, "connection-state", &state, nullptr);
    const BridgeRef bridge = *static_cast<BridgeRef *>(data);
    bridge->post([bridge, state] {
        auto *self = static_cast<GstPeerConnection *>(bridge->target);
        if (self && !self->m_closed)
            self->stateNow(state);
    });
}

void GstPeerConnection::stateNow(GstWebRTCPeerConnectionState state)
{
    switch (state) {
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING:
        Q_EMIT stateChanged(PeerState::Connecting);
        break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED:
        // Silence is counted from the moment of connecting. Left at 0, the first check a second
        // later would already see more than kSilenceMs and report a disconnect.
        m_lastHeard.store(nowMs());
        m_watch.start();
        Q_EMIT stateChanged(PeerState::Connected);
        break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED:
        Q_EMIT stateChanged(PeerState::Disconnected);
        break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED:
        Q_EMIT stateChanged(PeerState::Failed);
        break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED:
        Q_EMIT stateChanged(PeerState::Closed);
        break;
    default:
        break;
    }
}

// Runs every second: if the peer was last heard at 5000 ms, a check at 14999 does nothing and one
// at 15000 reports Disconnected. The timer then stops, so the loss is told once, until another
// connected state starts it again.
void GstPeerConnection::checkSilence()
{
    if (m_closed || nowMs() - m_lastHeard.load() < kSilenceMs)
        return;
    m_watch.stop();
    Q_EMIT stateChanged(PeerState::Disconnected);
}
