#include "platform/media_backend.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcMedia, "dorvexa.media")

struct Chosen
{
    bool decided = false;
    MediaBackend *backend = nullptr;
};

Chosen &chosen()
{
    static Chosen c;
    return c;
}
} // namespace

MediaBackend *MediaModule::backend()
{
    Chosen &c = chosen();
    if (!c.decided) {
        c.decided = true;
        c.backend = open(QCoreApplication::applicationDirPath() + QStringLiteral("/dorvexa_media"));
    }
    return c.backend;
}

bool MediaModule::missing()
{
    const Chosen &c = chosen();
    return c.decided && !c.backend;
}

std::unique_ptr<SoundEffect> MediaModule::soundEffect()
{
    MediaBackend *media = backend();
    return media ? media->makeSoundEffect() : nullptr;
}

MediaBackend *MediaModule::open(const QString &path)
{
    // Every symbol is bound at load, so a module that does not fit this
    // executable fails here rather than on a later call. It is never
    // unloaded: what it made lives on in the app.
    QLibrary library(path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const auto entry = reinterpret_cast<Entry>(library.resolve(kEntry));
    if (!entry) {
        qCWarning(lcMedia) << "no sound, camera or calls:" << library.errorString();
        return nullptr;
    }
    return entry();
}

void MediaModule::use(MediaBackend *backend)
{
    chosen() = Chosen{true, backend};
}
