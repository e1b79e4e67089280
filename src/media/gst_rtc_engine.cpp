#include "media/gst_rtc_engine.h"

#include "media/ice_config.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <atomic>
#include <cstring>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>
#include <mutex>

namespace {

// Hands work from GStreamer's threads to a QObject on the Qt thread, until
// cut: once its owner closes, nothing more arrives.
struct Bridge
{
    std::mutex mutex;
    QObject *target = nullptr;

    template <typename F> void post(F &&f)
    {
        const std::lock_guard lock(mutex);
        if (target)
            QMetaObject::invokeMethod(target, std::forward<F>(f), Qt::QueuedConnection);
    }
    void cut()
    {
        const std::lock_guard lock(mutex);
        target = nullptr;
    }
};
using BridgeRef = std::shared_ptr<Bridge>;

BridgeRef *bridgeData(const BridgeRef &b)
{
    return new BridgeRef(b);
}

void dropBridgeData(gpointer data, GClosure *)
{
    delete static_cast<BridgeRef *>(data);
}

GstElement *make(const char *factory, const char *name = nullptr)
{
    GstElement *e = gst_element_factory_make(factory, name);
    if (!e)
        throw RtcError(std::string("missing GStreamer element ") + factory);
    return e;
}

bool hasElement(GstElement *bin, const char *name)
{
    GstElement *e = gst_bin_get_by_name(GST_BIN(bin), name);
    if (!e)
        return false;
    gst_object_unref(e);
    return true;
}

bool hasFactory(const char *name)
{
    GstElementFactory *f = gst_element_factory_find(name);
    if (!f)
        return false;
    gst_object_unref(f);
    return true;
}

// The frame of an RGBA sample, copied for the view.
QVideoFrame frameOf(GstSample *sample)
{
    GstCaps *caps = gst_sample_get_caps(sample);
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer)
        return {};
    const GstStructure *s = gst_caps_get_structure(caps, 0);
    int w = 0, h = 0;
    if (!gst_structure_get_int(s, "width", &w) || !gst_structure_get_int(s, "height", &h) || w <= 0 || h <= 0)
        return {};
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return {};
    QVideoFrame frame(QVideoFrameFormat(QSize(w, h), QVideoFrameFormat::Format_RGBA8888));
    if (frame.map(QVideoFrame::WriteOnly)) {
        const qsizetype srcStride = qsizetype(w) * 4;
        const qsizetype rows = std::min<qsizetype>(h, qsizetype(map.size) / srcStride);
        for (qsizetype y = 0; y < rows; ++y)
            std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), map.data + y * srcStride,
                        size_t(std::min<qsizetype>(srcStride, frame.bytesPerLine(0))));
        frame.unmap();
    }
    gst_buffer_unmap(buffer, &map);
    return frame;
}

// An appsink whose RGBA frames go to `deliver` on the Qt thread.
GstElement *frameSink(const BridgeRef &bridge, std::function<void(const QVideoFrame &)> deliver)
{
    GstElement *sink = make("appsink");
    GstCaps *caps = gst_caps_from_string("video/x-raw,format=RGBA");
    g_object_set(sink, "caps", caps, "max-buffers", 1, "drop", TRUE, "sync", FALSE, "emit-signals", FALSE,
                 nullptr);
    gst_caps_unref(caps);
    struct Target
    {
        BridgeRef bridge;
        std::function<void(const QVideoFrame &)> deliver;
    };
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink *s, gpointer data) -> GstFlowReturn {
        GstSample *sample = gst_app_sink_pull_sample(s);
        if (!sample)
            return GST_FLOW_OK;
        const QVideoFrame frame = frameOf(sample);
        gst_sample_unref(sample);
        auto *t = static_cast<Target *>(data);
        if (frame.isValid())
            t->bridge->post([deliver = t->deliver, frame] { deliver(frame); });
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new Target{bridge, std::move(deliver)},
                               [](gpointer data) { delete static_cast<Target *>(data); });
    return sink;
}

