/*
 * Runs a group call as a mesh, with one peer connection to each participant it hears from, all fed
 * from one capture. init() reads the names, opens the devices and posts a join to everyone; after
 * that the poll drives the call, and handle() applies each message to the peer of its sender.
 * ensurePeer() adds a peer and removePeer() drops it, and both rebuild the tiles through redraw().
 * Peers are held by shared pointers, so a coroutine waiting on one can still use it after it has
 * left m_peers. A pair that fails drops out alone and the call goes on.
 */
#include "features/calls/group_call_screen_state.h"

#include "backoffice/chat_repository.h"
#include "core/app_context.h"
#include "features/calls/call_io.h"
#include "ui/avatar_text.h"


GroupCallScreenState::GroupCallScreenState(QObject *parent)
    : CallPageState(parent)
{
    wire();
}

GroupCallScreenState::GroupCallScreenState(AppContext &ctx, QObject *parent)
    : CallPageState(ctx, parent)
{
    wire();
}

GroupCallScreenState::~GroupCallScreenState()
{
    endAlive();
    // Leaving the page any way frees camera and microphone; no signal.
    release();
}

void GroupCallScreenState::wire()
{
    // Puts the own tile into the model at once, so it is not empty before started().
    redraw();
}

void GroupCallScreenState::setArguments(const Arguments &a)
{
    m_channelId = a.channelId;
    m_callId = a.callId;
    m_myUserId = a.myUserId;
    m_video = a.video;
    Q_EMIT argumentsChanged();
}

QString GroupCallScreenState::headerText() const
{
    if (m_peers.isEmpty())
        return m_status;
    // The user is counted too: with two peers this reads "3 ishtirokchi". The status shows only
    // while nobody else is there.
    return QStringLiteral("%1 ishtirokchi").arg(m_peers.size() + 1);
}

int GroupCallScreenState::columns() const
{
    const qsizetype tiles = m_peers.size() + 1;
    // One tile takes the full width, 2 to 4 tiles share two columns, and from 5 on there are
    // three: four peers make 5 tiles and so 3 columns.
    return tiles == 1 ? 1 : tiles <= 4 ? 2 : 3;
}

QStringList GroupCallScreenState::peerIds() const
{
    QStringList ids;
    for (const PeerRef &p : m_peers)
        ids << p->userId;
    return ids;
}

const GroupCallScreenState::Peer *GroupCallScreenState::peer(const QString &userId) const
{
    // The pointer is only borrowed: it must not be kept across a wait, as the peer may be removed
    // meanwhile.
    return findPeer(userId).get();
}

GroupCallScreenState::PeerRef GroupCallScreenState::findPeer(const QString &userId) const
{
    for (const PeerRef &p : m_peers)
        if (p->userId == userId)
            return p;
    return {};
}

void GroupCallScreenState::setPeerSink(const QString &userId, QObject *sink)
{
    // A view may hand over its sink after its peer has left; that is ignored.
    const PeerRef p = findPeer(userId);
    if (!p)
        return;
    p->sink = sink;
    if (p->pc)
        p->pc->setRemoteVideoSink(sink);
}

void GroupCallScreenState::redraw()
{
    // The list is built anew each time: the own tile first, then the peers in the order they were
    // added.
    QList<GroupCallTile> tiles;
    GroupCallTile own;
    own.userId = m_myUserId;
    own.own = true;
    own.label = QStringLiteral("Siz");
    own.initial = AvatarText::initial(m_names.value(m_myUserId, QStringLiteral("S")));
    own.showVideo = m_video && m_own.camOn && m_own.hasVideoTrack();
    own.mirrored = m_own.frontCamera;
    tiles << own;
    for (const PeerRef &p : m_peers) {
        GroupCallTile t;
        t.userId = p->userId;
        t.label = m_names.value(p->userId, QStringLiteral("—"));
        t.initial = AvatarText::initial(t.label);
        // Sound alone also brings a stream, so the avatar stays until a video track has come.
        t.showVideo = p->hasStream && p->hasVideo;
        tiles << t;
    }
    m_tiles.replace(tiles);
    Q_EMIT changed();
}

