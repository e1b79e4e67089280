/*
 * Keeps the choice and the preview for a list of ringtones: a tap on a row goes through select to
 * preview, the play button through togglePreview to preview or stop. m_playing holds the id being
 * previewed and is empty when there is none. The choice is only published as selected, not stored
 * here.
 */
#include "features/settings/ringtone_dialog_state.h"

#include "device/ringtones.h"
#include "platform/media_backend.h"

#include <QUrl>
#include <QVariantMap>

RingtoneDialogState::RingtoneDialogState(QObject *parent)
    : QObject(parent)
{
}

// Defaulted here because deleting m_player needs the full SoundEffect type, which the header only
// declares.
RingtoneDialogState::~RingtoneDialogState() = default;

void RingtoneDialogState::setCurrent(const QString &id)
{
    if (m_current == id)
        return;
    m_current = id;
    Q_EMIT currentChanged();
    // Follows current only until a row is tapped, so a later change of current cannot undo the
    // user's choice.
    if (!m_selectedSet) {
        m_selected = id;
        Q_EMIT changed();
    }
}

QVariantList RingtoneDialogState::ringtoneRows()
{
    QVariantList rows;
    for (const Ringtone &r : ringtones())
        rows << QVariantMap{{QStringLiteral("id"), r.id},
                            {QStringLiteral("label"), r.label},
                            {QStringLiteral("hasSound"), !r.asset.isEmpty()}};
    return rows;
}

void RingtoneDialogState::select(const QString &id)
{
    m_selectedSet = true;
    m_selected = id;
    Q_EMIT changed();
    preview(id);
}

void RingtoneDialogState::togglePreview(const QString &id)
{
    if (!m_playing.isEmpty() && m_playing == id)
        stop();
    else
        preview(id);
}

void RingtoneDialogState::stop()
{
    if (m_player)
        m_player->stop();
    if (!m_playing.isEmpty()) {
        m_playing.clear();
        Q_EMIT changed();
    }
}

void RingtoneDialogState::preview(const QString &id)
{
    const Ringtone &tone = ringtoneById(id);
    // An id that the lookup answers with another tone counts as having no sound.
    if (tone.id != id || tone.asset.isEmpty()) {
        // The device's own ringtone has no sound here to play.
        stop();
        return;
    }
    if (!m_player)
        m_player = MediaModule::soundEffect();
    if (m_player)
        m_player->play(QUrl(ringtoneSource(tone.asset)), false);
    m_playing = id;
    Q_EMIT changed();
}