QString sdpText(GstWebRTCSessionDescription *desc)
{
    gchar *text = gst_sdp_message_as_text(desc->sdp);
    const QString out = QString::fromUtf8(text);
    g_free(text);
    return out;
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
            mids << QString();
        } else if (mline >= 0 && line.startsWith(QLatin1String("a=mid:"))) {
            mids[mline] = line.mid(6);
        }
    }
    return mids;
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// The engine's pipeline, shared by its media and connections.
struct GstRtcEngine::Private
{
    bool testSources = false;
    GstElement *pipeline = nullptr;
    int serial = 0;

    ~Private()
    {
        if (pipeline) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
    }
    QByteArray name(const char *what) { return QByteArray(what) + QByteArray::number(++serial); }
    void add(GstElement *e)
    {
        gst_bin_add(GST_BIN(pipeline), e);
        gst_element_sync_state_with_parent(e);
    }
    void drop(GstElement *e)
    {
        gst_element_set_state(e, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(pipeline), e);
    }
};

namespace {

using EnginePrivate = GstRtcEngine::Private;

// Elements added in one go, linked in order, then brought to the pipeline's state.
GstElement *chain(EnginePrivate &p, std::initializer_list<GstElement *> elements)
{
    GstElement *previous = nullptr;
    for (GstElement *e : elements)
        gst_bin_add(GST_BIN(p.pipeline), e);
    for (GstElement *e : elements) {
        if (previous && !gst_element_link(previous, e))
            throw RtcError("cannot link the media chain");
        previous = e;
    }
    for (GstElement *e : elements)
        gst_element_sync_state_with_parent(e);
    return previous;
}

class GstLocalMedia final : public LocalMedia
{
public:
    GstLocalMedia(std::shared_ptr<EnginePrivate> p, const MediaRequest &request, GstDevice *mic,
                  GstDevice *camera)
        : m_p(std::move(p))
        , m_bridge(std::make_shared<Bridge>())
    {
        m_bridge->target = this;
        m_stream = QString::fromLatin1(m_p->name("stream"));
        EnginePrivate &e = *m_p;
        if (request.audio) {
            GstElement *src = mic ? gst_device_create_element(mic, nullptr) : make("audiotestsrc");
            if (!mic)
                g_object_set(src, "is-live", TRUE, "wave", 0 /* sine */, nullptr);
            m_volume = make("volume");
            m_audioTee = make("tee");
            g_object_set(m_audioTee, "allow-not-linked", TRUE, nullptr);
            std::vector<GstElement *> els{src, make("audioconvert"), make("audioresample")};
            if (mic && hasFactory("webrtcdsp") && hasFactory("webrtcechoprobe")) {
                GstElement *dsp = make("webrtcdsp");
                g_object_set(dsp, "probe", "dorvexa_echo", nullptr);
                els.push_back(dsp);
                els.push_back(make("audioconvert"));
            }
            els.push_back(m_volume);
            els.push_back(m_audioTee);
            for (GstElement *x : els)
                m_own << x;
            chainOf(e, els);
            m_tracks << Track{QStringLiteral("audio0"), QStringLiteral("audio")};
        }
        if (request.video) {
            m_camera = camera ? GST_DEVICE(gst_object_ref(camera)) : nullptr;
            GstElement *src = camera ? gst_device_create_element(camera, nullptr) : make("videotestsrc");
            if (!camera)
                g_object_set(src, "is-live", TRUE, nullptr);
            m_videoSource = src;
            m_videoConvert = make("videoconvert");
            GstElement *scale = make("videoscale");
            GstElement *rate = make("videorate");
            GstElement *caps = make("capsfilter");
            GstCaps *c = gst_caps_from_string("video/x-raw,width=640,height=480,framerate=15/1");
            g_object_set(caps, "caps", c, nullptr);
            gst_caps_unref(c);
            // Black frames while the camera is off: contrast and brightness to nothing.
            m_balance = make("videobalance");
            m_videoTee = make("tee");
            g_object_set(m_videoTee, "allow-not-linked", TRUE, nullptr);
            GstElement *queue = make("queue");
            GstElement *convert = make("videoconvert");
            QPointer<GstLocalMedia> self(this);
            GstElement *preview = frameSink(m_bridge, [self](const QVideoFrame &f) {
                if (self && self->m_preview)
                    self->m_preview->setVideoFrame(f);
            });
            std::vector<GstElement *> els{src, m_videoConvert, scale, rate, caps, m_balance, m_videoTee};
            for (GstElement *x : els)
                m_own << x;
            chainOf(e, els);
            std::vector<GstElement *> branch{queue, convert, preview};
            for (GstElement *x : branch)
                m_own << x;
            chainOf(e, branch);
            if (!gst_element_link(m_videoTee, queue))
                throw RtcError("cannot link the preview");
            m_tracks << Track{QStringLiteral("video0"), QStringLiteral("video")};
        }
    }
    ~GstLocalMedia() override
    {
        stop();
        if (m_camera)
            gst_object_unref(m_camera);
    }

