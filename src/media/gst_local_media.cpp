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
    if (m_camera)
        gst_object_unref(m_camera);
}

GstElement *GstLocalMedia::own(GstElement *e)
{
    m_own << e;
    return e;
}

void GstLocalMedia::build(const MediaRequest &request, GstDevice *mic, GstDevice *camera)
{
    if (request.audio) {
        buildAudio(mic);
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
        gst_bin_add(GST_BIN(m_p->pipeline), m_echoProbe);
        gst_element_sync_state_with_parent(m_echoProbe);
        GstElement *dsp = own(make("webrtcdsp"));
        g_object_set(dsp, "probe", name.constData(), nullptr);
        els.push_back(dsp);
        els.push_back(own(make("audioconvert")));
    }
    m_volume = own(make("volume"));
    m_audioTee = own(make("tee"));
    g_object_set(m_audioTee, "allow-not-linked", TRUE, nullptr);
    els.push_back(m_volume);
    els.push_back(m_audioTee);
    m_p->chain(els);
    if (m_echoProbe)
        m_p->offerEchoProbe(m_echoProbe);
}

void GstLocalMedia::buildVideo(GstDevice *camera)
{
    m_camera = camera ? GST_DEVICE(gst_object_ref(camera)) : nullptr;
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
    GstElement *caps = own(capsOf("video/x-raw,width=640,height=480,framerate=15/1"));
    // Black frames while the camera is off: contrast and brightness to nothing.
    m_balance = own(make("videobalance"));
    m_videoTee = own(make("tee"));
    g_object_set(m_videoTee, "allow-not-linked", TRUE, nullptr);
    m_p->chain({m_videoSource, m_videoConvert, scale, rate, caps, m_balance, m_videoTee});

    QPointer<GstLocalMedia> self(this);
    GstElement *queue = own(make("queue"));
    GstElement *convert = own(make("videoconvert"));
    GstElement *preview = own(frameSink(m_bridge, [self](const QVideoFrame &f) {
        if (self && self->m_preview)
            self->m_preview->setVideoFrame(f);
    }));
    m_p->chain({queue, convert, preview});
    if (!gst_element_link(m_videoTee, queue))
        throw RtcError("cannot link the preview");
}

void GstLocalMedia::setEnabled(const QString &kind, bool on)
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

bool GstLocalMedia::enabled(const QString &kind) const
{
    return kind == QLatin1String("audio") ? m_audioOn : m_videoOn;
}

void GstLocalMedia::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_bridge->cut();
    m_p->withdrawEchoProbe(m_echoProbe);
    m_p->drop(std::exchange(m_own, {}));
}

bool GstLocalMedia::switchNow()
{
    if (m_stopped || !m_camera)
        return false;
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
    GList *devices = gst_device_monitor_get_devices(monitor);
    GstDevice *next = nullptr;
    if (g_list_length(devices) > 1) {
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