void GroupCallScreenState::started()
{
    setLoading(false);
    m_own.camOn = m_video;
    m_own.speakerOn = true; // the loudspeaker for voice calls too
    redraw();
    init();
}

QCoro::Task<> GroupCallScreenState::init()
{
    const auto alive = this->alive();
    ChatRepository &chat = ctx().get<ChatRepository>();
    RtcEngine &engine = ctx().get<RtcEngine>();
    // The engine starts while the ICE servers and the names are read.
    QCoro::Task<bool> preparing = prepareMedia();
    const QList<QJsonObject> ice = co_await chat.iceServers();
    if (!alive || m_ended)
        co_return;
    // Kept for ensurePeer(), which makes the connections later, one for each peer.
    m_iceServers = ice;

    // Without the member list the tiles read "—" and the own avatar "S";
    // a member without a name is not named either.
    const QString channel = m_channelId;
    const std::optional<ChatChannelInfo> info = co_await chat.channelInfo(channel);
    if (!alive || m_ended)
        co_return;
    if (info) {
        for (const ChatMember &m : info->members)
            if (m.name)
                m_names.insert(m.userId, *m.name);
        redraw();
    }

    const bool prepared = co_await std::move(preparing);
    if (!prepared || !alive || m_ended)
        co_return;
    CallMedia opened = co_await openCallMedia(engine, m_video);
    if (!alive)
        co_return; // the capture ends with `opened`
    // `opened` lets the capture go on return, since release() has already run and would not stop a
    // capture put into m_own now.
    if (m_ended) {
        m_setUpDone = true;
        co_return;
    }
    if (opened.cameraMissing) {
        m_own.cameraMissing = true;
        m_own.camOn = false;
    }
    if (!opened.capture.media) {
        // Nobody connects without a microphone: no "join".
        setStatus(opened.capture.failure == RtcEngine::CaptureFailure::NoMicrophone ? kNoMicrophoneText
                                                                                    : m_status);
        m_setUpDone = true;
        co_return;
    }
    m_own.media = std::move(opened.capture.media);
    m_own.media->setPreviewSink(m_own.preview);
    engine.setSpeakerphoneOn(m_own.speakerOn);

    setStatus(kConnectingText);
    // The poll may start only now that m_own.media is set: ensurePeer() adds the tracks when it
    // makes a peer and not later, so a peer made before this would get none. It starts ahead of
    // the join, so replies can be read while the post still waits.
    m_pollTimer.start();
    const OutgoingSignal join = OutgoingSignal::join();
    const std::optional<QString> everyone;
    co_await post(join, everyone);
    if (!alive)
        co_return;
    m_setUpDone = true;
}

QCoro::Task<> GroupCallScreenState::post(OutgoingSignal signal, std::optional<QString> to)
{
    ChatRepository &chat = ctx().get<ChatRepository>();
    const QString channel = m_channelId;
    const QString call = m_callId;
    co_await postCallSignal(chat, channel, call, std::move(signal), to);
}

QCoro::Task<> GroupCallScreenState::pollSignals()
{
    // A tick that comes while an earlier one is at work is dropped, which keeps the messages in
    // order across all peers. If a drain started by one tick takes 2.5 s, the next two ticks do
    // nothing and the third reads again.
    if (m_ended || m_polling)
        co_return;
    const auto alive = this->alive();
    m_polling = true;
    try {
        co_await drainSignals();
    } catch (const std::exception &) {
        // The next tick reads again.
    }
    // A failed read comes through here too, thanks to the catch; otherwise m_polling would stay
    // set and no later tick would read. The flag is a member, so it is touched only while the page
    // exists.
    if (!alive)
        co_return;
    m_polling = false;
}

QCoro::Task<> GroupCallScreenState::drainSignals()
{
    const auto alive = this->alive();
    const std::optional<QList<CallMessage>> messages = co_await readSignals();
    if (!messages)
        co_return;
    for (const CallMessage &m : *messages) {
        // A message without a sender belongs to no peer, and the user's own join would make the
        // page connect to itself.
        if (!m.from || *m.from == m_myUserId)
            continue;
        co_await handle(m);
        if (!alive || m_ended)
            co_return;
    }
}

