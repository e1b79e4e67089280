/*
 * Passes each call on to the media module's engine, which is made on first use and owned here.
 * prepare() starts the module before it asks for the engine; the other calls ask at once, so
 * without an earlier prepare() they make it on the spot.
 */
#include "rtc/module_rtc_engine.h"

#include "platform/media_backend.h"

#include <QPointer>

ModuleRtcEngine::ModuleRtcEngine(AppContext &ctx)
    : RtcEngine(ctx)
    , m_ctx(ctx)
{
}

ModuleRtcEngine::~ModuleRtcEngine() = default;

RtcEngine *ModuleRtcEngine::engine()
{
    if (!m_tried) {
        // Set before the attempt, so a failure is final: later calls return null without trying
        // again.
        m_tried = true;
        if (MediaBackend *media = MediaModule::backend())
            m_engine = media->makeRtcEngine(m_ctx);
    }
    return m_engine.get();
}

QCoro::Task<> ModuleRtcEngine::prepare()
{
    QPointer<ModuleRtcEngine> self(this);
    if (!m_tried) {
        QCoro::Task<MediaBackend *> starting = MediaModule::start();
        co_await std::move(starting);
        // This object may be destroyed during the wait, and engine() would then touch freed
        // members. After the second wait nothing of it is used, so no check is needed there.
        if (!self)
            co_return;
    }
    if (RtcEngine *real = engine()) {
        QCoro::Task<> preparing = real->prepare();
        co_await std::move(preparing);
    }
}

QCoro::Task<RtcEngine::Capture> ModuleRtcEngine::openMedia(MediaRequest request)
{
    RtcEngine *real = engine();
    if (!real)
        co_return Capture{nullptr, CaptureFailure::Unavailable};
    QCoro::Task<Capture> opening = real->openMedia(request);
    Capture got = co_await std::move(opening);
    co_return got;
}

std::unique_ptr<PeerConnection> ModuleRtcEngine::createPeerConnection(PeerConfig config)
{
    RtcEngine *real = engine();
    return real ? real->createPeerConnection(std::move(config)) : nullptr;
}

void ModuleRtcEngine::setSpeakerphoneOn(bool on)
{
    if (RtcEngine *real = engine())
        real->setSpeakerphoneOn(on);
}
