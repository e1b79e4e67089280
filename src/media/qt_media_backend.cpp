#include "media/qt_media_backend.h"

#include "media/gst_rtc_engine.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCameraDevice>
#include <QCoroSignal>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPointer>
#include <QSoundEffect>
#include <chrono>

namespace {
// The recorder finishes the file after stop(); longer than this is a fault.
constexpr std::chrono::seconds kFinishWait{5};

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

// AAC in MPEG-4, 128 kbit/s, 44.1 kHz, stereo.
class QtAudioRecorder final : public AudioRecorder
{
public:
    ~QtAudioRecorder() override { abandon(); }

    bool start(const QString &path) override
    {
        abandon();
        m_session = std::make_unique<QMediaCaptureSession>();
        m_input = std::make_unique<QAudioInput>(QMediaDevices::defaultAudioInput());
        m_recorder = std::make_unique<QMediaRecorder>();
        m_session->setAudioInput(m_input.get());
        m_session->setRecorder(m_recorder.get());
        QMediaFormat format(QMediaFormat::MPEG4);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        m_recorder->setMediaFormat(format);
        m_recorder->setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
        m_recorder->setAudioBitRate(128000);
        m_recorder->setAudioSampleRate(44100);
        m_recorder->setAudioChannelCount(2);
        m_recorder->setOutputLocation(QUrl::fromLocalFile(path));
        m_recorder->record();
        return m_recorder->error() == QMediaRecorder::NoError;
    }

    QCoro::Task<std::optional<QString>> stop() override
    {
        if (!m_recorder)
            co_return std::nullopt;
        QPointer<QtAudioRecorder> self(this);
        QMediaRecorder *recorder = m_recorder.get();
        recorder->stop();
        while (self && m_recorder.get() == recorder &&
               recorder->recorderState() != QMediaRecorder::StoppedState) {
            const auto changed = co_await qCoro(recorder, &QMediaRecorder::recorderStateChanged, kFinishWait);
            if (!changed)
                break;
        }
        if (!self || m_recorder.get() != recorder)
            co_return std::nullopt;
        const QString path = recorder->actualLocation().toLocalFile();
        abandon();
        if (path.isEmpty() || QFileInfo(path).size() <= 0)
            co_return std::nullopt;
        co_return path;
    }

    void abandon() override
    {
        if (m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState)
            m_recorder->stop();
        m_recorder.reset();
        m_input.reset();
        m_session.reset();
    }

private:
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QAudioInput> m_input;
    std::unique_ptr<QMediaRecorder> m_recorder;
};
} // namespace

std::unique_ptr<SoundEffect> QtMediaBackend::makeSoundEffect()
{
    return std::make_unique<QtSoundEffect>();
}

std::unique_ptr<AudioRecorder> QtMediaBackend::makeRecorder()
{
    return std::make_unique<QtAudioRecorder>();
}

bool QtMediaBackend::hasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

bool QtMediaBackend::hasMicrophone()
{
    return !QMediaDevices::audioInputs().isEmpty();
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
