#pragma once

#include "platform/media_backend.h"

// The media backend on GStreamer and Qt Multimedia: sounds, the voice
// recorder, the device checks and the call engine. The module hands it out;
// tests link it directly.
class QtMediaBackend final : public MediaBackend
{
public:
    void start() override;
    std::unique_ptr<SoundEffect> makeSoundEffect() override;
    std::unique_ptr<AudioRecorder> makeRecorder() override;
    bool hasCamera() override;
    bool hasMicrophone() override;
    std::unique_ptr<RtcEngine> makeRtcEngine(AppContext &ctx) override;

    // The one instance the module's entry returns.
    static QtMediaBackend &instance();
};
