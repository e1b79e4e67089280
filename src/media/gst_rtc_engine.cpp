#include "media/gst_rtc_engine.h"

#include "media/device_choice.h"
#include "media/gst_local_media.h"
#include "media/gst_parts.h"
#include "media/gst_peer_connection.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPointer>
#include <QtConcurrent>
#include <optional>

using namespace gstcall;

namespace {
Q_LOGGING_CATEGORY(lcCallMedia, "dorvexa.call.media")

// What a call cannot do without.
constexpr const char *kNeeded[] = {"webrtcbin",    "nicesrc",       "dtlssrtpenc",  "opusenc",
                                   "vp8enc",       "rtpopuspay",    "rtpvp8pay",    "decodebin",
                                   "appsink",      "volume",        "videobalance", "videoconvert",
                                   "audioconvert", "audioresample", "capsfilter",   "audiotestsrc",
                                   "videotestsrc", "tee",           "queue"};
// What it uses where the computer has it.
constexpr const char *kWanted[] = {"webrtcdsp", "webrtcechoprobe", "autoaudiosink", "opusdec", "vp8dec"};

// Loads the factory's plugin now rather than at the first element.
bool load(const char *factory)
{
    const GstRef<GstElementFactory> f = owned(gst_element_factory_find(factory));
    if (!f)
        return false;
    // The loaded feature's reference is of no further use.
    const GstRef<GstPluginFeature> loaded = owned(gst_plugin_feature_load(GST_PLUGIN_FEATURE(f.get())));
    return true;
}

// Errors of the pipeline's elements go to the log (a chain that stops
// says why); nothing else is kept, so the bus does not fill up.
GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError *raw = nullptr;
        gst_message_parse_error(message, &raw, nullptr);
        const ErrorRef error(raw);
        qCWarning(lcCallMedia).noquote()
            << GST_OBJECT_NAME(GST_MESSAGE_SRC(message)) << ':' << (error ? error->message : "");
    }
    return GST_BUS_DROP;
}

using DeviceRef = std::shared_ptr<GstDevice>;

struct Devices
{
    DeviceRef mic;
    DeviceRef camera;
};
} // namespace

GstRtcEngine::GstRtcEngine(AppContext &ctx, bool testSources)
    : RtcEngine(ctx)
    , d(std::make_shared<Private>())
{
    d->testSources = testSources;
}

GstRtcEngine::~GstRtcEngine() = default;

bool GstRtcEngine::warmUp()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, nullptr))
            return;
        for (const char *f : kNeeded)
            if (!load(f))
                return;
        for (const char *f : kWanted)
            load(f);
        ok = true;
    });
    return ok;
}

bool GstRtcEngine::cancelsEcho()
{
    // The canceller stops the capture where it finds no probe: both or none.
    return warmUp() && hasFactory("webrtcdsp") && hasFactory("webrtcechoprobe");
}

QCoro::Task<> GstRtcEngine::prepare()
{
    // Shared by every engine: GStreamer starts once in the process.
    static std::optional<QFuture<bool>> warming;
    if (!warming)
        warming = QtConcurrent::run(&GstRtcEngine::warmUp);
    QFuture<bool> done = *warming;
    co_await done;
}

// The pipeline is made at the first call, after prepare(); without it the
// start happens here, on the caller's thread.
bool GstRtcEngine::ready()
{
    if (d->pipeline)
        return true;
    if (!warmUp())
        return false;
    d->pipeline.reset(gst_pipeline_new("dorvexa-call"));
    // One clock for the pipeline's life: a speaker added when a peer's sound
    // arrives would otherwise offer its own and shift every running time.
    const GstRef<GstClock> clock = owned(gst_system_clock_obtain());
    gst_pipeline_use_clock(GST_PIPELINE(d->pipeline.get()), clock.get());
    const GstRef<GstBus> bus = owned(gst_element_get_bus(d->pipeline.get()));
    gst_bus_set_sync_handler(bus.get(), &onBusMessage, nullptr, nullptr);
    gst_element_set_state(d->pipeline.get(), GST_STATE_PLAYING);
    return true;
}

QCoro::Task<RtcEngine::Capture> GstRtcEngine::openMedia(MediaRequest request)
{
    QPointer<GstRtcEngine> self(this);
    co_await prepare();
    if (!self || !ready())
        co_return Capture{nullptr, CaptureFailure::Unavailable};
    Devices found;
    if (!d->testSources) {
        const bool video = request.video;
        QFuture<Devices> looking = QtConcurrent::run([video] {
            Devices out{chosenDevice("Audio/Source"), nullptr};
            if (out.mic && video)
                out.camera = chosenDevice("Video/Source");
            return out;
        });
        found = co_await looking;
        if (!self)
            co_return Capture{nullptr, CaptureFailure::Unavailable};
        if (!found.mic)
            co_return Capture{nullptr, CaptureFailure::NoMicrophone};
        if (request.video && !found.camera)
            co_return Capture{nullptr, CaptureFailure::NoCamera};
    }
    Capture out;
    auto media = std::make_unique<GstLocalMedia>(d);
    try {
        media->build(request, found.mic.get(), found.camera.get());
        out.media = std::move(media);
    } catch (const RtcError &e) {
        qCWarning(lcCallMedia) << "no capture:" << e.what();
        media->stop();
        out.failure = CaptureFailure::Unavailable;
    }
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

qint64 GstRtcEngine::soundPlayed() const
{
    return d->speaker->played.load();
}

qint64 GstRtcEngine::soundEchoed() const
{
    return d->speaker->echoed.load();
}

QStringList GstRtcEngine::elementFactories() const
{
    QStringList out;
    if (!d->pipeline)
        return out;
    const IteratorRef it(gst_bin_iterate_elements(d->bin()));
    GValue item = G_VALUE_INIT;
    for (;;) {
        const GstIteratorResult step = gst_iterator_next(it.get(), &item);
        if (step == GST_ITERATOR_RESYNC) {
            // The streaming threads changed the bin meanwhile: list it anew.
            gst_iterator_resync(it.get());
            out.clear();
            continue;
        }
        if (step != GST_ITERATOR_OK)
            break;
        auto *e = GST_ELEMENT(g_value_get_object(&item));
        if (GstElementFactory *f = gst_element_get_factory(e))
            out << QString::fromLatin1(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(f)));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    return out;
}
