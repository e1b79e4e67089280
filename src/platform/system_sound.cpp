#include "platform/system_sound.h"

#include <QSoundEffect>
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
    if (!m_alert) {
        m_alert = std::make_unique<QSoundEffect>();
        m_alert->setSource(QUrl(QStringLiteral("qrc:/assets/ringtones/alert.wav")));
    }
    m_alert->play();
#endif
}
