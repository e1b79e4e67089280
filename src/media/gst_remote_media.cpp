// What a peer connection receives: each track of the peer decoded, its
// video to the view, its sound to the speaker through the echo probe of the
// capture, so that the canceller hears what the speaker plays.
#include "media/gst_peer_connection.h"

#include <QCoreApplication>

using namespace gstcall;

using EngineRef = std::weak_ptr<GstRtcEngine::Private>;

// What a decoder of this connection needs on its own thread.
struct gstcall::Decoded
{
    BridgeRef bridge;
    std::shared_ptr<Speaker> speaker;
    EngineRef engine;
};

namespace {

// Elements a streaming thread added to the pipeline go to their connection
// on the Qt thread; when it has closed meanwhile they leave the pipeline
// there (a sink left behind would wait for data for ever). Always through
// the application object: a cut bridge delivers nothing.
template <typename Then>
void handOver(const BridgeRef &bridge, const EngineRef &engine, std::vector<GstElement *> els, Then then)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [bridge, engine, els = std::move(els), then] {
            auto *self = static_cast<GstPeerConnection *>(bridge->target);
            if (self && self->adopt(els)) {
                then(*self);
                return;
            }
            if (const auto p = engine.lock())
                p->drop(QList<GstElement *>(els.begin(), els.end()));
        },
        Qt::QueuedConnection);
}

const char *speakerFactory()
{
    return hasFactory("autoaudiosink") && !qEnvironmentVariableIsSet("DORVEXA_RTC_MUTE") ? "autoaudiosink"
                                                                                         : "fakesink";
}

// The echo probe, when it is in this bin and no other peer's sound passes
// through it. With the speaker's lock held.
GstElement *freeEchoProbe(const Speaker &speaker, GstElement *bin)
{
    GstElement *probe = speaker.echoProbe.get();
    if (!probe || GST_OBJECT_PARENT(probe) != GST_OBJECT_CAST(bin))
        return nullptr;
    bool linked = false;
    for (const char *name : {"sink", "src"}) {
        const GstRef<GstPad> pad = owned(gst_element_get_static_pad(probe, name));
        linked = linked || gst_pad_is_linked(pad.get());
    }
    return linked ? nullptr : probe;
}

// Adds `els` to the bin, links them in order and starts them, the last
// first (the decoder's pad is linked to them only afterwards).
void start(GstElement *bin, const std::vector<GstElement *> &els)
{
    for (GstElement *e : els)
        gst_bin_add(GST_BIN(bin), e);
    for (size_t i = 1; i < els.size(); ++i)
        gst_element_link(els[i - 1], els[i]);
    for (auto e = els.rbegin(); e != els.rend(); ++e)
        startInPipeline(*e);
}

// Counts the buffers that reach the speaker `out`.
void count(GstElement *out, const std::shared_ptr<Speaker> &speaker, bool throughProbe)
{
    struct Counted
    {
        std::shared_ptr<Speaker> speaker;
        bool throughProbe;
    };
    const GstRef<GstPad> pad = owned(gst_element_get_static_pad(out, "sink"));
    gst_pad_add_probe(
        pad.get(), GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad *, GstPadProbeInfo *, gpointer d) {
            const auto *c = static_cast<const Counted *>(d);
            ++c->speaker->played;
            if (c->throughProbe)
                ++c->speaker->echoed;
            return GST_PAD_PROBE_OK;
        },
        new Counted{speaker, throughProbe}, [](gpointer d) { delete static_cast<Counted *>(d); });
}

