#include "app_window.h"
#include "core/navigator.h"
#include "media/gst_voice_recorder.h"
#include "media/qt_media_backend.h"
#include "platform/image_picker.h"
#include "platform/media_backend.h"
#include "platform/voice_recorder.h"
#include "test_context.h"
#include "using_media_backend.h"

#include <QCamera>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>
#include <QtTest>
#include <gst/gst.h>

namespace {

// The UI thread's longest wait between two turns of a 5 ms timer since the
// last restart().
class Beat
{
public:
    Beat()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            ++m_turns;
        });
        m_timer.start(5);
    }
    bool turning() const { return m_turns > 3; }
    void restart()
    {
        m_last = m_clock.elapsed();
        m_longest = 0;
    }
    qint64 longest() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_turns = 0;
};

// The real media stack with a tone for the microphone, as this computer may
// have none: the recording's chain, encoder and file are the real ones.
struct ToneForMicrophone final : MediaBackend
{
    QtMediaBackend &real = QtMediaBackend::instance();

    void start() override { real.start(); }
    std::unique_ptr<SoundEffect> makeSoundEffect() override { return real.makeSoundEffect(); }
    std::unique_ptr<AudioRecorder> makeRecorder() override
    {
        return std::make_unique<GstVoiceRecorder>("audiotestsrc is-live=true wave=sine");
    }
    bool hasCamera() override { return real.hasCamera(); }
    bool hasMicrophone() override { return true; }
    std::unique_ptr<RtcEngine> makeRtcEngine(AppContext &ctx) override { return real.makeRtcEngine(ctx); }
};

// The real media stack, but its look at the devices finds a camera whether
// or not Qt Multimedia lists one (a camera unplugged as the page opens).
struct CameraClaimed final : MediaBackend
{
    QtMediaBackend &real = QtMediaBackend::instance();

    void start() override { real.start(); }
    std::unique_ptr<SoundEffect> makeSoundEffect() override { return real.makeSoundEffect(); }
    std::unique_ptr<AudioRecorder> makeRecorder() override { return real.makeRecorder(); }
    bool hasCamera() override { return true; }
    bool hasMicrophone() override { return real.hasMicrophone(); }
    std::unique_ptr<RtcEngine> makeRtcEngine(AppContext &ctx) override { return real.makeRtcEngine(ctx); }
};

// The real picker, as on a computer whose system lists a camera device: the
// photo page opens and the media stack looks.
class CameraListed final : public ImagePicker
{
public:
    using ImagePicker::ImagePicker;

protected:
    bool camerasListed() const override { return true; }
};

// The caps of the file's first stream as GStreamer's MPEG-4 demuxer reads
// them; empty when it reads none.
QString streamCaps(const QString &path)
{
    const QByteArray launch =
        "filesrc location=\"" + QFile::encodeName(path) + "\" ! qtdemux ! fakesink name=out";
    GstElement *pipeline = gst_parse_launch(launch.constData(), nullptr);
    if (!pipeline)
        return {};
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND);
    QString out;
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    GstPad *pad = gst_element_get_static_pad(sink, "sink");
    if (GstCaps *caps = gst_pad_get_current_caps(pad)) {
        gchar *text = gst_caps_to_string(caps);
        out = QString::fromUtf8(text);
        g_free(text);
        gst_caps_unref(caps);
    }
    gst_object_unref(pad);
    gst_object_unref(sink);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return out;
}

// Every Qt Multimedia camera in the item's tree (Loaders' items included).
int camerasIn(QQuickItem *item)
{
    int found = int(item->findChildren<QCamera *>().size());
    for (QQuickItem *child : item->childItems())
        found += camerasIn(child);
    return found;
}

} // namespace

