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
// as granted when the computer has an audio input. Tests put a recorder that
// writes a small file in its place.
class VoiceRecorder : public QObject
{
    Q_OBJECT
public:
    explicit VoiceRecorder(AppContext &ctx);
    ~VoiceRecorder() override;

    virtual bool microphoneGranted() const;
    // False when recording could not start.
    virtual bool start(const QString &path);
    // The finished file, or none when nothing was recorded.
    virtual QCoro::Task<std::optional<QString>> stop();
    // Stops without waiting for the file: the recording is abandoned.
    virtual void abandon();

private:
    // Made at the first recording, from the media module.
    std::unique_ptr<AudioRecorder> m_recorder;
};
