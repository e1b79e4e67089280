#pragma once

#include "features/calls/call_page_state.h"
#include "rtc/call_signalling.h"
#include "rtc/rtc_engine.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>
#include <chrono>
#include <memory>

// A one-to-one voice or video call: one peer connection, offer, answer and
// candidates through the server's signal relay polled every second, the
// caller giving up after 45 s without an answer. Opened for a group call
// that rang, it hands over to the group call page.
class CallScreenState : public CallPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString channelId MEMBER m_channelId NOTIFY argumentsChanged)
    Q_PROPERTY(QString callId MEMBER m_callId NOTIFY argumentsChanged)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY argumentsChanged)
    Q_PROPERTY(bool isCaller MEMBER m_isCaller NOTIFY argumentsChanged)
    Q_PROPERTY(bool video MEMBER m_video NOTIFY argumentsChanged)
    Q_PROPERTY(bool isGroup MEMBER m_isGroup NOTIFY argumentsChanged)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // What the name card's dimmed line reads.
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(QString initial READ initial NOTIFY argumentsChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(bool starting READ starting NOTIFY changed)
    Q_PROPERTY(bool showPreview READ showPreview NOTIFY changed)
    Q_PROPERTY(bool showRemoteVideo READ showRemoteVideo NOTIFY changed)
    Q_PROPERTY(QObject *remoteSink READ remoteSink WRITE setRemoteSink NOTIFY sinksChanged)
public:
    static constexpr std::chrono::seconds kAnswerTimeout{45};
    static inline const QString kCallingText = QStringLiteral("Qo'ng'iroq qilinmoqda...");
    static inline const QString kNoAnswerText = QStringLiteral("Javob bo'lmadi");
    static inline const QString kTalkingText = QStringLiteral("Suhbatlashmoqda");

    explicit CallScreenState(QObject *parent = nullptr);
    explicit CallScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~CallScreenState() override;

    struct Arguments
    {
        QString channelId;
        QString callId;
        QString title;
        bool isCaller = false;
        bool video = false;
        bool isGroup = false;
    };
    void setArguments(const Arguments &a);

    QString status() const { return m_status; }
    QString statusLine() const { return m_connected ? kTalkingText : m_status; }
    QString initial() const;
    bool connected() const { return m_connected; }
    bool starting() const { return m_starting; }
    bool showPreview() const { return m_video && m_own.camOn && m_own.hasVideoTrack(); }
    bool showRemoteVideo() const { return m_connected && m_video; }
    QString callIdValue() const { return m_callId; }
    QObject *remoteSink() const { return m_remoteSink; }
    void setRemoteSink(QObject *sink);

    Q_INVOKABLE void hangup() { hangupTask(); }

    QCoro::Task<> hangupTask();
    // Ticks may overlap.
    QCoro::Task<> pollSignals() override;
    // The 45 s answer timer fired.
    void answerTimedOut();
    const QTimer &answerTimer() const { return m_answerTimer; }
    // Set-up stopped (no microphone, no engine): the page only waits for
    // the other side's hangup.
    bool followsOnly() const { return m_followOnly; }

Q_SIGNALS:
    void argumentsChanged();

protected:
    void started() override;

private:
    void wire();
    // A group channel's call goes on in the group call page.
    QCoro::Task<> openGroupCall();
    QCoro::Task<> init();
    void setUpStopped();
    void attachPeerHandlers();
    QCoro::Task<> handle(CallMessage message);
    QCoro::Task<> flushCandidates();
    QCoro::Task<> post(OutgoingSignal signal);
    // The answer timer stops too.
    void closeConnections() override;

    QString m_title;
    bool m_isCaller = false;
    bool m_video = false;
    bool m_isGroup = false;

    std::unique_ptr<PeerConnection> m_pc;
    QTimer m_answerTimer;
    QList<IceCandidate> m_queued;
    bool m_remoteSet = false;
    bool m_connected = false;
    bool m_starting = false;
    bool m_followOnly = false;
    QPointer<QObject> m_remoteSink;
};