QCoro::Task<> GroupCallScreenState::handle(CallMessage message)
{
    using Kind = CallMessage::Kind;
    const auto alive = this->alive();
    // drainSignals() lets only messages with a sender through, so `from` has a value here; another
    // caller must ensure the same.
    const QString from = *message.from;
    switch (message.kind) {
    case Kind::Join:
        co_await handleJoin(from);
        co_return;
    case Kind::Leave:
    case Kind::Hangup:
        // In a group a hangup takes out its sender only; the others stay connected.
        removePeer(from);
        co_return;
    case Kind::Offer:
        co_await takeOffer(from, message.description);
        co_return;
    case Kind::Answer:
    case Kind::Candidate:
        break;
    }
    // Only a join or an offer makes a peer; an answer or a candidate needs one that is already
    // there.
    const PeerRef p = findPeer(from);
    if (!p || !p->pc)
        co_return; // from someone not in the call
    try {
        if (message.kind == Kind::Answer) {
            co_await p->pc->setRemoteDescription(message.description);
            if (!alive || m_ended)
                co_return;
            // Set before flush(), so a candidate handled from now on goes to the connection and
            // not into the queue being emptied.
            p->remoteSet = true;
            co_await flush(p);
        } else if (p->remoteSet) {
            co_await p->pc->addIceCandidate(message.candidate);
        } else {
            p->queued << message.candidate;
        }
    } catch (const RtcError &) {
        // The row stays handled; a failed pair drops out by its state.
    }
}

QCoro::Task<> GroupCallScreenState::takeOffer(QString from, SessionDescription offer)
{
    const auto alive = this->alive();
    // The offer may come from someone whose join was not handled here; the peer is then made now.
    // A known peer is used again with its connection.
    const PeerRef p = ensurePeer(from);
    if (!p->pc)
        co_return;
    try {
        co_await p->pc->setRemoteDescription(offer);
        if (!alive || m_ended)
            co_return;
        p->remoteSet = true;
        co_await flush(p);
        if (!alive || m_ended)
            co_return;
        const SessionDescription answer = co_await p->pc->createAnswer();
        if (!alive || m_ended)
            co_return;
        // Set before the answer is posted: if this throws, the other side gets no answer that does
        // not hold here.
        co_await p->pc->setLocalDescription(answer);
        if (!alive || m_ended)
            co_return;
        const OutgoingSignal reply = OutgoingSignal::answer(answer);
        co_await post(reply, from);
    } catch (const RtcError &) {
    }
}

QCoro::Task<> GroupCallScreenState::handleJoin(QString from)
{
    if (from == m_myUserId)
        co_return;
    const auto alive = this->alive();
    // Must be read before ensurePeer(), which adds the peer and would make every sender look
    // known.
    const bool isNew = !findPeer(from);
    const PeerRef p = ensurePeer(from);
    // This ends the exchange of joins. A's join reaches B, B adds A and sends a join back, A adds
    // B and sends one more, and B, who knows A by now, stops here.
    if (!isNew)
        co_return;
    const OutgoingSignal join = OutgoingSignal::join();
    co_await post(join, from);
    if (!alive || m_ended)
        co_return;
    // Of each pair only the smaller id offers (compared by code units).
    if (!(m_myUserId < from) || !p->pc)
        co_return;
    // With the ids "a1" and "b2", a1 gets here and b2 waits in takeOffer() for its offer. If both
    // offered, the two offers would collide.
    try {
        const SessionDescription offer = co_await p->pc->createOffer();
        if (!alive || m_ended)
            co_return;
        co_await p->pc->setLocalDescription(offer);
        if (!alive || m_ended)
            co_return;
        const OutgoingSignal signal = OutgoingSignal::offer(offer);
        co_await post(signal, from);
    } catch (const RtcError &) {
    }
}

GroupCallScreenState::PeerRef GroupCallScreenState::ensurePeer(const QString &userId)
{
    if (PeerRef found = findPeer(userId))
        return found;
    // In the map before anything else, so later rows of this poll find it.
    auto p = std::make_shared<Peer>();
    p->userId = userId;
    m_peers << p;
    p->viewReady = true;
    PeerConfig config;
    config.iceServers = m_iceServers;
    // When no connection can be made the peer stays in the list with its tile, and the callers
    // test `pc` before they negotiate.
    p->pc = ctx().get<RtcEngine>().createPeerConnection(config);
    if (p->pc) {
        // Every peer gets the tracks of the one capture.
        if (m_own.media)
            p->pc->addMedia(*m_own.media);
        p->pc->setRemoteVideoSink(p->sink);
        attachPeerHandlers(p);
    }
    redraw();
    return p;
}

