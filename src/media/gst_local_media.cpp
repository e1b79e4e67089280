/*
 * Builds and runs the local side of a call: microphone and camera chains that each end in a tee,
 * plus a preview branch off the video tee. build() makes the chains that were requested,
 * startAudio() starts the sound source separately, and setEnabled() silences or blackens a running
 * chain without taking it apart. Elements passed through own() are listed in m_own, which stop()
 * hands to the engine to drop. After stop(), starting, enabling and switching do nothing.
 */
#include "media/gst_local_media.h"

#include <utility>

using namespace gstcall;

GstLocalMedia::GstLocalMedia(std::shared_ptr<GstRtcEngine::Private> p)
    : m_p(std::move(p))
    , m_bridge(std::make_shared<Bridge>())
{
    m_bridge->target = this;
    m_stream = QString::fromLatin1(m_p->name("stream"));
}

GstLocalMedia::~GstLocalMedia()
{
    stop();
}

// Returns its argument so that an element can be recorded in m_own in the same expression that
// makes it.
GstElement *GstLocalMedia::own(GstElement *e)
{
    m_own << e;
    return e;
}

void GstLocalMedia::build(const MediaRequest &request, GstDevice *mic, GstDevice *camera)
{
    if (request.audio) {
        buildAudio(mic);
        // Listed only after buildAudio() returned: if it throws, no track is announced.
        m_tracks << Track{QStringLiteral("audio0"), QStringLiteral("audio")};
    }
    if (request.video) {
        buildVideo(camera);
        m_tracks << Track{QStringLiteral("video0"), QStringLiteral("video")};
    }
}

void GstLocalMedia::buildAudio(GstDevice *mic)
{
    GstElement *src = nullptr;
    if (mic) {
        src = gst_device_create_element(mic, nullptr);
        // The caller has to expect RtcError; a device that gives no element does not fall back to
        // the test tone, which is for a null `mic`.
        if (!src)
            throw RtcError("the microphone gives no source");
    } else {
        src = make("audiotestsrc");
        g_object_set(src, "is-live", TRUE, "wave", 0 /* sine */, nullptr);
    }
    std::vector<GstElement *> els{own(src), own(make("audioconvert")), own(make("audioresample")),
                                  own(capsOf(kVoiceCaps))};
    // The canceller looks its probe up by name as it starts and stops the
    // capture when there is none: the probe is made first. It waits in the
    // pipeline, unlinked, until the peer's sound passes through it on its
    // way to the speaker. Without the plugin the sound goes out as captured.
    if (GstRtcEngine::cancelsEcho()) {
        // Unique in the process: the canceller searches every pipeline's probes.
        static std::atomic<int> probes{0};
        const QByteArray name = "dorvexa_echo" + QByteArray::number(++probes);
        m_echoProbe = own(make("webrtcechoprobe", name.constData()));
        gst_bin_add(m_p->bin(), m_echoProbe);
        startInPipeline(m_echoProbe);
        GstElement *dsp = own(make("webrtcdsp"));
        g_object_set(dsp, "probe", name.constData(), nullptr);
        els.push_back(dsp);
        els.push_back(own(make("audioconvert")));
    }
    m_volume = own(make("volume"));
    m_audioTee = own(make("tee"));
    // A tee with nothing linked would otherwise return an error upstream and stop the source;
    // branches can come and go while it runs.
    g_object_set(m_audioTee, "allow-not-linked", TRUE, nullptr);
    els.push_back(m_volume);
    els.push_back(m_audioTee);
    m_p->chain(els, true);
    keepSourceCaps(els.at(1));
    m_audioSource = src;
    // Offered last, once the canceller that uses the probe is in the chain; stop() withdraws it
    // before the elements are dropped.
    if (m_echoProbe)
        m_p->offerEchoProbe(m_echoProbe);
}

