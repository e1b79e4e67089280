#pragma once

#include "features/calls/call_io.h"
#include "features/calls/call_page_state.h"
#include "rtc/rtc_engine.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <chrono>
#include <memory>

// One square of the group call's grid: the user's own or a peer's.
struct GroupCallTile
{
    Q_GADGET
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString initial MEMBER initial)
    Q_PROPERTY(bool own MEMBER own)
    Q_PROPERTY(bool showVideo MEMBER showVideo)
    Q_PROPERTY(bool mirrored MEMBER mirrored)
public:
    QString userId;
    QString label;
    QString initial;
    bool own = false;
    bool showVideo = false;
    bool mirrored = false;

    bool operator==(const GroupCallTile &) const = default;
};

// A group call: every participant connects to every other, one peer
// connection each, all fed by the one capture. Signals go through the
// server's relay, polled every second (a tick is skipped while a poll
// runs); of each pair only the smaller user id offers.
class GroupCallScreenState : public CallPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString channelId MEMBER m_channelId NOTIFY argumentsChanged)
    Q_PROPERTY(QString callId MEMBER m_callId NOTIFY argumentsChanged)
    Q_PROPERTY(QString myUserId MEMBER m_myUserId NOTIFY argumentsChanged)
    Q_PROPERTY(bool video MEMBER m_video NOTIFY argumentsChanged)
    // "N ishtirokchi" while a peer is present, else the call's status.
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *tiles READ tilesModel CONSTANT)
public:

    // One other participant.
    struct Peer
    {
        QString userId;
        std::unique_ptr<PeerConnection> pc;
        QPointer<QObject> sink;
        bool viewReady = false;
        bool remoteSet = false;
        bool hasStream = false;
        // Once a video track came, for good.
        bool hasVideo = false;
        QList<IceCandidate> queued;
    };

    explicit GroupCallScreenState(QObject *parent = nullptr);
    explicit GroupCallScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~GroupCallScreenState() override;

    struct Arguments
    {
        QString channelId;
        QString callId;
        QString myUserId;
        bool video = false;
    };
    void setArguments(const Arguments &a);

    QString callStatus() const { return m_status; }
    QString headerText() const;
    int columns() const;
    RecordListModelBase *tilesModel() { return &m_tiles; }
    const RecordListModel<GroupCallTile> *tiles() const { return &m_tiles; }
    // The view of a peer's tile; ignored for a peer no longer in the call.
    Q_INVOKABLE void setPeerSink(const QString &userId, QObject *sink);

    // The peers in the order they came.
    QStringList peerIds() const;
    const Peer *peer(const QString &userId) const;

    Q_INVOKABLE void hangup() { hangupTask(); }

    QCoro::Task<> hangupTask();
    // Skipped while the previous one runs.
    QCoro::Task<> pollSignals() override;

Q_SIGNALS:
    void argumentsChanged();

protected:
    void started() override;
    void ownChanged() override { redraw(); }

private:
    using PeerRef = std::shared_ptr<Peer>;

    void wire();
    QCoro::Task<> init();
    QCoro::Task<> drainSignals();
    QCoro::Task<> handle(CallMessage message);
    QCoro::Task<> takeOffer(QString from, SessionDescription offer);
    QCoro::Task<> handleJoin(QString from);
    PeerRef findPeer(const QString &userId) const;
    PeerRef ensurePeer(const QString &userId);
    void attachPeerHandlers(const PeerRef &peer);
    QCoro::Task<> flush(PeerRef peer);
    void removePeer(const QString &userId);
    QCoro::Task<> post(OutgoingSignal signal, std::optional<QString> to);
    // Every peer's.
    void closeConnections() override;
    void redraw();

    QString m_myUserId;
    bool m_video = false;

    QList<QJsonObject> m_iceServers;
    // Shared with the coroutines still working on a peer that has left.
    QList<PeerRef> m_peers;
    QHash<QString, QString> m_names;
    bool m_polling = false;
    RecordListModel<GroupCallTile> m_tiles;
};
