#pragma once

#include <QObject>
#include <memory>

class AppContext;
class SoundEffect;

// The system's short alert sound: a bundled WAV played through Qt
// Multimedia (the system beep on Windows). Tests put a counting stand-in in
// its place.
class SystemSound : public QObject
{
    Q_OBJECT
public:
    explicit SystemSound(AppContext &ctx);
    ~SystemSound() override;

    virtual void playAlert();

private:
    // Made on first use: nothing opens an audio device before a sound plays.
    std::unique_ptr<SoundEffect> m_alert;
};
