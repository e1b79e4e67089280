#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class AppContext;
class AudioRecorder;

// Records the microphone to an AAC file in an MPEG-4 container (128 kbit/s,
// 44.1 kHz, stereo). Qt 6.4 has no permission API, so the microphone counts
// as granted when the computer has an audio input. Each step waits for the
// media stack, which starts on a worker thread the first time, and opens or
// finishes the recording off the UI thread. Tests put a recorder that writes
// a small file in its place.
class VoiceRecorder : public QObject
{
    Q_OBJECT
public:
    explicit VoiceRecorder(AppContext &ctx);
    ~VoiceRecorder() override;

    virtual QCoro::Task<bool> microphoneGranted();
    // False when recording could not start, or was abandoned meanwhile.
    virtual QCoro::Task<bool> start(QString path);
    // The finished file, or none when nothing was recorded.
    virtual QCoro::Task<std::optional<QString>> stop();
    // Stops without waiting for the file: the recording is abandoned, a start
    // under way included.
    virtual void abandon();

private:
    // Made at the first recording, from the media module.
    std::unique_ptr<AudioRecorder> m_recorder;
    // Counts starts and abandons: a start that finds it moved on when the
    // stack has started was abandoned meanwhile.
    int m_serial = 0;
};
