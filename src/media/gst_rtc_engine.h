#pragma once

#include "rtc/rtc_engine.h"

#include <memory>

// The engine on GStreamer's webrtcbin: one pipeline holds the capture
// (microphone through echo cancellation, the camera), teed to each peer
// connection (Opus, VP8, max-bundle); received video goes to the view as
// RGBA frames. `testSources` captures test tones and bars instead of
// devices (for tests on computers without them).
class GstRtcEngine : public RtcEngine
{
    Q_OBJECT
public:
    explicit GstRtcEngine(AppContext &ctx, bool testSources = false);
    ~GstRtcEngine() override;

    // False when GStreamer or one of the plugins a call needs is missing.
    static bool available();

    QCoro::Task<Capture> openMedia(MediaRequest request) override;
    std::unique_ptr<PeerConnection> createPeerConnection(PeerConfig config) override;

    struct Private;

private:
    bool ready();

    std::shared_ptr<Private> d;
};
