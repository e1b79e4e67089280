#include "media/gst_parts.h"

#include <QDateTime>
#include <QSize>
#include <QVideoFrameFormat>
#include <cstring>
#include <gst/app/gstappsink.h>
#include <string>
#include <utility>

namespace gstcall {

BridgeRef *bridgeData(const BridgeRef &b)
{
    return new BridgeRef(b);
}

void dropBridgeData(gpointer data, GClosure *)
{
    delete static_cast<BridgeRef *>(data);
}

GstElement *make(const char *factory, const char *name)
{
    GstElement *e = gst_element_factory_make(factory, name);
    if (!e)
        throw RtcError(std::string("missing GStreamer element ") + factory);
    return e;
}

bool hasFactory(const char *name)
{
    GstElementFactory *f = gst_element_factory_find(name);
    if (!f)
        return false;
    gst_object_unref(f);
    return true;
}

GstElement *capsOf(const char *text)
{
    GstElement *e = make("capsfilter");
    GstCaps *caps = gst_caps_from_string(text);
    g_object_set(e, "caps", caps, nullptr);
    gst_caps_unref(caps);
    return e;
}

namespace {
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
} // namespace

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

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace gstcall

GstRtcEngine::Private::~Private()
{
    {
        const std::lock_guard lock(speaker->mutex);
        if (speaker->echoProbe)
            gst_object_unref(std::exchange(speaker->echoProbe, nullptr));
    }
    if (pipeline) {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
}

void GstRtcEngine::Private::drop(const QList<GstElement *> &elements)
{
    for (GstElement *e : elements)
        gst_element_set_state(e, GST_STATE_NULL);
    for (GstElement *e : elements) {
        if (GST_OBJECT_PARENT(e) == GST_OBJECT_CAST(pipeline)) {
            gst_bin_remove(GST_BIN(pipeline), e);
        } else {
            // Made, but a later step failed before it joined the pipeline.
            gst_object_ref_sink(e);
            gst_object_unref(e);
        }
    }
}

void GstRtcEngine::Private::offerEchoProbe(GstElement *probe)
{
    const std::lock_guard lock(speaker->mutex);
    if (speaker->echoProbe)
        gst_object_unref(speaker->echoProbe);
    speaker->echoProbe = GST_ELEMENT(gst_object_ref(probe));
}

void GstRtcEngine::Private::withdrawEchoProbe(GstElement *probe)
{
    const std::lock_guard lock(speaker->mutex);
    if (probe && speaker->echoProbe == probe)
        gst_object_unref(std::exchange(speaker->echoProbe, nullptr));
}

GstElement *GstRtcEngine::Private::chain(const std::vector<GstElement *> &elements)
{
    for (GstElement *e : elements)
        gst_bin_add(GST_BIN(pipeline), e);
    GstElement *previous = nullptr;
    for (GstElement *e : elements) {
        if (previous && !gst_element_link(previous, e))
            throw RtcError("cannot link the media chain");
        previous = e;
    }
    // Downstream first: a live source that starts before the elements after
    // it meets inactive pads, and stops for good.
    for (auto e = elements.rbegin(); e != elements.rend(); ++e)
        gst_element_sync_state_with_parent(*e);
    return previous;
}