void GstLocalMedia::buildVideo(GstDevice *camera)
{
    m_camera = shared(camera);
    GstElement *src = nullptr;
    if (camera) {
        src = gst_device_create_element(camera, nullptr);
        if (!src)
            throw RtcError("the camera gives no source");
    } else {
        src = make("videotestsrc");
        g_object_set(src, "is-live", TRUE, nullptr);
    }
    m_videoSource = own(src);
    m_videoConvert = own(make("videoconvert"));
    GstElement *scale = own(make("videoscale"));
    GstElement *rate = own(make("videorate"));
    // Scaler and rate converter bring what the camera gives to this one format: 1280x720 at 30
    // frames a second becomes 640x480 with every second frame dropped.
    GstElement *caps = own(capsOf("video/x-raw,width=640,height=480,framerate=15/1"));
    // Black frames while the camera is off: contrast and brightness to nothing.
    m_balance = own(make("videobalance"));
    m_videoTee = own(make("tee"));
    g_object_set(m_videoTee, "allow-not-linked", TRUE, nullptr);
    // The balance sits before the tee, so a camera switched off is black in the preview as well as
    // on the other branches.
    m_p->chain({m_videoSource, m_videoConvert, scale, rate, caps, m_balance, m_videoTee});
    keepSourceCaps(m_videoConvert);

    QPointer<GstLocalMedia> self(this);
    // The queue gives the preview its own streaming thread, apart from the one that feeds the tee.
    GstElement *queue = own(make("queue"));
    GstElement *convert = own(make("videoconvert"));
    // The weak pointer lets a frame that comes after this object is gone, or with no preview set,
    // be ignored.
    GstElement *preview = own(frameSink(m_bridge, [self](const QVideoFrame &f) {
        if (self && self->m_preview)
            self->m_preview->setVideoFrame(f);
    }));
    m_p->chain({queue, convert, preview});
    if (!gst_element_link(m_videoTee, queue))
        throw RtcError("cannot link the preview");
}

void GstLocalMedia::startAudio()
{
    // Starts the source once; without requested audio there is none to start.
    if (m_stopped || !m_audioSource || m_audioStarted)
        return;
    m_audioStarted = true;
    startInPipeline(m_audioSource);
}

void GstLocalMedia::setEnabled(const QString &kind, bool on)
{
    if (m_stopped)
        return;
    if (kind == QLatin1String("audio") && m_volume) {
        g_object_set(m_volume, "mute", on ? FALSE : TRUE, nullptr);
        m_audioOn = on;
    } else if (kind == QLatin1String("video") && m_balance) {
        // Contrast 1, brightness 0 and saturation 1 leave the picture unchanged; 0, -1 and 0 turn
        // it black while frames keep flowing.
        g_object_set(m_balance, "contrast", on ? 1.0 : 0.0, "brightness", on ? 0.0 : -1.0, "saturation",
                     on ? 1.0 : 0.0, nullptr);
        m_videoOn = on;
    }
}

bool GstLocalMedia::enabled(const QString &kind) const
{
    return kind == QLatin1String("audio") ? m_audioOn : m_videoOn;
}

void GstLocalMedia::stop()
{
    if (m_stopped)
        return;
    // Set first, so a second call, such as the destructor's after an explicit stop, returns above.
    // The bridge is cut before the elements that deliver frames through it are dropped.
    m_stopped = true;
    m_bridge->cut();
    m_p->withdrawEchoProbe(m_echoProbe);
    m_p->drop(std::exchange(m_own, {}));
}

namespace {
// A camera the computer has other than `current`, or null.
GstRef<GstDevice> otherCamera(GstDevice *current)
{
    const GstRef<GstDeviceMonitor> monitor = owned(gst_device_monitor_new());
    gst_device_monitor_add_filter(monitor.get(), "Video/Source", nullptr);
    const ObjectListRef devices(gst_device_monitor_get_devices(monitor.get()));
    if (g_list_length(devices.get()) < 2)
        return {};
    const TextRef name(gst_device_get_display_name(current));
    for (GList *l = devices.get(); l; l = l->next) {
        const TextRef other(gst_device_get_display_name(GST_DEVICE(l->data)));
        // Cameras are told apart by display name, so two with the same name count as one here. The
        // first listed with another name is taken.
        if (g_strcmp0(other.get(), name.get()) != 0)
            return shared(GST_DEVICE(l->data));
    }
    return {};
}
} // namespace

bool GstLocalMedia::switchNow()
{
    if (m_stopped || !m_camera)
        return false;
    GstRef<GstDevice> next = otherCamera(m_camera.get());
    // The new source is made before the old one is dropped: with no other camera, or one that
    // gives no element, the running picture is left untouched.
    GstElement *src = next ? gst_device_create_element(next.get(), nullptr) : nullptr;
    if (!src)
        return false;
    m_p->drop(m_videoSource);
    // Keeps m_own in step with the pipeline, so stop() does not drop the old source a second time.
    m_own.removeAll(m_videoSource);
    gst_bin_add(m_p->bin(), src);
    if (!gst_element_link(src, m_videoConvert)) {
        gst_bin_remove(m_p->bin(), src);
        return false;
    }
    startInPipeline(src);
    m_videoSource = src;
    m_own << src;
    // The next switch looks for a camera other than this one, so with two cameras of different
    // names the calls alternate.
    m_camera = std::move(next);
    return true;
}
