/*
 * Keeps a call audible with one timer and, where possible, a looping player. start() tries the
 * ringtone from the settings; without an asset, or when playLooping() returns false, the timer
 * carries the sound as well as the haptics. m_playsRingtone tells tick() which case it is in.
 */
#include "features/chat/ring_loop.h"

#include "core/app_context.h"
#include "core/settings.h"
#include "device/ringtones.h"
#include "platform/haptics.h"
#include "platform/ring_player.h"
#include "platform/system_sound.h"

RingLoop::RingLoop(AppContext &ctx)
    : m_ctx(ctx)
{
    connect(&m_timer, &QTimer::timeout, this, &RingLoop::tick);
}

void RingLoop::start()
{
    const Ringtone &tone = ringtoneById(m_ctx.get<SettingsController>().value().callRingtone);
    m_player = &m_ctx.get<RingPlayer>();
    // The same loop starts anew for each call; the unique connection keeps one failure from
    // reaching playerFailed() several times.
    connect(m_player, &RingPlayer::failed, this, &RingLoop::playerFailed, Qt::UniqueConnection);
    if (!tone.asset.isEmpty() && m_player->playLooping(tone.asset)) {
        m_playsRingtone = true;
        m_timer.start(kHapticEvery);
        return;
    }
    ringWithAlert();
}

void RingLoop::ringWithAlert()
{
    if (m_playsRingtone && m_player)
        m_player->stop();
    m_playsRingtone = false;
    m_timer.start(kAlertEvery);
}

void RingLoop::playerFailed()
{
    // A ringtone that fails once it has loaded still rings, with the alert.
    if (running() && m_playsRingtone)
        ringWithAlert();
}

void RingLoop::stop()
{
    m_timer.stop();
    // The player it started: the container may be going away.
    if (m_player)
        m_player->stop();
    m_playsRingtone = false;
}

void RingLoop::tick()
{
    if (!m_playsRingtone)
        m_ctx.get<SystemSound>().playAlert();
    m_ctx.get<Haptics>().heavyImpact();
}
