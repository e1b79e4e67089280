#include "media/qt_media_backend.h"

#include "media/device_choice.h"
#include "media/gst_rtc_engine.h"
#include "media/gst_voice_recorder.h"

#include <QMediaFormat>
#include <QSoundEffect>
#include <gst/gst.h>
#include <mutex>
#include <thread>

namespace {
class QtSoundEffect final : public SoundEffect
{
public:
    QtSoundEffect()
    {
        connect(&m_effect, &QSoundEffect::statusChanged, this, [this] {
            if (m_effect.status() == QSoundEffect::Error)
                Q_EMIT failedLater();
        });
    }

    void play(const QUrl &source, bool loop) override
    {
        m_effect.stop();
        m_effect.setLoopCount(loop ? int(QSoundEffect::Infinite) : 1);
        if (m_effect.source() != source)
            m_effect.setSource(source);
        m_effect.play();
    }
    void stop() override { m_effect.stop(); }
    bool failed() const override { return m_effect.status() == QSoundEffect::Error; }

private:
    QSoundEffect m_effect;
};
} // namespace

void QtMediaBackend::start()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // GStreamer and its plugin registry: read, or built anew after an
        // update of the plugins.
        if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, nullptr))
            return;
#ifdef Q_OS_LINUX
        // Qt Multimedia's backend, GStreamer's here, made at its first use:
        // its plugin, its formats and a device monitor started on every
        // device provider. The monitor's bus watch goes to the thread-default
        // GLib context of the thread that makes it: a pool thread's is its
        // own and never runs, a plain thread has none, so the watch goes to
        // the default context the UI thread runs, as when the UI makes it.
        std::thread([] { (void)QMediaFormat().supportedFileFormats(QMediaFormat::Encode); }).join();
#endif
    });
}

std::unique_ptr<SoundEffect> QtMediaBackend::makeSoundEffect()
{
    return std::make_unique<QtSoundEffect>();
}

std::unique_ptr<AudioRecorder> QtMediaBackend::makeRecorder()
{
    return std::make_unique<GstVoiceRecorder>();
}

bool QtMediaBackend::hasCamera()
{
    return gst_is_initialized() && chosenDevice("Video/Source") != nullptr;
}

bool QtMediaBackend::hasMicrophone()
{
    return gst_is_initialized() && chosenDevice("Audio/Source", DeviceUse::Recording) != nullptr;
}

std::unique_ptr<RtcEngine> QtMediaBackend::makeRtcEngine(AppContext &ctx)
{
    return std::make_unique<GstRtcEngine>(ctx);
}

QtMediaBackend &QtMediaBackend::instance()
{
    static QtMediaBackend backend;
    return backend;
}
