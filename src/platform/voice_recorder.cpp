#include "platform/voice_recorder.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCoroSignal>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPointer>
#include <QUrl>
#include <chrono>

namespace {
// The recorder finishes the file after stop(); longer than this is a fault.
constexpr std::chrono::seconds kFinishWait{5};
} // namespace

VoiceRecorder::VoiceRecorder(AppContext &) {}

VoiceRecorder::~VoiceRecorder() = default;

bool VoiceRecorder::microphoneGranted() const
{
    return !QMediaDevices::audioInputs().isEmpty();
}

bool VoiceRecorder::start(const QString &path)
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

QCoro::Task<std::optional<QString>> VoiceRecorder::stop()
{
    if (!m_recorder)
        co_return std::nullopt;
    QPointer<VoiceRecorder> self(this);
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

void VoiceRecorder::abandon()
{
    if (m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState)
        m_recorder->stop();
    m_recorder.reset();
    m_input.reset();
    m_session.reset();
}
