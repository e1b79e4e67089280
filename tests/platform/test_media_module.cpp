#include "core/app_context.h"
#include "media/gst_rtc_engine.h"
#include "media/qt_media_backend.h"
#include "platform/image_picker.h"
#include "platform/media_backend.h"
#include "platform/ring_player.h"
#include "platform/system_sound.h"
#include "platform/voice_recorder.h"
#include "rtc/module_rtc_engine.h"
#include "test_context.h"
#include "using_media_backend.h"

#include <QRegularExpression>
#include <QtConcurrent>
#include <QtTest>
#include <gst/gst.h>

namespace {
const QString kAlert = QStringLiteral("assets/ringtones/alert.wav");
} // namespace

class MediaModuleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The module as built beside the app: its own code, the app's types.
    void realModuleServesTheApp()
    {
        // As MediaModule::start() does at the first use: a worker thread
        // opens the module and starts its media stack; the UI thread then
        // opens a module already loaded.
        QFuture<MediaBackend *> starting = QtConcurrent::run([] {
            MediaBackend *opened = MediaModule::open(QStringLiteral(DORVEXA_MEDIA_MODULE_FILE));
            if (opened)
                opened->start();
            return opened;
        });
        QTRY_VERIFY(starting.isFinished());
        QVERIFY(gst_is_initialized());

        MediaBackend *media = MediaModule::open(QStringLiteral(DORVEXA_MEDIA_MODULE_FILE));
        QVERIFY(media);
        QCOMPARE(starting.result(), media);
        QVERIFY(media != &QtMediaBackend::instance());
        QCOMPARE(MediaModule::open(QStringLiteral(DORVEXA_MEDIA_MODULE_FILE)), media);

        // Its objects are of the app's types: one type each in the process.
        std::unique_ptr<SoundEffect> sound = media->makeSoundEffect();
        QCOMPARE(sound->metaObject(), &SoundEffect::staticMetaObject);
        QCOMPARE(media->makeRecorder()->metaObject()->superClass(), &AudioRecorder::staticMetaObject);

        TestContext t;
        UsingMediaBackend inUse(media);
        // Whether it sounds depends on this computer's audio device.
        RingPlayer ring(t.ctx());
        ring.playLooping(kAlert);
        ring.stop();
        t->get<SystemSound>().playAlert();

        QCOMPARE(media->makeRtcEngine(t.ctx())->metaObject()->superClass(), &RtcEngine::staticMetaObject);
        ModuleRtcEngine engine(t.ctx());
        await(engine.prepare());
        // Nothing on this computer may capture, but the answer is typed.
        const RtcEngine::Capture capture = await(engine.openMedia(MediaRequest{}));
        QVERIFY(capture.media || capture.failure != RtcEngine::CaptureFailure::None);
        std::unique_ptr<PeerConnection> pc = engine.createPeerConnection(PeerConfig{});
        if (!pc)
            QSKIP("GStreamer's WebRTC plugins are missing here");
        QVERIFY(qobject_cast<PeerConnection *>(pc.get()));
        pc->close();
    }

    void moduleThatCannotLoadIsNone()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no sound, camera or calls")));
        QCOMPARE(MediaModule::open(QStringLiteral("/nonexistent/dorvexa_media")), nullptr);
    }

    // Without the module every feature answers as without the device.
    void missingModuleIsAMissingDevice()
    {
        TestContext t;
        UsingMediaBackend none(nullptr);
        RingPlayer ring(t.ctx());
        QVERIFY(!ring.playLooping(kAlert));
        ring.stop();
        t->get<SystemSound>().playAlert();

        QVERIFY(!await(MediaModule::start()));
        QVERIFY(!await(MediaModule::cameraPresent()));
        VoiceRecorder recorder(t.ctx());
        QVERIFY(!await(recorder.microphoneGranted()));
        QTemporaryDir dir;
        QVERIFY(!await(recorder.start(dir.filePath(QStringLiteral("voice.m4a")))));
        QCOMPARE(await(recorder.stop()), std::nullopt);
        recorder.abandon();

        ImagePicker picker(t.ctx());
        QVERIFY(!picker.hasCamera());
        QCOMPARE(await(picker.pick(ImagePicker::Camera, 80, 800)).has_value(), false);

        ModuleRtcEngine engine(t.ctx());
        const RtcEngine::Capture capture = await(engine.openMedia(MediaRequest{}));
        QVERIFY(!capture.media);
        QCOMPARE(int(capture.failure), int(RtcEngine::CaptureFailure::Unavailable));
        QVERIFY(!engine.createPeerConnection(PeerConfig{}));
        engine.setSpeakerphoneOn(true);
    }
};

QTEST_MAIN(MediaModuleTest)
#include "test_media_module.moc"
