/*
 * Opens a call's microphone and camera, posts its signals to the chat, and keeps the user's own
 * switches in step with the open media.
 */
#include "features/calls/call_io.h"

#include "backoffice/action_key.h"
#include "backoffice/chat_repository.h"


QCoro::Task<CallMedia> openCallMedia(RtcEngine &engine, bool video)
{
    MediaRequest request;
    request.video = video;
    CallMedia out;
    out.capture = co_await engine.openMedia(request);
    // Only a missing camera leads to a second, audio-only try; other failures are returned as they
    // are. cameraMissing stays set whatever that try brings.
    if (out.capture.failure == RtcEngine::CaptureFailure::NoCamera && video) {
        out.cameraMissing = true;
        request.video = false;
        out.capture = co_await engine.openMedia(request);
    }
    co_return out;
}

QCoro::Task<> postCallSignal(ChatRepository &chat, QString channelId, QString callId, OutgoingSignal signal,
                             std::optional<QString> to)
{
    // Each call makes its own key, so two posts are two separate actions.
    const ActionKey key;
    co_await chat.postSignal(channelId, callId, signal.type, signal.payload, to, key);
}

bool OwnMedia::hasVideoTrack() const
{
    return media && media->hasTrack(QStringLiteral("video"));
}

bool OwnMedia::setPreview(QObject *sink)
{
    // False means the sink was already set and nothing changed.
    if (preview == sink)
        return false;
    preview = sink;
    if (media)
        media->setPreviewSink(sink);
    return true;
}

void OwnMedia::toggleMic()
{
    // The flag flips even when no media is open.
    micOn = !micOn;
    if (media)
        media->setEnabled(QStringLiteral("audio"), micOn);
}

void OwnMedia::toggleCam()
{
    camOn = !camOn;
    if (media)
        media->setEnabled(QStringLiteral("video"), camOn);
}

void OwnMedia::toggleSpeaker(RtcEngine &engine)
{
    speakerOn = !speakerOn;
    engine.setSpeakerphoneOn(speakerOn);
}

void OwnMedia::stop()
{
    if (media) {
        // The preview is detached before the tracks stop.
        media->setPreviewSink(nullptr);
        media->stop();
    }
}
