#pragma once

#include "rtc/rtc_engine.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

class ChatRepository;

// What both call pages do the same way: open camera and microphone, and
// post one signal.

struct CallMedia
{
    RtcEngine::Capture capture;
    // A video call on a computer without a camera goes on with sound alone.
    bool cameraMissing = false;
};
QCoro::Task<CallMedia> openCallMedia(RtcEngine &engine, bool video);

// One signal is one action of its own; a lost one is not sent again.
QCoro::Task<> postCallSignal(ChatRepository &chat, QString channelId, QString callId, QString type,
                             std::optional<QJsonObject> payload, std::optional<QString> to);
