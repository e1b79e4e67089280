#include "platform/ring_player.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

RingPlayer::RingPlayer(AppContext &) {}

RingPlayer::~RingPlayer() = default;

bool RingPlayer::playLooping(const QString &asset)
{
    if (asset.isEmpty() || !QFile::exists(QStringLiteral(":/") + asset))
        return false;
    if (!m_effect) {
        m_effect = std::make_unique<QSoundEffect>();
        connect(m_effect.get(), &QSoundEffect::statusChanged, this, [this] {
            if (m_effect->status() == QSoundEffect::Error)
                Q_EMIT failed();
        });
    }
    m_effect->stop();
    m_effect->setLoopCount(QSoundEffect::Infinite);
    m_effect->setSource(QUrl(QStringLiteral("qrc:/") + asset));
    m_effect->play();
    return m_effect->status() != QSoundEffect::Error;
}

void RingPlayer::stop()
{
    if (m_effect)
        m_effect->stop();
}
