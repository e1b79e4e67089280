// The symbol the app looks up in the media module. Only the module compiles
// this file: code linked in directly uses QtMediaBackend itself.
#include "media/qt_media_backend.h"

extern "C" Q_DECL_EXPORT MediaBackend *dorvexaMediaBackend()
{
    return &QtMediaBackend::instance();
}
