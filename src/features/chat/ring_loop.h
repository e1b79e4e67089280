#pragma once

#include "platform/ring_player.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

class AppContext;

// The sound of an incoming call while its dialog is open: the ringtone of
// the settings looping with a heavy haptic tick, or, for the device's own
// ringtone and for a ringtone that cannot be played, the alert sound with
// the tick.
class RingLoop : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHapticEvery{1500};
    static constexpr std::chrono::milliseconds kAlertEvery{1200};

    explicit RingLoop(AppContext &ctx);

    void start();
    void stop();
    bool running() const { return m_timer.isActive(); }
    // The ringtone's own sound loops; otherwise the alert does.
    bool playsRingtone() const { return m_playsRingtone; }
    std::chrono::milliseconds every() const { return m_timer.intervalAsDuration(); }

    // One tick of the ring timer.
    void tick();

private:
    void ringWithAlert();
    void playerFailed();

    AppContext &m_ctx;
    QTimer m_timer;
    QPointer<RingPlayer> m_player;
    bool m_playsRingtone = false;
};
