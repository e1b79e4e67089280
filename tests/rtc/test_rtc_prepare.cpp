#include "../support/test_context.h"
#include "media/gst_rtc_engine.h"
#include "rtc/module_rtc_engine.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QVideoSink>
#include <QtTest>
#include <gst/gst.h>

// The first call starts GStreamer, and the first start after an update of
// its plugins builds their registry anew: seconds, which must not stop the
// window.
class RtcPrepareTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The app's engine prepares on worker threads while the UI thread keeps
    // turning; a video view made afterwards finds GStreamer started, and the
    // engine makes connections without more waiting.
    void startsOffTheUiThread()
    {
        QVERIFY(!gst_is_initialized());
        QTemporaryDir dir;
        // A registry of its own: built anew, as after an update.
        qputenv("GST_REGISTRY", QFile::encodeName(dir.filePath(QStringLiteral("registry.bin"))));
        TestContext t;
        ModuleRtcEngine engine(t.ctx());

        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        int ticks = 0;
        QTimer beat;
        beat.setInterval(5);
        connect(&beat, &QTimer::timeout, this, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
            ++ticks;
        });
        beat.start();
        QTRY_VERIFY(ticks > 3);
        longest = 0;
        last = clock.elapsed();
        const qint64 from = last;
        await(engine.prepare());
        const qint64 took = clock.elapsed() - from;
        beat.stop();
        longest = std::max(longest, clock.elapsed() - last);
        qInfo("prepared in %lld ms; the UI thread's longest pause meanwhile %lld ms", took, longest);
        QVERIFY(gst_is_initialized());
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("registry.bin"))));
        // Done on the UI thread, the pause would be the whole start; a bound
        // in milliseconds alone fails on a busy machine.
        const qint64 bound = std::max<qint64>(500, took / 2);
        QVERIFY2(longest < bound, qPrintable(QStringLiteral("the UI thread stood %1 ms").arg(longest)));

        QElapsedTimer view;
        view.start();
        QVideoSink sink;
        QVERIFY2(view.elapsed() < bound, qPrintable(QStringLiteral("a view took %1 ms").arg(view.elapsed())));

        if (!GstRtcEngine::available())
            QSKIP("a GStreamer plugin a call needs is missing");
        std::unique_ptr<PeerConnection> pc = engine.createPeerConnection(PeerConfig{});
        QVERIFY(pc);
        pc->close();
    }
};

QTEST_MAIN(RtcPrepareTest)
#include "test_rtc_prepare.moc"
