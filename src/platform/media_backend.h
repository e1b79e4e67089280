#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class AppContext;
class RtcEngine;

// A short sound (a bundled WAV) played once or over and over.
class SoundEffect : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void play(const QUrl &source, bool loop) = 0;
    virtual void stop() = 0;
    // The sound could not be loaded or played.
    virtual bool failed() const = 0;

Q_SIGNALS:
    // The sound failed while loading, after play() returned.
    void failedLater();
};

// One microphone recording to a file at a time. Opening the device and
// finishing the file happen off the UI thread.
class AudioRecorder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // False when recording could not start, or was abandoned meanwhile.
    virtual QCoro::Task<bool> start(QString path) = 0;
    // The finished file, or none when nothing was recorded.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;
    // Stops without waiting for the file, a start under way included.
    virtual void abandon() = 0;
};

// Everything that needs Qt Multimedia or GStreamer. It lives in a module
// beside the executable, loaded at the first sound, recording, camera page
// or call, so that start-up neither loads nor relocates those libraries.
class MediaBackend
{
public:
    virtual ~MediaBackend() = default;

    // The media stack: GStreamer with its plugin registry (read, or built
    // anew after an update of the plugins: seconds), then Qt Multimedia's
    // backend with its device monitor. Blocks: MediaModule::start() runs it
    // on a worker thread. Once in the process; the rest waits for it.
    virtual void start() = 0;
    virtual std::unique_ptr<SoundEffect> makeSoundEffect() = 0;
    virtual std::unique_ptr<AudioRecorder> makeRecorder() = 0;
    // Whether the device providers list a camera, a microphone (an output's
    // monitor is none). Block: on a worker thread, after start().
    virtual bool hasCamera() = 0;
    virtual bool hasMicrophone() = 0;
    virtual std::unique_ptr<RtcEngine> makeRtcEngine(AppContext &ctx) = 0;
};

// Finds the media backend. Without it, every media feature behaves as on a
// computer without the device: no sound, no camera, no microphone, no calls.
class MediaModule
{
public:
    // The module beside the executable, opened on the first call; null
    // when it cannot be loaded.
    static MediaBackend *backend();
    // True once the module was looked for and could not be loaded; never
    // loads it.
    static bool missing();
    // The backend with its stack started (MediaBackend::start()), the module
    // loaded first where it is not yet: both on a worker thread, once, while
    // the UI thread goes on. Null without a backend. Qt Multimedia's objects
    // that live on the UI thread are made only after this.
    static QCoro::Task<MediaBackend *> start();
    // Whether start() has finished for the backend in use.
    static bool started();
    // What the started stack finds, asked on a worker thread; false without
    // a backend.
    static QCoro::Task<bool> cameraPresent();
    static QCoro::Task<bool> microphonePresent();
    // A sound effect of the backend; null without one.
    static std::unique_ptr<SoundEffect> soundEffect();
    // Opens the module at `path` (without its platform's prefix and suffix,
    // or a full file name); null when it cannot be loaded. Any thread.
    static MediaBackend *open(const QString &path);
    // What backend() hands out from now on: code linked in (Windows, tests),
    // or null for none. Its stack starts anew at the next start().
    static void use(MediaBackend *backend);

    // The function the module exports.
    static constexpr const char *kEntry = "dorvexaMediaBackend";
    using Entry = MediaBackend *(*)();
};