    QString streamId() const override { return m_stream; }
    QList<Track> tracks() const override { return m_tracks; }
    void setEnabled(const QString &kind, bool on) override
    {
        if (m_stopped)
            return;
        if (kind == QLatin1String("audio") && m_volume) {
            g_object_set(m_volume, "mute", on ? FALSE : TRUE, nullptr);
            m_audioOn = on;
        } else if (kind == QLatin1String("video") && m_balance) {
            g_object_set(m_balance, "contrast", on ? 1.0 : 0.0, "brightness", on ? 0.0 : -1.0, "saturation",
                         on ? 1.0 : 0.0, nullptr);
            m_videoOn = on;
        }
    }
    bool enabled(const QString &kind) const override
    {
        return kind == QLatin1String("audio") ? m_audioOn : m_videoOn;
    }
    void stop() override
    {
        if (m_stopped)
            return;
        m_stopped = true;
        m_bridge->cut();
        for (GstElement *e : m_own)
            m_p->drop(e);
        m_own.clear();
    }
    bool stopped() const override { return m_stopped; }
    QCoro::Task<bool> switchCamera() override { co_return switchNow(); }
    void setPreviewSink(QObject *sink) override { m_preview = qobject_cast<QVideoSink *>(sink); }

    GstElement *audioTee() const { return m_stopped ? nullptr : m_audioTee; }
    GstElement *videoTee() const { return m_stopped ? nullptr : m_videoTee; }

private:
    static void chainOf(EnginePrivate &e, const std::vector<GstElement *> &els)
    {
        for (GstElement *x : els)
            gst_bin_add(GST_BIN(e.pipeline), x);
        for (size_t i = 1; i < els.size(); ++i)
            if (!gst_element_link(els[i - 1], els[i]))
                throw RtcError("cannot link the capture");
        for (GstElement *x : els)
            gst_element_sync_state_with_parent(x);
    }

    // The next camera the computer has, in place of the one in use.
    bool switchNow()
    {
        if (m_stopped || !m_camera)
            return false;
        GstDeviceMonitor *monitor = gst_device_monitor_new();
        gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
        GList *devices = gst_device_monitor_get_devices(monitor);
        GstDevice *next = nullptr;
        const guint count = g_list_length(devices);
        if (count > 1) {
            gchar *current = gst_device_get_display_name(m_camera);
            for (GList *l = devices; l; l = l->next) {
                gchar *n = gst_device_get_display_name(GST_DEVICE(l->data));
                const bool same = g_strcmp0(n, current) == 0;
                g_free(n);
                if (!same) {
                    next = GST_DEVICE(gst_object_ref(l->data));
                    break;
                }
            }
            g_free(current);
        }
        g_list_free_full(devices, gst_object_unref);
        gst_object_unref(monitor);
        if (!next)
            return false;
        GstElement *src = gst_device_create_element(next, nullptr);
        if (!src) {
            gst_object_unref(next);
            return false;
        }
        m_p->drop(m_videoSource);
        m_own.removeAll(m_videoSource);
        gst_bin_add(GST_BIN(m_p->pipeline), src);
        if (!gst_element_link(src, m_videoConvert)) {
            gst_bin_remove(GST_BIN(m_p->pipeline), src);
            gst_object_unref(next);
            return false;
        }
        gst_element_sync_state_with_parent(src);
        m_videoSource = src;
        m_own << src;
        gst_object_unref(m_camera);
        m_camera = next;
        return true;
    }

