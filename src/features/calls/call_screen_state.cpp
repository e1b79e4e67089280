/*
 * Runs a one-to-one call from the opening of the page to its end. started() either hands over to
 * the group page or runs init(), which waits for the engine, makes the peer connection, opens the
 * capture and starts the poll; a caller then also posts an offer and starts the answer timer. From
 * there pollSignals() passes the relay's messages to handle(), while the connection's own signals
 * post candidates and move the status. m_ended is the shared stop flag, tested after waits
 * together with alive().
 */
#include "features/calls/call_screen_state.h"

#include "backoffice/chat_repository.h"
#include "core/app_context.h"
#include "features/calls/call_io.h"
#include "features/calls/call_start.h"


CallScreenState::CallScreenState(QObject *parent)
    : CallPageState(parent)
{
    wire();
}

CallScreenState::CallScreenState(AppContext &ctx, QObject *parent)
    : CallPageState(ctx, parent)
{
    wire();
}

CallScreenState::~CallScreenState()
{
    // Comes before release(), so a coroutine that resumes while the connection closes finds the
    // page gone.
    endAlive();
    // Leaving the page any way frees camera and microphone; no signal.
    release();
}

void CallScreenState::wire()
{
    m_answerTimer.setSingleShot(true);
    m_answerTimer.setInterval(kAnswerTimeout);
    connect(&m_answerTimer, &QTimer::timeout, this, &CallScreenState::answerTimedOut);
}

void CallScreenState::setArguments(const Arguments &a)
{
    m_channelId = a.channelId;
    m_callId = a.callId;
    m_title = a.title;
    m_isCaller = a.isCaller;
    m_video = a.video;
    m_isGroup = a.isGroup;
    Q_EMIT argumentsChanged();
}

QString CallScreenState::initial() const
{
    return m_title.isEmpty() ? QStringLiteral("?") : m_title.left(1).toUpper();
}

void CallScreenState::setRemoteSink(QObject *sink)
{
    if (m_remoteSink == sink)
        return;
    // Before init() has made the connection the sink is only remembered; init() passes it on as
    // soon as m_pc exists.
    m_remoteSink = sink;
    if (m_pc)
        m_pc->setRemoteVideoSink(sink);
    Q_EMIT sinksChanged();
}

void CallScreenState::started()
{
    setLoading(false);
    // A video call begins with camera and loudspeaker on, a voice call with both off. init() hands
    // the loudspeaker choice to the engine later.
    m_own.camOn = m_video;
    m_own.speakerOn = m_video;
    Q_EMIT changed();
    if (m_isGroup)
        openGroupCall();
    else
        init();
}

QCoro::Task<> CallScreenState::openGroupCall()
{
    const auto alive = this->alive();
    m_starting = true;
    Q_EMIT changed();
    // A group call needs the signed-in user; without one nothing opens.
    if (const auto me = myUserId(ctx())) {
        QVariantMap args = groupCallArguments(m_channelId, m_callId, *me, m_title, m_video);
        co_await open<bool>(Routes::GroupCall, std::move(args));
        if (!alive)
            co_return;
    }
    // Reached after the group page has closed and also when there is no user. Set directly and not
    // through endCall(), as no connection, capture or poll was begun here.
    m_ended = true;
    closeOwnPage();
}

QCoro::Task<> CallScreenState::init()
{
    const auto alive = this->alive();
    RtcEngine &engine = ctx().get<RtcEngine>();
    // The engine starts while the ICE servers are read.
    QCoro::Task<bool> preparing = prepareMedia();
    const QList<QJsonObject> ice = co_await ctx().get<ChatRepository>().iceServers();
    if (!alive || m_ended)
        co_return;
    const bool prepared = co_await std::move(preparing);
    if (!prepared || !alive || m_ended)
        co_return;
    PeerConfig config;
    config.iceServers = ice;
    m_pc = engine.createPeerConnection(config);
    if (!m_pc) {
        setUpStopped();
        co_return;
    }
    m_pc->setRemoteVideoSink(m_remoteSink);

    CallMedia opened = co_await openCallMedia(engine, m_video);
    if (!alive)
        co_return; // the capture ends with `opened`
    RtcEngine::Capture &got = opened.capture;
    if (opened.cameraMissing) {
        m_own.cameraMissing = true;
        m_own.camOn = false;
        Q_EMIT changed();
    }
    // The call ended while the devices were opening. release() ran before m_own held this capture,
    // so it is let go with `opened` on return.
    if (m_ended) {
        m_setUpDone = true;
        co_return;
    }
    if (!got.media) {
        if (got.failure == RtcEngine::CaptureFailure::NoMicrophone)
            setStatus(kNoMicrophoneText);
        setUpStopped();
        co_return;
    }
    m_own.media = std::move(got.media);
    m_own.media->setPreviewSink(m_own.preview);
    // The tracks go in before an offer or answer is made, so that the session description covers
    // them.
    m_pc->addMedia(*m_own.media);
    Q_EMIT changed();

    engine.setSpeakerphoneOn(m_own.speakerOn);
    // Connected before a local description is set, because setting one starts the gathering of
    // candidates and localCandidate may then fire.
    attachPeerHandlers();
    // The poll starts before the offer goes out, so the answer may be handled while post() still
    // waits. That is why m_connected is tested below before the answer timer starts.
    m_pollTimer.start();

    if (!m_isCaller) {
        setStatus(kConnectingText);
        m_setUpDone = true;
        co_return;
    }
    setStatus(kCallingText);
    std::optional<SessionDescription> offer;
    try {
        offer = co_await m_pc->createOffer();
        if (!alive || m_ended)
            co_return;
        co_await m_pc->setLocalDescription(*offer);
    } catch (const RtcError &) {
        // An offer that could not be set locally is as useless as one that was not made; once it
        // is reset, nothing is posted.
        offer.reset();
    }
    if (!alive || m_ended)
        co_return;
    if (offer) {
        const OutgoingSignal signal = OutgoingSignal::offer(*offer);
        co_await post(signal);
    }
    if (!alive || m_ended)
        co_return;
    // Also after an offer that could not be made: the caller gives up in time.
    if (!m_connected)
        m_answerTimer.start();
    m_setUpDone = true;
}

