#pragma once

#include "rtc/rtc_engine.h"

#include <QStringList>
#include <memory>

// The engine on GStreamer's webrtcbin: one pipeline holds the capture
// (microphone through echo cancellation, the camera), teed to each peer
// connection (Opus, VP8, max-bundle); received video goes to the view as
// RGBA frames, received sound to the speaker through the canceller's probe.
// `testSources` captures a tone and bars in place of the devices, through
// the same chains (for tests on computers without devices).
class GstRtcEngine : public RtcEngine
{
    Q_OBJECT
public:
    explicit GstRtcEngine(AppContext &ctx, bool testSources = false);
    ~GstRtcEngine() override;

    // GStreamer started and the plugins of a call loaded: the first time
    // the plugin registry is read, or built anew after an update (seconds).
    // Runs once in the process, on any thread; false when GStreamer or a
    // plugin a call needs is missing.
    static bool warmUp();
    // The same, for a caller that may wait.
    static bool available() { return warmUp(); }
    // Whether the capture cancels the echo of the speaker (the plugin exists).
    static bool cancelsEcho();

    // Runs warmUp() on a worker thread.
    QCoro::Task<> prepare() override;
    QCoro::Task<Capture> openMedia(MediaRequest request) override;
    std::unique_ptr<PeerConnection> createPeerConnection(PeerConfig config) override;

    // Buffers of the peers' sound handed to the speaker so far, and of
    // those the ones the echo canceller heard on their way.
    qint64 soundPlayed() const;
    qint64 soundEchoed() const;
    // The factory of every element in the pipeline, the chains' parts.
    QStringList elementFactories() const;

    struct Private;
    // The shared pipeline and its parts (gst_parts.h), for tests.
    Private &parts() const { return *d; }

private:
    bool ready();

    std::shared_ptr<Private> d;
};
