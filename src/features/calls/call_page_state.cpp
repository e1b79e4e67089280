#include "features/calls/call_page_state.h"

#include "core/app_context.h"

void CallPageState::setLocalSink(QObject *sink)
{
    if (m_own.setPreview(sink))
        Q_EMIT sinksChanged();
}

void CallPageState::toggleMic()
{
    m_own.toggleMic();
    ownChanged();
}

void CallPageState::toggleCam()
{
    m_own.toggleCam();
    ownChanged();
}

QCoro::Task<> CallPageState::switchCameraTask()
{
    if (!m_own.hasVideoTrack())
        co_return;
    const auto alive = this->alive();
    const bool switched = co_await m_own.media->switchCamera();
    if (!alive || !switched)
        co_return;
    m_own.frontCamera = !m_own.frontCamera;
    ownChanged();
}

void CallPageState::toggleSpeaker()
{
    m_own.toggleSpeaker(ctx().get<RtcEngine>());
    ownChanged();
}