// The media stack starts off the UI thread: GStreamer with its plugin
// registry (built anew here, as after an update of the plugins), Qt
// Multimedia's backend and the look at the devices, while the window keeps
// drawing; the voice recorder and the capture pages wait for it.
class MediaStartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!gst_is_initialized(), "GStreamer started before the test");
        // A registry of its own: built anew at the first start.
        qputenv("GST_REGISTRY", QFile::encodeName(m_dir.filePath(QStringLiteral("registry.bin"))));
    }

    // First in the process: the whole start, registry included, runs while
    // the UI thread keeps its 5 ms timer, then the recording opens and
    // finishes its file off it too. The file is AAC-LC, 44.1 kHz, stereo,
    // in MPEG-4.
    void voiceRecordingKeepsTheUiThreadTurning()
    {
        TestContext t;
        ToneForMicrophone tone;
        UsingMediaBackend inUse(&tone);
        VoiceRecorder recorder(t.ctx());
        const QString path = t.dir.filePath(QStringLiteral("voice_1.m4a"));
        Beat beat;
        QTRY_VERIFY(beat.turning());
        beat.restart();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(await(recorder.microphoneGranted()));
        QVERIFY(await(recorder.start(path)));
        const qint64 took = clock.elapsed();
        const qint64 startPause = beat.longest();
        QVERIFY(gst_is_initialized());
        QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("registry.bin"))));

        // Some sound, then the end: the muxer writes the file's index.
        QTRY_VERIFY(QFileInfo(path).size() > 8 * 1024);
        beat.restart();
        QCOMPARE(await(recorder.stop()), std::optional<QString>(path));
        const qint64 stopPause = beat.longest();
        qInfo("started in %lld ms; the UI thread's longest pause meanwhile %lld ms, while stopping %lld ms",
              took, startPause, stopPause);
        // Done on the UI thread, the pause would be the whole start; a bound
        // in milliseconds alone fails on a busy machine.
        const qint64 bound = std::max<qint64>(500, took / 2);
        QVERIFY2(startPause < bound, qPrintable(QStringLiteral("the UI thread stood %1 ms").arg(startPause)));
        QVERIFY2(stopPause < bound, qPrintable(QStringLiteral("the UI thread stood %1 ms").arg(stopPause)));

        const QString caps = streamCaps(path);
        QVERIFY2(caps.startsWith(QStringLiteral("audio/mpeg")), qPrintable(caps));
        for (const char *field :
             {"mpegversion=(int)4", "rate=(int)44100", "channels=(int)2", "profile=(string)lc"})
            QVERIFY2(caps.contains(QLatin1String(field)), qPrintable(caps));
    }

    // The capture pages open at once, busy, with nothing of Qt Multimedia on
    // them while the stack starts; then, where Qt Multimedia lists no camera,
    // they say so and make no camera: Qt's capture would show and record a
    // test picture in its place. The stack's own look at the devices is the
    // real one, or one that claims a camera Qt does not list.
    void capturePagesWithoutACamera_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("claimed");
        QTest::newRow("video, this computer") << true << false;
        QTest::newRow("photo, this computer") << false << false;
        QTest::newRow("video, a camera claimed but not listed") << true << true;
        QTest::newRow("photo, a camera claimed but not listed") << false << true;
    }
    void capturePagesWithoutACamera()
    {
        QFETCH(bool, video);
        QFETCH(bool, claimed);
        TestContext t;
        CameraClaimed claiming;
        UsingMediaBackend inUse(claimed ? static_cast<MediaBackend *>(&claiming)
                                        : &QtMediaBackend::instance());
        AppWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        CameraListed picker(t.ctx());
        Navigator &nav = t->get<Navigator>();
        const int depth = nav.depth();

        QCoro::Task<std::optional<QString>> videoTask;
        QCoro::Task<std::optional<ImagePicker::Picked>> photoTask;
        if (video)
            videoTask = picker.recordVideo(t.dir.path());
        else
            photoTask = picker.pick(ImagePicker::Camera, 80, 800);
        QCOMPARE(nav.depth(), depth + 1);
        const QUrl url = video ? ImagePicker::videoPage() : ImagePicker::photoPage();
        QCOMPARE(nav.routes().last().url, url);
        QCOMPARE(nav.routes().last().properties.value("checking").toBool(), true);
        QCOMPARE(nav.routes().last().properties.value("live").toBool(), false);
        QQuickItem *page = nav.topItem();
        QVERIFY(page);
        QCOMPARE(camerasIn(page), 0);

        QTRY_VERIFY(!page->property("checking").toBool());
        QVERIFY(nextFrame(w.window));
        // What Qt's capture would open: its own list of cameras.
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("this computer has a camera");
        QQuickItem *error = findItem(page, QStringLiteral("cameraError"));
        QVERIFY(error && error->isVisible());
        QCOMPARE(error->property("text").toString(), QStringLiteral("Kamera topilmadi"));
        QQuickItem *button =
            findItem(page, video ? QStringLiteral("recordVideoButton") : QStringLiteral("shutterButton"));
        QVERIFY(button);
        QVERIFY(!button->isEnabled());
        QCOMPARE(camerasIn(page), 0);
        // The picker keeps what the stack found for the sheets that ask next.
        QCOMPARE(picker.hasCamera(), claimed);

        nav.pop();
        if (video)
            QCOMPARE(await(std::move(videoTask)), std::nullopt);
        else
            QVERIFY(!await(std::move(photoTask)).has_value());
        // Qt's device list says so where the computer has no sound server.
        w.warnings.messages.removeIf([](const QString &m) { return m.startsWith("PulseAudioService:"); });
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(MediaStartTest)
#include "test_media_start.moc"
