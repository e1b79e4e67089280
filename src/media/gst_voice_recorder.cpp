/*
 * Records the microphone, or a test source, to an MPEG-4 file through one pipeline per recording.
 * start() has open() build and play the pipeline on a worker thread and keeps the result in
 * m_recording; stop() takes it from there and has finish() complete the file; abandon() takes it
 * and merely halts it. All three move m_serial on, which is how a start still waiting for its
 * device learns that it was overtaken. Workers get copies and shared pointers, not the recorder,
 * which may be destroyed while they run.
 */
#include "media/gst_voice_recorder.h"

#include "media/device_choice.h"
#include "media/gst_parts.h"
#include "media/gst_ref.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QtConcurrent>
#include <chrono>

using namespace gstcall;

namespace {
Q_LOGGING_CATEGORY(lcVoice, "dorvexa.media.voice")

// The muxer writes the file's index after the end of the stream; longer
// than this is a fault.
constexpr std::chrono::seconds kFinishWait{5};
// A device that has not started within this is not going to.
constexpr std::chrono::seconds kOpenWait{5};
constexpr const char *kVoiceFormat = "audio/x-raw,rate=44100,channels=2";
constexpr const char *kBitRate = "128000";
// AAC-LC encoders, the first one present taken.
constexpr const char *kEncoders[] = {"voaacenc", "avenc_aac", "fdkaacenc"};

GstElement *element(const char *factory)
{
    GstElement *e = gst_element_factory_make(factory, nullptr);
    if (!e)
        qCWarning(lcVoice) << "no voice messages without GStreamer's" << factory;
    return e;
}

GstElement *encoder()
{
    // Asked for before it is made, so that a missing encoder with another to fall back on logs no
    // warning.
    for (const char *factory : kEncoders)
        if (hasFactory(factory))
            return element(factory);
    qCWarning(lcVoice) << "no voice messages without an AAC encoder";
    return nullptr;
}

// The source of the recording: the microphone, or the test's.
GstElement *source(const QByteArray &testSource)
{
    if (!testSource.isEmpty()) {
        GError *raw = nullptr;
        // TRUE gives the bin ghost pads for its unlinked pads, so it links into the chain like a
        // single element.
        GstElement *bin = gst_parse_bin_from_description(testSource.constData(), TRUE, &raw);
        const ErrorRef error(raw);
        if (error)
            qCWarning(lcVoice) << "test source:" << error->message;
        return bin;
    }
    const std::shared_ptr<GstDevice> mic = chosenDevice("Audio/Source", DeviceUse::Recording);
    return mic ? gst_device_create_element(mic.get(), nullptr) : nullptr;
}

// Whether the pipeline reported an error within `wait`; the error goes to
// the log.
bool failed(GstElement *pipeline, GstClockTime wait)
{
    const GstRef<GstBus> bus = owned(gst_element_get_bus(pipeline));
    // Messages of other types are discarded on the way; a wait of 0 looks only at what is already
    // queued.
    GstMessage *message = gst_bus_timed_pop_filtered(bus.get(), wait, GST_MESSAGE_ERROR);
    if (!message)
        return false;
    GError *raw = nullptr;
    gst_message_parse_error(message, &raw, nullptr);
    const ErrorRef error(raw);
    qCWarning(lcVoice).noquote() << GST_OBJECT_NAME(GST_MESSAGE_SRC(message)) << ':'
                                 << (error ? error->message : "");
    gst_message_unref(message);
    return true;
}

GstClockTime nanoseconds(std::chrono::seconds s)
{
    return GstClockTime(std::chrono::duration_cast<std::chrono::nanoseconds>(s).count());
}
} // namespace

// Shared between the recorder and the workers: whoever lets go last brings the pipeline to NULL
// and frees it.
struct GstVoiceRecorder::Recording
{
    RunningRef pipeline;
    QString path;
};

