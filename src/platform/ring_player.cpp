/*
 * Loops a bundled sound through one SoundEffect, made on the first valid request and reused for
 * later rings. A failure known at once comes back as false; a later one arrives as failed().
 */
#include "platform/ring_player.h"

#include "platform/media_backend.h"

#include <QFile>
#include <QUrl>

RingPlayer::RingPlayer(AppContext &) {}

RingPlayer::~RingPlayer() = default;

bool RingPlayer::playLooping(const QString &asset)
{
    if (asset.isEmpty() || !QFile::exists(QStringLiteral(":/") + asset))
        return false;
    if (!m_effect) {
        m_effect = MediaModule::soundEffect();
        if (!m_effect)
            return false;
        // Connected only when the effect is made, so repeated rings do not multiply the signal.
        connect(m_effect.get(), &SoundEffect::failedLater, this, &RingPlayer::failed);
    }
    m_effect->play(QUrl(QStringLiteral("qrc:/") + asset), true);
    return !m_effect->failed();
}

void RingPlayer::stop()
{
    if (m_effect)
        m_effect->stop();
}
