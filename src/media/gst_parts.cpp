/*
 * Builds, starts and removes GStreamer elements for the call, and carries pictures from a
 * streaming thread to the Qt thread. make() yields elements nobody owns yet; chain() puts them
 * into the shared pipeline, links them and brings them to its state, and drop() takes them out
 * again. frameSink() posts copied frames over the bridge. The speaker's echo probe is touched here
 * only under the speaker's mutex.
 */
#include "media/gst_parts.h"

#include <QDateTime>
#include <QSize>
#include <QVideoFrameFormat>
#include <cstring>
#include <iterator>
#include <gst/app/gstappsink.h>
#include <string>
#include <utility>

using namespace gstcall;

namespace gstcall {

// The heap copy keeps the bridge alive while a signal stays connected; pass dropBridgeData() as
// the destroy notify, or that share is never given back.
BridgeRef *bridgeData(const BridgeRef &b)
{
    return new BridgeRef(b);
}

void dropBridgeData(gpointer data, GClosure *)
{
    delete static_cast<BridgeRef *>(data);
}

// The element has a floating reference, which the first bin it joins takes over; until then the
// caller must see that it is released.
GstElement *make(const char *factory, const char *name)
{
    GstElement *e = gst_element_factory_make(factory, name);
    if (!e)
        throw RtcError(std::string("missing GStreamer element ") + factory);
    return e;
}

bool hasFactory(const char *name)
{
    return owned(gst_element_factory_find(name)) != nullptr;
}

GstElement *capsOf(const char *text)
{
    GstElement *e = make("capsfilter");
    const CapsRef caps(gst_caps_from_string(text));
    g_object_set(e, "caps", caps.get(), nullptr);
    return e;
}

// The target is read, not the current state: in a pipeline that reads PAUSED on its way to
// PLAYING, the element goes to PLAYING. Without a parent nothing happens, so add the element to
// its bin first.
void startInPipeline(GstElement *e)
{
    const GstRef<GstObject> parent = owned(gst_element_get_parent(e));
    if (!parent)
        return;
    GST_OBJECT_LOCK(parent.get());
    const GstState target = GST_STATE_TARGET(parent.get());
    GST_OBJECT_UNLOCK(parent.get());
    gst_element_set_state(e, target);
}

void noHold(GstElement *sink)
{
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "async"))
        g_object_set(sink, "async", FALSE, nullptr);
    else if (GST_IS_BIN(sink))
        g_object_set(sink, "async-handling", TRUE, nullptr);
}

void keepSourceCaps(GstElement *after)
{
    const GstRef<GstPad> pad = owned(gst_element_get_static_pad(after, "sink"));
    if (!pad)
        return;
    gst_pad_add_probe(
        pad.get(), GST_PAD_PROBE_TYPE_EVENT_UPSTREAM,
        [](GstPad *, GstPadProbeInfo *info, gpointer) {
            return GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_RECONFIGURE ? GST_PAD_PROBE_DROP
                                                                                          : GST_PAD_PROBE_OK;
        },
        nullptr, nullptr);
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
        // Only rows wholly present in the buffer are copied: 640x480 has a stride of 2560, so
        // 1000000 bytes give 390 rows, not 480. Rows go one by one because the frame's own stride
        // may be wider.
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
    const CapsRef caps(gst_caps_from_string("video/x-raw,format=RGBA"));
    // One buffer is kept and a newer one replaces it, so a slow reader gets the latest picture
    // instead of stalling the stream. Without sync, frames pass on as they come, not by their
    // timestamps.
    g_object_set(sink, "caps", caps.get(), "max-buffers", 1, "drop", TRUE, "sync", FALSE, "async", FALSE,
                 "emit-signals", FALSE, nullptr);
    struct Target
    {
        BridgeRef bridge;
        std::function<void(const QVideoFrame &)> deliver;
    };
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink *s, gpointer data) -> GstFlowReturn {
        const SampleRef sample(gst_app_sink_pull_sample(s));
        if (!sample)
            return GST_FLOW_OK;
        const QVideoFrame frame = frameOf(sample.get());
        auto *t = static_cast<Target *>(data);
        // The lambda copies deliver because the sink and its Target may be gone when the Qt thread
        // runs it. An unusable frame is skipped yet still answers OK, as an error would stop the
        // stream.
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
    // The decoders' threads may hold the speaker past the pipeline.
    const std::lock_guard lock(speaker->mutex);
    speaker->echoProbe.reset();
}

void GstRtcEngine::Private::drop(const QList<GstElement *> &elements)
{
    for (GstElement *e : elements)
        gst_element_set_state(e, GST_STATE_NULL);
    for (GstElement *e : elements) {
        if (GST_OBJECT_PARENT(e) == GST_OBJECT_CAST(pipeline.get())) {
            gst_bin_remove(bin(), e);
        } else {
            // Made, but a later step failed before it joined the pipeline.
            const GstRef<GstObject> made(GST_OBJECT(gst_object_ref_sink(e)));
        }
    }
}

void GstRtcEngine::Private::offerEchoProbe(GstElement *probe)
{
    const std::lock_guard lock(speaker->mutex);
    speaker->echoProbe = shared(probe);
}

// A capture that ends late must not take its successor's probe: if A offers, then B offers, A's
// withdrawal finds B's probe and leaves it.
void GstRtcEngine::Private::withdrawEchoProbe(GstElement *probe)
{
    const std::lock_guard lock(speaker->mutex);
    if (probe && speaker->echoProbe.get() == probe)
        speaker->echoProbe.reset();
}

// Elements join the pipeline before linking, since a link needs a common parent. A failed link
// throws with them still inside, so the caller must have noted them for drop() beforehand.
GstElement *GstRtcEngine::Private::chain(const std::vector<GstElement *> &elements, bool holdFirst)
{
    for (GstElement *e : elements)
        gst_bin_add(bin(), e);
    GstElement *previous = nullptr;
    for (GstElement *e : elements) {
        if (previous && !gst_element_link(previous, e))
            throw RtcError("cannot link the media chain");
        previous = e;
    }
    // Downstream first: a live source that starts before the elements after
    // it meets inactive pads, and stops for good.
    const auto last = holdFirst ? std::prev(elements.rend()) : elements.rend();
    // With {a, b, c} and holdFirst, this starts c, then b, and stops short of a.
    for (auto e = elements.rbegin(); e != last; ++e)
        startInPipeline(*e);
    return previous;
}