    std::shared_ptr<EnginePrivate> m_p;
    BridgeRef m_bridge;
    QString m_stream;
    QList<Track> m_tracks;
    QList<GstElement *> m_own;
    GstElement *m_volume = nullptr;
    GstElement *m_audioTee = nullptr;
    GstElement *m_balance = nullptr;
    GstElement *m_videoTee = nullptr;
    GstElement *m_videoSource = nullptr;
    GstElement *m_videoConvert = nullptr;
    GstDevice *m_camera = nullptr;
    QPointer<QVideoSink> m_preview;
    bool m_audioOn = true;
    bool m_videoOn = true;
    bool m_stopped = false;
};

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

class GstPeerConnection final : public PeerConnection
{
public:
    // Without a peer for this long the connection counts as gone: webrtcbin
    // keeps reporting "connected" when the other side has vanished.
    static constexpr qint64 kSilenceMs = 10000;

    GstPeerConnection(std::shared_ptr<EnginePrivate> p, const PeerConfig &config)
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
        gst_bin_add(GST_BIN(m_p->pipeline), m_webrtc);
        gst_element_sync_state_with_parent(m_webrtc);
        m_watch.setInterval(1000);
        QObject::connect(&m_watch, &QTimer::timeout, this, [this] { checkSilence(); });
    }
    ~GstPeerConnection() override { close(); }

    void addMedia(LocalMedia &media) override
    {
        auto *local = dynamic_cast<GstLocalMedia *>(&media);
        if (!local || m_closed)
            return;
        if (GstElement *tee = local->audioTee())
            link(tee,
                 {make("queue"), make("opusenc"), payloader("rtpopuspay", 111),
                  capsOf("application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000")});
        if (GstElement *tee = local->videoTee()) {
            GstElement *enc = make("vp8enc");
            g_object_set(enc, "deadline", G_GINT64_CONSTANT(1), "target-bitrate", 600000, "keyframe-max-dist",
                         60, nullptr);
            link(tee,
                 {make("queue"), make("videoconvert"), enc, payloader("rtpvp8pay", 96),
                  capsOf("application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000")});
        }
    }

    QCoro::Task<SessionDescription> createOffer() override { return describe("create-offer", "offer"); }
    QCoro::Task<SessionDescription> createAnswer() override { return describe("create-answer", "answer"); }

    QCoro::Task<> setLocalDescription(SessionDescription d) override
    {
        m_localMids = midsOf(d.sdp);
        return apply("set-local-description", d);
    }
    QCoro::Task<> setRemoteDescription(SessionDescription d) override
    {
        m_remoteMids = midsOf(d.sdp);
        return apply("set-remote-description", d);
    }

    QCoro::Task<> addIceCandidate(IceCandidate c) override
    {
        if (m_closed)
            throw RtcError("closed");
        if (!c.candidate || c.candidate->isEmpty())
            co_return; // the end of the peer's candidates
        int index = c.sdpMLineIndex.value_or(-1);
        if (index < 0 && c.sdpMid)
            index = int(m_remoteMids.indexOf(*c.sdpMid));
        if (index < 0)
            throw RtcError("a candidate without its media line");
        const QByteArray text = c.candidate->toUtf8();
        g_signal_emit_by_name(m_webrtc, "add-ice-candidate", guint(index), text.constData());
    }

    void setRemoteVideoSink(QObject *sink) override { m_remoteSink = qobject_cast<QVideoSink *>(sink); }

    void close() override
    {
        if (m_closed)
            return;
        m_closed = true;
        m_bridge->cut();
        m_watch.stop();
        for (const auto &weak : m_pending)
            if (const PendingRef p = weak.lock())
                p->finish({});
        m_pending.clear();
        for (GstElement *e : m_own)
            m_p->drop(e);
        m_own.clear();
        m_p->drop(m_webrtc);
        m_webrtc = nullptr;
    }

private:
    static GstElement *payloader(const char *factory, int pt)
    {
        GstElement *e = make(factory);
        g_object_set(e, "pt", pt, nullptr);
        return e;
    }
    static GstElement *capsOf(const char *text)
    {
        GstElement *e = make("capsfilter");
        GstCaps *caps = gst_caps_from_string(text);
        g_object_set(e, "caps", caps, nullptr);
        gst_caps_unref(caps);
        return e;
    }

