#include "platform/voice_recorder.h"

#include "platform/media_backend.h"

#include <QPointer>

VoiceRecorder::VoiceRecorder(AppContext &) {}

VoiceRecorder::~VoiceRecorder() = default;

bool VoiceRecorder::microphoneGranted() const
{
    MediaBackend *media = MediaModule::backend();
    return media && media->hasMicrophone();
}

bool VoiceRecorder::start(const QString &path)
{
    if (!m_recorder) {
        MediaBackend *media = MediaModule::backend();
        if (!media)
            return false;
        m_recorder = media->makeRecorder();
    }
    return m_recorder->start(path);
}

QCoro::Task<std::optional<QString>> VoiceRecorder::stop()
{
    if (!m_recorder)
        co_return std::nullopt;
    QPointer<VoiceRecorder> self(this);
    QCoro::Task<std::optional<QString>> stopping = m_recorder->stop();
    std::optional<QString> path = co_await std::move(stopping);
    if (!self)
        co_return std::nullopt;
    co_return path;
}

void VoiceRecorder::abandon()
{
    if (m_recorder)
        m_recorder->abandon();
}
