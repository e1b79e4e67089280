#pragma once

#include "media/qt_media_backend.h"
#include "platform/media_backend.h"

// What MediaModule::backend() hands out while alive (null: no module); the
// linked-in code again after.
struct UsingMediaBackend
{
    explicit UsingMediaBackend(MediaBackend *backend) { MediaModule::use(backend); }
    ~UsingMediaBackend() { MediaModule::use(&QtMediaBackend::instance()); }
    UsingMediaBackend(const UsingMediaBackend &) = delete;
    UsingMediaBackend &operator=(const UsingMediaBackend &) = delete;
};