    void link(GstElement *tee, std::initializer_list<GstElement *> branch)
    {
        for (GstElement *e : branch)
            m_own << e;
        GstElement *last = chain(*m_p, branch);
        GstPad *src = gst_element_get_static_pad(last, "src");
        GstPad *sink = gst_element_request_pad_simple(m_webrtc, "sink_%u");
        const bool linked = sink && gst_pad_link(src, sink) == GST_PAD_LINK_OK;
        gst_object_unref(src);
        if (sink)
            gst_object_unref(sink);
        if (!linked || !gst_element_link(tee, *branch.begin()))
            throw RtcError("cannot link a track to the connection");
    }

    QCoro::Task<SessionDescription> describe(const char *signal, const char *type)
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
                auto *ask = static_cast<Ask *>(data);
                Pending::Result r;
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
                gst_promise_unref(p);
            },
            new Ask{pending, type}, [](gpointer data) { delete static_cast<Ask *>(data); });
        g_signal_emit_by_name(m_webrtc, signal, nullptr, promise);
        const Pending::Result r = co_await future;
        if (!r.ok)
            throw RtcError("no description");
        co_return SessionDescription{r.sdp, QString::fromLatin1(type)};
    }

    QCoro::Task<> apply(const char *signal, SessionDescription d)
    {
        if (m_closed)
            throw RtcError("closed");
        GstSDPMessage *sdp = nullptr;
        if (gst_sdp_message_new_from_text(d.sdp.toUtf8().constData(), &sdp) != GST_SDP_OK)
            throw RtcError("unreadable description");
        const GstWebRTCSDPType type =
            d.type == QLatin1String("offer") ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER;
        GstWebRTCSessionDescription *desc = gst_webrtc_session_description_new(type, sdp);
        auto pending = std::make_shared<Pending>();
        pending->promise.start();
        QFuture<Pending::Result> future = pending->promise.future();
        m_pending << pending;
        GstPromise *promise = gst_promise_new_with_change_func(
            [](GstPromise *p, gpointer data) {
                Pending::Result r;
                if (gst_promise_wait(p) == GST_PROMISE_RESULT_REPLIED) {
                    const GstStructure *reply = gst_promise_get_reply(p);
                    r.ok = !reply || !gst_structure_has_field(reply, "error");
                }
                (*static_cast<PendingRef *>(data))->finish(r);
                gst_promise_unref(p);
            },
            new PendingRef(pending), [](gpointer data) { delete static_cast<PendingRef *>(data); });
        g_signal_emit_by_name(m_webrtc, signal, desc, promise);
        gst_webrtc_session_description_free(desc);
        const Pending::Result r = co_await future;
        if (!r.ok)
            throw RtcError("description refused");
    }

    static void onCandidate(GstElement *, guint mline, gchar *candidate, gpointer data)
    {
        const QString text = QString::fromUtf8(candidate);
        (*static_cast<BridgeRef *>(data))->post([target = (*static_cast<BridgeRef *>(data)), mline, text] {
            auto *self = static_cast<GstPeerConnection *>(target->target);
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

    static void onState(GstElement *webrtc, GParamSpec *, gpointer data)
    {
        GstWebRTCPeerConnectionState state = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
        g_object_get(webrtc, "connection-state", &state, nullptr);
        BridgeRef bridge = *static_cast<BridgeRef *>(data);
        bridge->post([bridge, state] {
            auto *self = static_cast<GstPeerConnection *>(bridge->target);
            if (self && !self->m_closed)
                self->stateNow(state);
        });
    }

    void stateNow(GstWebRTCPeerConnectionState state)
    {
        switch (state) {
        case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING:
            Q_EMIT stateChanged(PeerState::Connecting);
            break;
        case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED:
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

    void checkSilence()
    {
        if (m_closed || nowMs() - m_lastHeard.load() < kSilenceMs)
            return;
        m_watch.stop();
        Q_EMIT stateChanged(PeerState::Disconnected);
    }

    // A track of the peer: decoded, its video to the view, its sound to the
    // speaker (through the echo canceller's probe).
    static void onPad(GstElement *, GstPad *pad, gpointer data)
    {
        if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
            return;
        auto *self = *static_cast<GstPeerConnection **>(data);
        try {
            self->receive(pad);
        } catch (const RtcError &) {
            // A plugin missing for this track: the call goes on without it.
        }
    }

    // On a streaming thread; touches only GStreamer and the bridge.
    void receive(GstPad *pad)
    {
        GstCaps *caps = gst_pad_get_current_caps(pad);
        if (!caps)
            caps = gst_pad_query_caps(pad, nullptr);
        const GstStructure *s = gst_caps_get_structure(caps, 0);
        const gchar *media = gst_structure_get_string(s, "media");
        const QString kind = QString::fromLatin1(media ? media : "");
        gst_caps_unref(caps);
        gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad *, GstPadProbeInfo *, gpointer d) {
                static_cast<std::atomic<qint64> *>(d)->store(nowMs());
                return GST_PAD_PROBE_OK;
            },
            &m_lastHeard, nullptr);
        GstElement *decode = make("decodebin");
        BridgeRef bridge = m_bridge;
        std::shared_ptr<EnginePrivate> p = m_p;
        g_signal_connect_data(decode, "pad-added", G_CALLBACK(&GstPeerConnection::onDecoded),
                              bridgeData(bridge), dropBridgeData, GConnectFlags(0));
        gst_bin_add(GST_BIN(p->pipeline), decode);
        gst_element_sync_state_with_parent(decode);
        GstPad *sink = gst_element_get_static_pad(decode, "sink");
        gst_pad_link(pad, sink);
        gst_object_unref(sink);
        bridge->post([bridge, decode, kind] {
            auto *self = static_cast<GstPeerConnection *>(bridge->target);
            if (!self || self->m_closed)
                return;
            self->m_own << decode;
            Q_EMIT self->remoteTrack(kind, QStringLiteral("remote"));
        });
    }

    static void onDecoded(GstElement *decode, GstPad *pad, gpointer data)
    {
        try {
            playDecoded(decode, pad, data);
        } catch (const RtcError &) {
        }
    }

    static void playDecoded(GstElement *decode, GstPad *pad, gpointer data)
    {
        BridgeRef bridge = *static_cast<BridgeRef *>(data);
        GstCaps *caps = gst_pad_get_current_caps(pad);
        if (!caps)
            return;
        const bool video =
            g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "video/");
        gst_caps_unref(caps);
        GstElement *bin = GST_ELEMENT(gst_element_get_parent(decode));
        if (!bin)
            return;
        // Decoders of several peers get here on their own threads: one at a
        // time, so only one of them adds the echo probe.
        static std::mutex outputs;
        const std::lock_guard<std::mutex> lock(outputs);
        std::vector<GstElement *> els;
        if (video) {
            els = {make("queue"), make("videoconvert"), frameSink(bridge, [bridge](const QVideoFrame &f) {
                       auto *self = static_cast<GstPeerConnection *>(bridge->target);
                       if (self && self->m_remoteSink)
                           self->m_remoteSink->setVideoFrame(f);
                   })};
        } else {
            GstElement *out =
                make(hasFactory("autoaudiosink") && !qEnvironmentVariableIsSet("DORVEXA_RTC_MUTE")
                         ? "autoaudiosink"
                         : "fakesink");
            g_object_set(out, "sync", FALSE, nullptr);
            els = {make("queue"), make("audioconvert"), make("audioresample")};
            // The canceller listens to one probe by name; in a group call the
            // first peer's sound carries it and the others play beside it (a
            // second element of that name could not join the pipeline, and
            // that peer would go unheard).
            if (hasFactory("webrtcechoprobe") && qstrcmp(G_OBJECT_TYPE_NAME(out), "GstFakeSink") != 0 &&
                !hasElement(bin, "dorvexa_echo"))
                els.push_back(make("webrtcechoprobe", "dorvexa_echo"));
            els.push_back(out);
        }
        for (GstElement *e : els)
            gst_bin_add(GST_BIN(bin), e);
        for (size_t i = 1; i < els.size(); ++i)
            gst_element_link(els[i - 1], els[i]);
        for (GstElement *e : els)
            gst_element_sync_state_with_parent(e);
        GstPad *sink = gst_element_get_static_pad(els.front(), "sink");
        gst_pad_link(pad, sink);
        gst_object_unref(sink);
        gst_object_unref(bin);
        std::vector<GstElement *> owned = els;
        bridge->post([bridge, owned] {
            auto *self = static_cast<GstPeerConnection *>(bridge->target);
            if (self && !self->m_closed)
                for (GstElement *e : owned)
                    self->m_own << e;
        });
    }

    std::shared_ptr<EnginePrivate> m_p;
    BridgeRef m_bridge;
    GstElement *m_webrtc = nullptr;
    QList<GstElement *> m_own;
    QList<std::weak_ptr<Pending>> m_pending;
    QStringList m_localMids;
    QStringList m_remoteMids;
    QPointer<QVideoSink> m_remoteSink;
    QTimer m_watch;
    std::atomic<qint64> m_lastHeard{0};
    bool m_closed = false;
};

// The first device of a class the computer has, or null.
GstDevice *firstDevice(const char *deviceClass)
{
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, deviceClass, nullptr);
    GList *devices = gst_device_monitor_get_devices(monitor);
    GstDevice *found = devices ? GST_DEVICE(gst_object_ref(devices->data)) : nullptr;
    g_list_free_full(devices, gst_object_unref);
    gst_object_unref(monitor);
    return found;
}

} // namespace