void CallScreenState::setUpStopped()
{
    // Nothing goes out and nothing is answered, but the page still reads
    // the call's signals: the other side hanging up closes it.
    m_followOnly = true;
    m_pollTimer.start();
    m_setUpDone = true;
}

void CallScreenState::attachPeerHandlers()
{
    connect(m_pc.get(), &PeerConnection::localCandidate, this, [this](const IceCandidate &c) {
        if (!m_ended)
            post(OutgoingSignal::candidate(c));
    });
    connect(m_pc.get(), &PeerConnection::remoteTrack, this, [this](const QString &, const QString &stream) {
        if (m_ended || stream.isEmpty())
            return;
        // Incoming media, not the Answer message, counts as being answered: it stops the 45 s
        // timer and turns statusLine() to the talking text.
        m_answerTimer.stop();
        m_connected = true;
        Q_EMIT changed();
    });
    connect(m_pc.get(), &PeerConnection::stateChanged, this, [this](PeerState state) {
        if (m_ended)
            return;
        // The other side is not told from here: endCall() posts nothing, unlike hangupTask().
        if (state == PeerState::Disconnected || state == PeerState::Failed || state == PeerState::Closed)
            endCall();
        else if (state == PeerState::Connected)
            setStatus(QString());
    });
}

QCoro::Task<> CallScreenState::post(OutgoingSignal signal)
{
    ChatRepository &chat = ctx().get<ChatRepository>();
    const QString channel = m_channelId;
    const QString call = m_callId;
    // The one-to-one relay addresses nobody.
    const std::optional<QString> to;
    co_await postCallSignal(chat, channel, call, std::move(signal), to);
}

QCoro::Task<> CallScreenState::pollSignals()
{
    // Without a connection there is nothing to apply messages to, except in follow-only mode,
    // where just a hangup matters.
    if (m_ended || (!m_pc && !m_followOnly))
        co_return;
    const auto alive = this->alive();
    const std::optional<QList<CallMessage>> messages = co_await readSignals();
    if (!messages)
        co_return;
    for (const CallMessage &m : *messages) {
        if (m.kind == CallMessage::Kind::Hangup) {
            endCall();
            co_return;
        }
        if (m_followOnly)
            continue;
        co_await handle(m);
        if (!alive || m_ended)
            co_return;
    }
}

QCoro::Task<> CallScreenState::handle(CallMessage message)
{
    using Kind = CallMessage::Kind;
    const auto alive = this->alive();
    try {
        if (message.kind == Kind::Offer || message.kind == Kind::Answer) {
            co_await m_pc->setRemoteDescription(message.description);
            if (!alive || m_ended)
                co_return;
            // Raised only once the description is set. Until then candidates, also those of an
            // overlapping tick, wait in m_queued: three that came ahead of the offer are added by
            // flushCandidates() in the order they came.
            m_remoteSet = true;
            co_await flushCandidates();
            // An answer needs nothing more at this point; only an offer goes on to be answered.
            if (!alive || m_ended || message.kind != Kind::Offer)
                co_return;
            const SessionDescription answer = co_await m_pc->createAnswer();
            if (!alive || m_ended)
                co_return;
            co_await m_pc->setLocalDescription(answer);
            if (!alive || m_ended)
                co_return;
            const OutgoingSignal reply = OutgoingSignal::answer(answer);
            co_await post(reply);
        } else if (message.kind == Kind::Candidate) {
            if (m_remoteSet)
                co_await m_pc->addIceCandidate(message.candidate);
            else
                m_queued << message.candidate;
        }
    } catch (const RtcError &) {
        // The row stays handled; the call ends by its state or the timer.
    }
}

QCoro::Task<> CallScreenState::flushCandidates()
{
    const auto alive = this->alive();
    // The list is taken out in one step. A candidate handled during the waits below finds
    // m_remoteSet true and goes straight to the connection, so it does not land in a queue that
    // nobody empties.
    const QList<IceCandidate> queued = std::exchange(m_queued, {});
    for (const IceCandidate &c : queued) {
        // Each candidate has its own try: a refused one must not hold back the rest, nor leave
        // through handle() and skip the answer that follows there.
        try {
            co_await m_pc->addIceCandidate(c);
        } catch (const RtcError &) {
        }
        if (!alive || m_ended)
            co_return;
    }
}

void CallScreenState::answerTimedOut()
{
    if (m_connected || m_ended)
        return;
    // This text stays on the page while the hangup is being posted; the page closes after that.
    setStatus(kNoAnswerText);
    hangupTask();
}

QCoro::Task<> CallScreenState::hangupTask()
{
    const auto alive = this->alive();
    const OutgoingSignal signal = OutgoingSignal::hangup();
    co_await post(signal);
    // m_ended needs no test here, since endCall() does nothing the second time.
    if (!alive)
        co_return;
    endCall();
}

void CallScreenState::closeConnections()
{
    m_answerTimer.stop();
    // The connection first: the peer's sound stops before the capture
    // whose echo probe it passes goes.
    if (m_pc) {
        m_pc->setRemoteVideoSink(nullptr);
        // Closed but kept in m_pc: endCall() may have been reached from this object's own
        // stateChanged, and a sender must not be destroyed inside its signal.
        m_pc->close();
    }
}