namespace {
using RecordingRef = std::shared_ptr<GstVoiceRecorder::Recording>;

// On a worker thread: the chain built and playing, or null.
RecordingRef open(const QString &path, const QByteArray &testSource)
{
    auto out = std::make_shared<GstVoiceRecorder::Recording>();
    out->path = path;
    out->pipeline.reset(gst_pipeline_new("dorvexa-voice"));
    GstElement *src = source(testSource);
    GstElement *convert = element("audioconvert");
    GstElement *resample = element("audioresample");
    GstElement *caps = element("capsfilter");
    GstElement *aac = encoder();
    GstElement *mux = element("mp4mux");
    GstElement *file = element("filesink");
    GstElement *const chain[] = {src, convert, resample, caps, aac, mux, file};
    bool complete = true;
    // Elements that were made are added even when another is missing: the pipeline then owns them
    // and frees them on the null return.
    for (GstElement *e : chain) {
        if (e)
            gst_bin_add(GST_BIN(out->pipeline.get()), e);
        complete = complete && e;
    }
    if (!complete)
        return nullptr;
    const CapsRef format(gst_caps_from_string(kVoiceFormat));
    g_object_set(caps, "caps", format.get(), nullptr);
    // Parses the text into whatever type the chosen encoder's property has, where g_object_set
    // would need the exact C type.
    gst_util_set_object_arg(G_OBJECT(aac), "bitrate", kBitRate);
    g_object_set(file, "location", QFile::encodeName(path).constData(), nullptr);
    if (!gst_element_link_many(src, convert, resample, caps, aac, mux, file, nullptr)) {
        qCWarning(lcVoice) << "cannot link the recording's chain";
        return nullptr;
    }
    // The source's caps stay as it opened with: one asked to renegotiate as
    // it starts (pulsesrc's ring buffer) stops for good.
    keepSourceCaps(convert);
    // A live source may answer NO_PREROLL in place of SUCCESS, so the test is for FAILURE. Errors
    // already on the bus end the attempt too.
    if (gst_element_set_state(out->pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE ||
        gst_element_get_state(out->pipeline.get(), nullptr, nullptr, nanoseconds(kOpenWait)) ==
            GST_STATE_CHANGE_FAILURE ||
        failed(out->pipeline.get(), 0))
        return nullptr;
    return out;
}

// On a worker thread: the end of the stream sent through, the file closed.
bool finish(const RecordingRef &recording)
{
    GstElement *pipeline = recording->pipeline.get();
    // The event has to travel the whole chain before the pipeline goes to NULL, or the file would
    // be left without its index.
    gst_element_send_event(pipeline, gst_event_new_eos());
    const GstRef<GstBus> bus = owned(gst_element_get_bus(pipeline));
    GstMessage *message = gst_bus_timed_pop_filtered(bus.get(), nanoseconds(kFinishWait),
                                                     GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    // No message means the wait ran out; that and an error both count as not ended.
    const bool ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message)
        gst_message_unref(message);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    return ended;
}
} // namespace

GstVoiceRecorder::GstVoiceRecorder(QByteArray testSource)
    : m_testSource(std::move(testSource))
{
}

GstVoiceRecorder::~GstVoiceRecorder()
{
    abandon();
}

QCoro::Task<bool> GstVoiceRecorder::start(QString path)
{
    abandon();
    QPointer<GstVoiceRecorder> self(this);
    // From a count of 0, abandon() makes it 1 and this start takes 2; a stop() during the wait
    // makes it 3, and 2 no longer matches.
    const int serial = ++m_serial;
    const QByteArray testSource = m_testSource;
    QFuture<RecordingRef> opening = QtConcurrent::run([path, testSource] { return open(path, testSource); });
    RecordingRef opened = co_await opening;
    // The pointer is tested first, since m_serial is gone with the recorder.
    if (!self || serial != m_serial) {
        // Abandoned while the device opened: it stops where it started.
        if (opened)
            (void)QtConcurrent::run(
                [opened] { gst_element_set_state(opened->pipeline.get(), GST_STATE_NULL); });
        co_return false;
    }
    m_recording = std::move(opened);
    co_return m_recording != nullptr;
}

QCoro::Task<std::optional<QString>> GstVoiceRecorder::stop()
{
    // Taken out before the wait, so that an abandon() or a new start() meanwhile does not halt the
    // pipeline while its file is being completed.
    RecordingRef recording = std::exchange(m_recording, nullptr);
    // Counts even with nothing recording, so that a start still opening its device is discarded.
    ++m_serial;
    if (!recording)
        co_return std::nullopt;
    QFuture<bool> finishing = QtConcurrent::run([recording] { return finish(recording); });
    const bool ended = co_await finishing;
    const QString path = recording->path;
    // The size of a missing file is 0 as well, so it is refused like an empty one.
    if (!ended || QFileInfo(path).size() <= 0)
        co_return std::nullopt;
    co_return path;
}

void GstVoiceRecorder::abandon()
{
    ++m_serial;
    if (RecordingRef recording = std::exchange(m_recording, nullptr))
        (void)QtConcurrent::run(
            [recording] { gst_element_set_state(recording->pipeline.get(), GST_STATE_NULL); });
}