// The peer's sound to the speaker; the elements made for it. In a group
// call the first peer's sound carries the probe (it takes one stream) and
// the others play beside it until that peer leaves.
std::vector<GstElement *> playSound(GstElement *bin, const std::shared_ptr<Speaker> &speaker)
{
    GstElement *out = make(speakerFactory());
    g_object_set(out, "sync", FALSE, nullptr);
    noHold(out);
    std::vector<GstElement *> els{make("queue"), make("audioconvert"), make("audioresample"),
                                  capsOf(kVoiceCaps)};
    const std::lock_guard lock(speaker->mutex);
    GstElement *probe = freeEchoProbe(*speaker, bin);
    count(out, speaker, probe != nullptr);
    gst_bin_add(GST_BIN(bin), out);
    startInPipeline(out);
    start(bin, els);
    if (probe)
        gst_element_link_many(els.back(), probe, out, nullptr);
    else
        gst_element_link(els.back(), out);
    els.push_back(out);
    return els;
}

} // namespace

void GstPeerConnection::onPad(GstElement *, GstPad *pad, gpointer data)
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
void GstPeerConnection::receive(GstPad *pad)
{
    CapsRef caps(gst_pad_get_current_caps(pad));
    if (!caps)
        caps.reset(gst_pad_query_caps(pad, nullptr));
    const GstStructure *s = gst_caps_get_structure(caps.get(), 0);
    const gchar *media = s ? gst_structure_get_string(s, "media") : nullptr;
    const QString kind = QString::fromLatin1(media ? media : "");
    gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad *, GstPadProbeInfo *, gpointer d) {
            static_cast<std::atomic<qint64> *>(d)->store(nowMs());
            return GST_PAD_PROBE_OK;
        },
        &m_lastHeard, nullptr);
    GstElement *decode = make("decodebin");
    const BridgeRef bridge = m_bridge;
    const EngineRef engine = m_p;
    g_signal_connect_data(
        decode, "pad-added", G_CALLBACK(&GstPeerConnection::onDecoded), new Decoded{bridge, m_p->speaker, engine},
        [](gpointer d, GClosure *) { delete static_cast<Decoded *>(d); }, GConnectFlags(0));
    gst_bin_add(m_p->bin(), decode);
    startInPipeline(decode);
    const GstRef<GstPad> sink = owned(gst_element_get_static_pad(decode, "sink"));
    gst_pad_link(pad, sink.get());
    handOver(bridge, engine, {decode},
             [kind](GstPeerConnection &self) { Q_EMIT self.remoteTrack(kind, QStringLiteral("remote")); });
}

void GstPeerConnection::onDecoded(GstElement *decode, GstPad *pad, gpointer data)
{
    const auto *d = static_cast<const Decoded *>(data);
    try {
        playDecoded(decode, pad, *d);
    } catch (const RtcError &) {
    }
}

void GstPeerConnection::playDecoded(GstElement *decode, GstPad *pad, const Decoded &d)
{
    const BridgeRef &bridge = d.bridge;
    const CapsRef caps(gst_pad_get_current_caps(pad));
    if (!caps || gst_caps_is_empty(caps.get()))
        return;
    const bool video = g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps.get(), 0)), "video/");
    const GstRef<GstElement> parent = owned(GST_ELEMENT(gst_element_get_parent(decode)));
    if (!parent)
        return;
    GstElement *bin = parent.get();
    std::vector<GstElement *> els;
    if (video) {
        els = {make("queue"), make("videoconvert"), frameSink(bridge, [bridge](const QVideoFrame &f) {
                   auto *self = static_cast<GstPeerConnection *>(bridge->target);
                   if (self && self->m_remoteSink)
                       self->m_remoteSink->setVideoFrame(f);
               })};
        start(bin, els);
    } else {
        els = playSound(bin, d.speaker);
    }
    const GstRef<GstPad> sink = owned(gst_element_get_static_pad(els.front(), "sink"));
    gst_pad_link(pad, sink.get());
    handOver(bridge, d.engine, els, [](GstPeerConnection &) {});
}

bool GstPeerConnection::adopt(const std::vector<GstElement *> &elements)
{
    if (m_closed)
        return false;
    for (GstElement *e : elements)
        m_own << e;
    return true;
}
