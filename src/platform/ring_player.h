#pragma once

#include <QObject>
#include <QString>
#include <memory>

class AppContext;
class SoundEffect;

// Plays a bundled ringtone over and over until stopped. One player for the
// whole life of the app; tests put a recording stand-in in its place.
class RingPlayer : public QObject
{
    Q_OBJECT
public:
    explicit RingPlayer(AppContext &ctx);
    ~RingPlayer() override;

    // Starts looping `asset` ("assets/ringtones/x.wav"); false when it
    // cannot be played at all. A sound that fails once loading emits failed().
    virtual bool playLooping(const QString &asset);
    virtual void stop();

Q_SIGNALS:
    void failed();

private:
    // Made on first use: nothing opens an audio device before a call rings.
    std::unique_ptr<SoundEffect> m_effect;
};
