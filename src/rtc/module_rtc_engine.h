#pragma once

#include "rtc/rtc_engine.h"

#include <memory>

// The app's engine: the media module's, made at the first call. Without the
// module it answers as this base does: no media, no connection.
class ModuleRtcEngine : public RtcEngine
{
    Q_OBJECT
public:
    explicit ModuleRtcEngine(AppContext &ctx);
    ~ModuleRtcEngine() override;

    // The module's libraries load and the media stack starts on a worker
    // thread (MediaModule::start()); then the real engine prepares.
    QCoro::Task<> prepare() override;
    QCoro::Task<Capture> openMedia(MediaRequest request) override;
    std::unique_ptr<PeerConnection> createPeerConnection(PeerConfig config) override;
    void setSpeakerphoneOn(bool on) override;

private:
    RtcEngine *engine();

    AppContext &m_ctx;
    bool m_tried = false;
    std::unique_ptr<RtcEngine> m_engine;
};
