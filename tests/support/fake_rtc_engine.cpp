/*
 * Plays the call engine for tests without devices or a network. The engine holds the script and
 * the record; the media and peers it hands out keep a reference to it, so it must outlive them.
 * None of the coroutines here waits for anything, so each one runs to its end within the call, and
 * a scripted failure reaches the caller as an RtcError when it awaits the task.
 */
#include "fake_rtc_engine.h"

#include "core/app_context.h"

FakeLocalMedia::FakeLocalMedia(FakeRtcEngine &engine, const MediaRequest &request)
    : m_engine(engine)
{
    if (request.audio)
        m_tracks << Track{QStringLiteral("mic"), QStringLiteral("audio")};
    if (request.video)
        m_tracks << Track{QStringLiteral("cam"), QStringLiteral("video")};
}

FakeLocalMedia::~FakeLocalMedia() = default;

void FakeLocalMedia::setEnabled(const QString &kind, bool on)
{
    // Removing first keeps a kind in the list at most once, however often it is muted.
    m_muted.removeAll(kind);
    if (!on)
        m_muted << kind;
}

void FakeLocalMedia::stop()
{
    // A repeated stop is ignored, so stoppedStreams gets one entry for each media object stopped.
    if (m_stopped)
        return;
    m_stopped = true;
    m_engine.stoppedStreams << streamId();
}

QCoro::Task<bool> FakeLocalMedia::switchCamera()
{
    // Counts the attempt even when switchWorks makes it fail.
    ++switches;
    co_return m_engine.switchWorks;
}

FakePeerConnection::FakePeerConnection(FakeRtcEngine &engine, PeerConfig config)
    : config(std::move(config))
    , m_engine(engine)
{
}

void FakePeerConnection::addMedia(LocalMedia &media)
{
    QStringList kinds;
    for (const LocalMedia::Track &t : media.tracks())
        kinds << t.kind;
    addedKinds << kinds;
    log << QStringLiteral("addMedia ") + kinds.join(u',');
}

QCoro::Task<SessionDescription> FakePeerConnection::createOffer()
{
    // Logged before the failure check, here and in the steps below, so a step that throws still
    // shows in the log.
    log << QStringLiteral("createOffer");
    if (m_engine.failing.contains(QStringLiteral("createOffer")))
        throw RtcError("offer");
    co_return m_engine.offer;
}

QCoro::Task<SessionDescription> FakePeerConnection::createAnswer()
{
    log << QStringLiteral("createAnswer");
    if (m_engine.failing.contains(QStringLiteral("createAnswer")))
        throw RtcError("answer");
    co_return m_engine.answer;
}

QCoro::Task<> FakePeerConnection::setLocalDescription(SessionDescription d)
{
    log << QStringLiteral("setLocal ") + d.type;
    if (m_engine.failing.contains(QStringLiteral("setLocal")))
        throw RtcError("local");
    co_return;
}

QCoro::Task<> FakePeerConnection::setRemoteDescription(SessionDescription d)
{
    log << QStringLiteral("setRemote ") + d.type;
    if (m_engine.failing.contains(QStringLiteral("setRemote")))
        throw RtcError("remote");
    co_return;
}

QCoro::Task<> FakePeerConnection::addIceCandidate(IceCandidate c)
{
    // A candidate without text is logged as "addIce " with nothing after it.
    log << QStringLiteral("addIce ") + c.candidate.value_or(QString());
    if (m_engine.failing.contains(QStringLiteral("addIce")))
        throw RtcError("candidate");
    co_return;
}

void FakePeerConnection::close()
{
    if (closed)
        return;
    closed = true;
    log << QStringLiteral("close");
}

void FakePeerConnection::playTrack(const QString &kind)
{
    if (!closed)
        Q_EMIT remoteTrack(kind, QStringLiteral("remote-stream"));
}

void FakePeerConnection::playState(PeerState state)
{
    if (!closed)
        Q_EMIT stateChanged(state);
}

void FakePeerConnection::playCandidate(const IceCandidate &candidate)
{
    if (!closed)
        Q_EMIT localCandidate(candidate);
}

FakeRtcEngine::FakeRtcEngine(AppContext &ctx)
    : RtcEngine(ctx)
{
}

FakeRtcEngine &FakeRtcEngine::install(AppContext &ctx)
{
    auto made = std::make_unique<FakeRtcEngine>(ctx);
    // Taken before the move, which leaves `made` empty. The context owns the engine from then on.
    FakeRtcEngine &engine = *made;
    ctx.provide<RtcEngine>(std::move(made));
    return engine;
}

QCoro::Task<RtcEngine::Capture> FakeRtcEngine::openMedia(MediaRequest request)
{
    // Refused requests are recorded too.
    requests << request;
    // The microphone is checked first and even for a request without audio, so with both devices
    // missing the failure is NoMicrophone. A missing camera matters only when video is asked for.
    if (!hasMicrophone)
        co_return Capture{nullptr, CaptureFailure::NoMicrophone};
    if (request.video && !hasCamera)
        co_return Capture{nullptr, CaptureFailure::NoCamera};
    auto made = std::make_unique<FakeLocalMedia>(*this, request);
    // The caller owns the media; this QPointer turns null when the caller destroys it, so
    // localMedia() can return null after a capture.
    media << made.get();
    co_return Capture{std::move(made), CaptureFailure::None};
}

std::unique_ptr<PeerConnection> FakeRtcEngine::createPeerConnection(PeerConfig config)
{
    auto made = std::make_unique<FakePeerConnection>(*this, std::move(config));
    // Not owned either: peer() gives null once the caller has destroyed the newest connection.
    peers << made.get();
    return made;
}