void GroupCallScreenState::attachPeerHandlers(const PeerRef &peer)
{
    // Weak, because the peer owns the connection and the connection holds these handlers: a shared
    // pointer would close the circle and neither would be freed.
    const std::weak_ptr<Peer> weak = peer;
    const QString id = peer->userId;
    // A handler acts only while its peer is the one in the map.
    auto current = [this, weak, id]() -> PeerRef {
        const PeerRef p = weak.lock();
        // Compares the objects and not just the ids. Someone who left and joined again has a new
        // Peer under the same id, and a late signal of the old connection must not act on it.
        return p && !m_ended && findPeer(id) == p ? p : PeerRef();
    };
    connect(peer->pc.get(), &PeerConnection::localCandidate, this,
            [this, current, id](const IceCandidate &c) {
                if (current())
                    post(OutgoingSignal::candidate(c), id);
            });
    connect(peer->pc.get(), &PeerConnection::remoteTrack, this,
            [this, current](const QString &kind, const QString &stream) {
                const PeerRef p = current();
                if (!p || stream.isEmpty())
                    return;
                p->hasStream = true;
                if (kind == QLatin1String("video"))
                    p->hasVideo = true;
                // headerText() goes back to m_status when the last peer has left; without this the
                // connecting text would show again after a call that had already connected.
                m_status.clear();
                redraw();
            });
    connect(peer->pc.get(), &PeerConnection::stateChanged, this, [this, current, id](PeerState state) {
        if (!current())
            return;
        if (state == PeerState::Failed || state == PeerState::Closed || state == PeerState::Disconnected)
            removePeer(id);
    });
}

QCoro::Task<> GroupCallScreenState::flush(PeerRef peer)
{
    const auto alive = this->alive();
    // `peer` is held by value, so its connection outlives the waits below even if removePeer()
    // runs meanwhile. The queue is emptied first, so no candidate is added twice.
    const QList<IceCandidate> queued = std::exchange(peer->queued, {});
    for (const IceCandidate &c : queued) {
        // A refused candidate is passed over by itself; thrown further, it would end takeOffer()
        // before the answer is made.
        try {
            co_await peer->pc->addIceCandidate(c);
        } catch (const RtcError &) {
        }
        if (!alive || m_ended)
            co_return;
    }
}

void GroupCallScreenState::removePeer(const QString &userId)
{
    const PeerRef p = findPeer(userId);
    if (!p)
        return;
    // Out of the list before close(): a state change raised by closing then finds no current peer
    // and does not come back here.
    m_peers.removeOne(p);
    if (p->pc) {
        p->pc->setRemoteVideoSink(nullptr);
        p->pc->close();
    }
    p->sink = nullptr;
    p->viewReady = false;
    // The connection may be the one whose signal brought us here: it goes
    // once that signal has returned.
    QMetaObject::invokeMethod(
        this, [p] {}, Qt::QueuedConnection);
    redraw();
}

QCoro::Task<> GroupCallScreenState::hangupTask()
{
    const auto alive = this->alive();
    const OutgoingSignal leave = OutgoingSignal::leave();
    const std::optional<QString> everyone;
    // The leave goes out before the page closes. If the page goes during the wait, its destructor
    // has already released everything and endCall() is not reached.
    co_await post(leave, everyone);
    if (!alive)
        co_return;
    endCall();
}

void GroupCallScreenState::closeConnections()
{
    // Emptied before the first close(), so a state change raised in the loop finds no peer and
    // removePeer() is not called. This matters in the destructor, where m_ended may still be
    // false.
    const QList<PeerRef> peers = std::exchange(m_peers, {});
    for (const PeerRef &p : peers)
        if (p->pc) {
            p->pc->setRemoteVideoSink(nullptr);
            p->pc->close();
        }
}
