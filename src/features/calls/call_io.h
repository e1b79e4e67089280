#pragma once

#include "rtc/call_signalling.h"
#include "rtc/rtc_engine.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class ChatRepository;

// What both call pages do the same way: open camera and microphone, keep
// the user's own side with the switches of the control bar, and post one
// signal.

struct CallMedia
{
    RtcEngine::Capture capture;
    // A video call on a computer without a camera goes on with sound alone.
    bool cameraMissing = false;
};
QCoro::Task<CallMedia> openCallMedia(RtcEngine &engine, bool video);

// One signal is one action of its own; a lost one is not sent again.
QCoro::Task<> postCallSignal(ChatRepository &chat, QString channelId, QString callId, OutgoingSignal signal,
                             std::optional<QString> to);

// The user's own side of a call: the capture, its preview and the switches.
struct OwnMedia
{
    std::unique_ptr<LocalMedia> media;
    QPointer<QObject> preview;
    bool micOn = true;
    bool camOn = false;
    bool speakerOn = false;
    bool frontCamera = true;
    bool cameraMissing = false;

    bool hasVideoTrack() const;
    // False when `sink` already shows the preview.
    bool setPreview(QObject *sink);
    void toggleMic();
    void toggleCam();
    void toggleSpeaker(RtcEngine &engine);
    // The preview ends and every track stops: camera and microphone are free.
    void stop();
};
