// Where the media code is linked in (Windows, the tests' library) it is the
// backend at once: there is no module to load.
#include "media/qt_media_backend.h"

namespace {
const bool kMediaLinked = [] {
    MediaModule::use(&QtMediaBackend::instance());
    return true;
}();
} // namespace
