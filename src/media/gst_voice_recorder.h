#pragma once

#include "platform/media_backend.h"

#include <QByteArray>
#include <memory>

// A voice message recorded by GStreamer, as a call captures: the microphone
// GStreamer lists (never an output's monitor), AAC-LC at 128 kbit/s, 44.1 kHz,
// stereo, in MPEG-4, with no gain control, echo cancellation or noise
// suppression. Opening the device and finishing the file run on worker
// threads: either may take a while, and the window keeps drawing.
// `testSource` (a gst-launch description of a live source) records in place
// of the microphone, through the same chain (tests on computers without one).
class GstVoiceRecorder final : public AudioRecorder
{
    Q_OBJECT
public:
    explicit GstVoiceRecorder(QByteArray testSource = {});
    ~GstVoiceRecorder() override;

    QCoro::Task<bool> start(QString path) override;
    QCoro::Task<std::optional<QString>> stop() override;
    void abandon() override;

    // The running pipeline and its file.
    struct Recording;

private:
    QByteArray m_testSource;
    std::shared_ptr<Recording> m_recording;
    // Every start and abandon counts: a start that finds the count moved on
    // when its device has opened was abandoned meanwhile.
    int m_serial = 0;
};
