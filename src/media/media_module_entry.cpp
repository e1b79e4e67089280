// The symbols the app looks up in the media module. Only the module
// compiles this file: code linked in directly uses QtMediaBackend itself.
#include "media/gst_rtc_engine.h"
#include "media/qt_media_backend.h"

extern "C" Q_DECL_EXPORT MediaBackend *dorvexaMediaBackend()
{
    return &QtMediaBackend::instance();
}

// GStreamer's start, for a worker thread that loads the module ahead of
// the first call (rtc/module_rtc_engine.cpp).
extern "C" Q_DECL_EXPORT bool dorvexaMediaWarmUp()
{
    return GstRtcEngine::warmUp();
}
