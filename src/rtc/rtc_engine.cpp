/*
 * Gives the answers of an engine without media, so that callers follow one path: the tasks finish
 * at once and failure shows in the result, not as an exception.
 */
#include "rtc/rtc_engine.h"

bool LocalMedia::hasTrack(const QString &kind) const
{
    // tracks() returns a new list at each call, so one copy is kept for begin() and end() to
    // belong together.
    const auto list = tracks();
    return std::any_of(list.begin(), list.end(), [&kind](const Track &t) { return t.kind == kind; });
}

RtcEngine::RtcEngine(AppContext &) {}

QCoro::Task<> RtcEngine::prepare()
{
    co_return;
}

QCoro::Task<RtcEngine::Capture> RtcEngine::openMedia(MediaRequest)
{
    co_return Capture{nullptr, CaptureFailure::Unavailable};
}

std::unique_ptr<PeerConnection> RtcEngine::createPeerConnection(PeerConfig)
{
    return nullptr;
}

void RtcEngine::setSpeakerphoneOn(bool) {}
