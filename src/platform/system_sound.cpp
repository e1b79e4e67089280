/*
 * Sounds the alert without reporting failure: Windows beeps, other systems reuse one SoundEffect,
 * and a call that gets no effect stays silent.
 */
#include "platform/system_sound.h"

#include "platform/media_backend.h"

#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

SystemSound::SystemSound(AppContext &) {}

SystemSound::~SystemSound() = default;

void SystemSound::playAlert()
{
#ifdef Q_OS_WIN
    MessageBeep(MB_OK);
#else
    if (!m_alert)
        m_alert = MediaModule::soundEffect();
    if (m_alert)
        m_alert->play(QUrl(QStringLiteral("qrc:/assets/ringtones/alert.wav")), false);
#endif
}
