/*
 * Records through one AudioRecorder, made by the media backend at the first start and then reused.
 * start(), stop() and abandon() all advance m_serial, so a start still waiting for the media stack
 * notices a newer call and gives up before it opens the recorder.
 */
#include "platform/voice_recorder.h"

#include "platform/media_backend.h"

#include <QPointer>

VoiceRecorder::VoiceRecorder(AppContext &) {}

VoiceRecorder::~VoiceRecorder() = default;

QCoro::Task<bool> VoiceRecorder::microphoneGranted()
{
    QCoro::Task<bool> looking = MediaModule::microphonePresent();
    const bool present = co_await std::move(looking);
    co_return present;
}

QCoro::Task<bool> VoiceRecorder::start(QString path)
{
    QPointer<VoiceRecorder> self(this);
    // For example, this start takes 1, abandon() makes it 2, and the resumed start finds the
    // difference and returns false.
    const int serial = ++m_serial;
    QCoro::Task<MediaBackend *> starting = MediaModule::start();
    MediaBackend *media = co_await std::move(starting);
    // `self` is tested first: the object may be gone after the wait, and m_serial with it.
    if (!self || serial != m_serial || !media)
        co_return false;
    if (!m_recorder)
        m_recorder = media->makeRecorder();
    if (!m_recorder)
        co_return false;
    QCoro::Task<bool> opening = m_recorder->start(path);
    const bool started = co_await std::move(opening);
    co_return self && started;
}

QCoro::Task<std::optional<QString>> VoiceRecorder::stop()
{
    ++m_serial;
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
    ++m_serial;
    if (m_recorder)
        m_recorder->abandon();
}
