#pragma once

#include "media/qt_media_backend.h"
#include "platform/media_backend.h"

#include <condition_variable>
#include <mutex>

// What MediaModule::backend() hands out while alive (null: no module); the
// linked-in code again after.
struct UsingMediaBackend
{
    explicit UsingMediaBackend(MediaBackend *backend) { MediaModule::use(backend); }
    ~UsingMediaBackend() { MediaModule::use(&QtMediaBackend::instance()); }
    UsingMediaBackend(const UsingMediaBackend &) = delete;
    UsingMediaBackend &operator=(const UsingMediaBackend &) = delete;
};

// The real media stack, whose start waits until the test lets it go.
struct GatedStack final : MediaBackend
{
    QtMediaBackend &real = QtMediaBackend::instance();
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;

    void release()
    {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
    void start() override
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return open; });
        real.start();
    }
    std::unique_ptr<SoundEffect> makeSoundEffect() override { return real.makeSoundEffect(); }
    std::unique_ptr<AudioRecorder> makeRecorder() override { return real.makeRecorder(); }
    bool hasCamera() override { return real.hasCamera(); }
    bool hasMicrophone() override { return real.hasMicrophone(); }
    std::unique_ptr<RtcEngine> makeRtcEngine(AppContext &ctx) override { return real.makeRtcEngine(ctx); }
};
