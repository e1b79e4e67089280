#pragma once

#include "features/calls/call_io.h"
#include "rtc/call_signalling.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

// What both call pages show and switch the same way: the user's own side
// (capture, preview, the control bar's switches) and the signals they
// redraw on; and what they run the same way: the relay polled every second,
// the call's status line, and the end of the call.
class CallPageState : public ScreenState
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool micOn READ micOn NOTIFY changed)
    Q_PROPERTY(bool camOn READ camOn NOTIFY changed)
    Q_PROPERTY(bool speakerOn READ speakerOn NOTIFY changed)
    Q_PROPERTY(bool frontCamera READ frontCamera NOTIFY changed)
    // A video call on a computer without a camera goes on with sound alone.
    Q_PROPERTY(bool cameraMissing READ cameraMissing NOTIFY changed)
    // The engine has loaded what calls need, off the UI thread. The page
    // makes its video views only then: a view starts GStreamer too, and
    // would do it on the UI thread.
    Q_PROPERTY(bool mediaReady READ mediaReady NOTIFY changed)
    // The views' QVideoSinks, typed QObject: the engine takes them as such,
    // and Qt Multimedia is loaded only when a call starts.
    Q_PROPERTY(QObject *localSink READ localSink WRITE setLocalSink NOTIFY sinksChanged)
public:
    static constexpr std::chrono::seconds kPollInterval{1};
    static inline const QString kConnectingText = QStringLiteral("Ulanmoqda...");
    static inline const QString kNoMicrophoneText = QStringLiteral("Mikrofon topilmadi");

    explicit CallPageState(QObject *parent = nullptr);
    explicit CallPageState(AppContext &ctx, QObject *parent = nullptr);

    bool micOn() const { return m_own.micOn; }
    bool camOn() const { return m_own.camOn; }
    bool speakerOn() const { return m_own.speakerOn; }
    bool frontCamera() const { return m_own.frontCamera; }
    bool cameraMissing() const { return m_own.cameraMissing; }
    bool mediaReady() const { return m_mediaReady; }
    QObject *localSink() const { return m_own.preview; }
    void setLocalSink(QObject *sink);

    bool ended() const { return m_ended; }
    // Set-up has run to its end (or stopped where it stops).
    bool setUpDone() const { return m_setUpDone; }
    const QTimer &pollTimer() const { return m_pollTimer; }
    QTimer &pollTimer() { return m_pollTimer; }
    // One tick of the 1 s poll.
    virtual QCoro::Task<> pollSignals() = 0;

    Q_INVOKABLE void toggleMic();
    Q_INVOKABLE void toggleCam();
    Q_INVOKABLE void switchCamera() { switchCameraTask(); }
    Q_INVOKABLE void toggleSpeaker();
    QCoro::Task<> switchCameraTask();

Q_SIGNALS:
    void changed();
    void sinksChanged();

protected:
    // The own side changed: the page shows it.
    virtual void ownChanged() { Q_EMIT changed(); }
    // Awaits the engine's start, then the page may make its views; false
    // when the page went meanwhile.
    QCoro::Task<bool> prepareMedia();
    // The relay's messages for this call not read before; none when the page
    // went or the call ended meanwhile.
    QCoro::Task<std::optional<QList<CallMessage>>> readSignals();
    void setStatus(const QString &status);
    // Once: everything is let go and the page closes.
    void endCall();
    // The poll stops, the connections close and the capture ends; no signal.
    void release();
    // The connections' part of release().
    virtual void closeConnections() = 0;

    OwnMedia m_own;
    bool m_mediaReady = false;
    QString m_channelId;
    QString m_callId;
    CallSignalling m_signals;
    bool m_ended = false;
    bool m_setUpDone = false;
    QTimer m_pollTimer;
    QString m_status = kConnectingText;

private:
    void wirePoll();
};
