#include "platform/media_backend.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QLibrary>
#include <QLoggingCategory>
#include <QtConcurrent>
#include <optional>

namespace {
Q_LOGGING_CATEGORY(lcMedia, "dorvexa.media")

struct Chosen
{
    bool decided = false;
    MediaBackend *backend = nullptr;
    // The start of the stack on a worker thread, once per backend in use.
    std::optional<QFuture<MediaBackend *>> starting;
    bool started = false;
    // Counts use(): a start that ends after the backend changed is not its.
    int generation = 0;
};

Chosen &chosen()
{
    static Chosen c;
    return c;
}

QString modulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dorvexa_media");
}

// On a worker thread: the backend given, or with `load` the module at
// `path` (its libraries loaded and relocated here too), with its stack
// started.
MediaBackend *startedOnWorker(MediaBackend *media, bool load, const QString &path)
{
    if (load)
        media = MediaModule::open(path);
    if (media)
        media->start();
    return media;
}
} // namespace

MediaBackend *MediaModule::backend()
{
    Chosen &c = chosen();
    if (!c.decided) {
        c.decided = true;
        c.backend = open(modulePath());
    }
    return c.backend;
}

bool MediaModule::missing()
{
    const Chosen &c = chosen();
    return c.decided && !c.backend;
}

QCoro::Task<MediaBackend *> MediaModule::start()
{
    Chosen &c = chosen();
    const int generation = c.generation;
    if (!c.starting) {
        MediaBackend *known = c.backend;
        const bool load = !c.decided;
        const QString path = modulePath();
        c.starting = QtConcurrent::run([known, load, path] { return startedOnWorker(known, load, path); });
    }
    QFuture<MediaBackend *> starting = *c.starting;
    MediaBackend *media = co_await starting;
    Chosen &now = chosen();
    if (now.generation != generation) {
        QCoro::Task<MediaBackend *> again = start();
        MediaBackend *other = co_await std::move(again);
        co_return other;
    }
    if (!now.decided) {
        now.decided = true;
        now.backend = media;
    }
    now.started = media && now.backend == media;
    co_return now.backend;
}

bool MediaModule::started()
{
    return chosen().started;
}

QCoro::Task<bool> MediaModule::cameraPresent()
{
    QCoro::Task<MediaBackend *> starting = start();
    MediaBackend *media = co_await std::move(starting);
    if (!media)
        co_return false;
    QFuture<bool> looking = QtConcurrent::run([media] { return media->hasCamera(); });
    const bool present = co_await looking;
    co_return present;
}

QCoro::Task<bool> MediaModule::microphonePresent()
{
    QCoro::Task<MediaBackend *> starting = start();
    MediaBackend *media = co_await std::move(starting);
    if (!media)
        co_return false;
    QFuture<bool> looking = QtConcurrent::run([media] { return media->hasMicrophone(); });
    const bool present = co_await looking;
    co_return present;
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
    Chosen &c = chosen();
    c = Chosen{true, backend, std::nullopt, false, c.generation + 1};
}
