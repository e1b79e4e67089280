#pragma once

// What the call engine's parts share: the pipeline they all live in, the
// hand-over from GStreamer's threads to the Qt thread, and small element
// helpers. Only the engine's own files include this.

#include "media/gst_ref.h"
#include "media/gst_rtc_engine.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVideoFrame>
#include <atomic>
#include <functional>
#include <gst/gst.h>
#include <memory>
#include <mutex>
#include <vector>

namespace gstcall {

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

// A copy of the bridge for a GLib signal's user data.
BridgeRef *bridgeData(const BridgeRef &b);
void dropBridgeData(gpointer data, GClosure *);

// The element, or RtcError when its plugin is missing.
GstElement *make(const char *factory, const char *name = nullptr);
bool hasFactory(const char *name);
// A capsfilter holding `caps`.
GstElement *capsOf(const char *caps);

// Brings an element added to the running pipeline to the state the pipeline
// heads for. While a sink waits for its first buffer the pipeline reads
// PAUSED, and a live source left in PAUSED records nothing.
void startInPipeline(GstElement *e);
// A sink that plays what comes without holding the pipeline until its first
// buffer (a bin, autoaudiosink, handles that inside itself).
void noHold(GstElement *sink);
// Upstream reconfigure events stop at `after`'s sink pad, before the live
// source feeding it: the caps past the source are fixed, and a source asked
// to renegotiate while it starts (pulsesrc's ring buffer) stops for good.
void keepSourceCaps(GstElement *after);

// The sound both the echo canceller and its probe run at: they must agree
// on rate and channels, and 48 kHz is Opus's own.
inline constexpr const char *kVoiceCaps = "audio/x-raw,format=S16LE,layout=interleaved,rate=48000,channels=1";

// An appsink whose RGBA frames go to `deliver` on the Qt thread.
GstElement *frameSink(const BridgeRef &bridge, std::function<void(const QVideoFrame &)> deliver);

qint64 nowMs();

} // namespace gstcall

namespace gstcall {
// Where the peers' sound goes, shared with the decoders' threads (it keeps
// no pipeline alive): the capture's echo probe while it is free to pass
// through, held with a reference, and counts of the buffers played.
struct Speaker
{
    std::mutex mutex;
    GstRef<GstElement> echoProbe;
    std::atomic<qint64> played{0};
    std::atomic<qint64> echoed{0}; // of those, passed through the probe
};
} // namespace gstcall

// The engine's pipeline, shared by its media and connections.
struct GstRtcEngine::Private
{
    bool testSources = false;
    gstcall::RunningRef pipeline;
    int serial = 0; // Qt thread only
    std::shared_ptr<gstcall::Speaker> speaker = std::make_shared<gstcall::Speaker>();

    ~Private();
    GstBin *bin() const { return GST_BIN(pipeline.get()); }
    // A name no other element of the pipeline has.
    QByteArray name(const char *what) { return QByteArray(what) + QByteArray::number(++serial); }
    // Stopped, then out of the pipeline: all of them stop before any is
    // unlinked, so no thread of theirs pushes into a pad that has gone.
    void drop(const QList<GstElement *> &elements);
    void drop(GstElement *e) { drop(QList<GstElement *>{e}); }
    // The probe the capture made: the peer's sound goes through it from now on.
    void offerEchoProbe(GstElement *probe);
    // The capture ends: its probe is no longer offered.
    void withdrawEchoProbe(GstElement *probe);
    // Elements added in one go, linked in order, then brought to the
    // pipeline's state from the last to the first; the last one. With
    // `holdFirst` the first (a live source) waits for startInPipeline().
    GstElement *chain(const std::vector<GstElement *> &elements, bool holdFirst = false);
};