GstRtcEngine::GstRtcEngine(AppContext &ctx, bool testSources)
    : RtcEngine(ctx)
    , d(std::make_shared<Private>())
{
    d->testSources = testSources;
}

// GStreamer starts with the first call, not with the app: reading its
// plugin registry takes a while.
bool GstRtcEngine::ready()
{
    if (d->pipeline)
        return true;
    if (!available())
        return false;
    d->pipeline = gst_pipeline_new("dorvexa-call");
    gst_element_set_state(d->pipeline, GST_STATE_PLAYING);
    return true;
}

GstRtcEngine::~GstRtcEngine() = default;

bool GstRtcEngine::available()
{
    if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, nullptr))
        return false;
    for (const char *f : {"webrtcbin", "nicesrc", "dtlssrtpenc", "opusenc", "vp8enc", "rtpopuspay",
                          "rtpvp8pay", "decodebin", "appsink", "volume", "videobalance", "videoconvert",
                          "audioconvert", "audiotestsrc", "videotestsrc", "tee", "queue"})
        if (!hasFactory(f))
            return false;
    return true;
}

QCoro::Task<RtcEngine::Capture> GstRtcEngine::openMedia(MediaRequest request)
{
    if (!ready())
        co_return Capture{nullptr, CaptureFailure::Unavailable};
    GstDevice *mic = nullptr;
    GstDevice *camera = nullptr;
    if (!d->testSources) {
        mic = firstDevice("Audio/Source");
        if (!mic)
            co_return Capture{nullptr, CaptureFailure::NoMicrophone};
        if (request.video) {
            camera = firstDevice("Video/Source");
            if (!camera) {
                gst_object_unref(mic);
                co_return Capture{nullptr, CaptureFailure::NoCamera};
            }
        }
    }
    Capture out;
    try {
        out.media = std::make_unique<GstLocalMedia>(d, request, mic, camera);
    } catch (const RtcError &) {
        out.failure = CaptureFailure::Unavailable;
    }
    if (mic)
        gst_object_unref(mic);
    if (camera)
        gst_object_unref(camera);
    co_return out;
}

std::unique_ptr<PeerConnection> GstRtcEngine::createPeerConnection(PeerConfig config)
{
    if (!ready())
        return nullptr;
    try {
        return std::make_unique<GstPeerConnection>(d, config);
    } catch (const RtcError &) {
        return nullptr;
    }
}
