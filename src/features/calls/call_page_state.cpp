/*
 * Runs what a call page needs whatever the number of its peers: the timer that calls
 * pollSignals(), the reading of new relay rows, the switches of the own side and the one-time end
 * of the call. Subclasses start the poll timer themselves and supply pollSignals() and
 * closeConnections(). The coroutines take alive() before their first wait and test it before they
 * touch a member again.
 */
#include "features/calls/call_page_state.h"

#include "backoffice/chat_repository.h"
#include "core/app_context.h"

CallPageState::CallPageState(QObject *parent)
    : ScreenState(parent)
{
    wirePoll();
}

CallPageState::CallPageState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
{
    wirePoll();
}

void CallPageState::wirePoll()
{
    m_pollTimer.setInterval(kPollInterval);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { pollSignals(); });
}

void CallPageState::setStatus(const QString &status)
{
    m_status = status;
    ownChanged();
}

void CallPageState::endCall()
{
    if (m_ended)
        return;
    // Set before release(), so a state change raised by a closing connection finds the call ended
    // and does not start the end again.
    m_ended = true;
    release();
    ownChanged();
    closeOwnPage();
}

void CallPageState::release()
{
    // The subclasses also call this from their own destructors: closeConnections() is virtual, and
    // their part of the object is gone once the base destructor runs.
    m_pollTimer.stop();
    closeConnections();
    m_own.stop();
}

void CallPageState::setLocalSink(QObject *sink)
{
    if (m_own.setPreview(sink))
        Q_EMIT sinksChanged();
}

QCoro::Task<bool> CallPageState::prepareMedia()
{
    const auto alive = this->alive();
    QCoro::Task<> preparing = ctx().get<RtcEngine>().prepare();
    co_await std::move(preparing);
    if (!alive)
        co_return false;
    m_mediaReady = true;
    ownChanged();
    co_return true;
}

QCoro::Task<std::optional<QList<CallMessage>>> CallPageState::readSignals()
{
    const auto alive = this->alive();
    ChatRepository &chat = ctx().get<ChatRepository>();
    // Locals keep the arguments in this frame, as the page may go while the read waits.
    const QString channel = m_channelId;
    const QString call = m_callId;
    const std::optional<QString> since = m_signals.since();
    const QList<QJsonObject> read = co_await chat.getSignals(channel, call, since);
    if (!alive || m_ended)
        co_return std::nullopt;
    co_return m_signals.take(read, call);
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
    // Flips only after a successful switch, so a refused one leaves the shown side as it was.
    m_own.frontCamera = !m_own.frontCamera;
    ownChanged();
}

void CallPageState::toggleSpeaker()
{
    m_own.toggleSpeaker(ctx().get<RtcEngine>());
    ownChanged();
}
