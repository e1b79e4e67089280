/*
 * Gets picture files from a dialog or the capture page and turns each into a fresh JPEG. pick()
 * and pickMany() obtain paths through chooseFiles() or takePhoto() and pass them to reencode(),
 * which runs prepare() on a worker thread. An empty path from prepare() comes back as an
 * unreadable Picked, while a cancelled choice gives none or an empty list. takePhoto() keeps the
 * backend's finding in m_camera, which hasCamera() then prefers to the device list. The picker may
 * be destroyed during a wait, so the coroutines watch it through a QPointer.
 */
#include "platform/image_picker.h"

#include "core/app_context.h"
#include "core/navigator.h"
#include "platform/media_backend.h"
#include "platform/open_file_dialog.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const char *const kCapturePage = "qrc:/qt/qml/Dorvexa/Ui/CameraCapture.qml";
// A window that draws no frame in this time is not showing: go on.
constexpr std::chrono::milliseconds kFrameWait{500};

// Once `item` is on screen: two frames, as the one under way when it was
// added may have been synchronised without it.
QCoro::Task<> drawn(QPointer<QQuickItem> item)
{
    for (int frame = 0; frame < 2; ++frame) {
        // Looked up anew each round, as the item may be destroyed or leave its window during the
        // wait.
        QQuickWindow *window = item ? item->window() : nullptr;
        if (!window || !window->isExposed())
            co_return;
        // An idle scene swaps no frame, so without this request the wait would run to its time
        // limit.
        window->update();
        co_await qCoro(window, &QQuickWindow::frameSwapped, kFrameWait);
    }
}
} // namespace

ImagePicker::ImagePicker(AppContext &ctx)
    : m_ctx(ctx)
{
}

bool ImagePicker::hasCamera() const
{
    if (MediaModule::missing())
        return false;
    // A stored false counts as an answer too; the device list is consulted only while nothing is
    // stored.
    return m_camera ? *m_camera : camerasListed();
}

bool ImagePicker::camerasListed() const
{
#ifdef Q_OS_LINUX
    // Every camera the media stack opens here is a V4L2 device node.
    return !QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty();
#else
    // Here the backend itself is asked, which loads the module if this is the first use.
    MediaBackend *media = MediaModule::backend();
    return media && media->hasCamera();
#endif
}

QString ImagePicker::workFolder() const
{
    return m_ctx.tempFolder();
}

QCoro::Task<std::optional<ImagePicker::Picked>> ImagePicker::pick(Source source, int quality, int maxWidth)
{
    QPointer<ImagePicker> self(this);
    // Read before the first wait, so nothing after it has to reach into the picker for the folder.
    const QString folder = workFolder();
    std::optional<QString> file;
    if (source == Camera) {
        if (!hasCamera())
            co_return std::nullopt;
        file = co_await takePhoto(folder);
    } else {
        const QStringList files = co_await chooseFiles(false);
        if (!files.isEmpty())
            file = files.first();
    }
    // A picker destroyed meanwhile gives the same answer as a cancelled choice.
    if (!self || !file)
        co_return std::nullopt;
    const QString chosen = *file;
    // A failed re-encoding still gives a Picked, with an empty path, so the caller can tell it
    // from a cancel.
    Picked picked = co_await reencode(chosen, folder, quality, maxWidth);
    // The camera's own file was only a step on the way.
    if (source == Camera)
        QFile::remove(chosen);
    co_return picked;
}

QCoro::Task<QList<ImagePicker::Picked>> ImagePicker::pickMany(int quality, int maxWidth)
{
    QPointer<ImagePicker> self(this);
    const QString folder = workFolder();
    const QStringList files = co_await chooseFiles(true);
    QList<Picked> out;
    for (const QString &file : files) {
        if (!self)
            co_return {};
        // One file at a time keeps the order chosen. An unreadable file keeps its place: three
        // files with a broken second give three entries, the second with an empty path.
        out.append(co_await reencode(file, folder, quality, maxWidth));
    }
    co_return out;
}

QCoro::Task<QStringList> ImagePicker::chooseFiles(bool many)
{
    OpenFileRequest request{many ? QStringLiteral("Rasmlarni tanlang") : QStringLiteral("Rasm tanlang"),
                            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                            QStringLiteral("Rasmlar (*.jpg *.jpeg *.png *.webp *.bmp *.gif)"), many};
    // Not a coroutine itself: the dialog's own task goes straight to the caller.
    return chooseExistingFiles(std::move(request));
}

QCoro::Task<std::optional<QString>> ImagePicker::takePhoto(QString folder)
{
    QPointer<ImagePicker> self(this);
    Navigator &navigator = m_ctx.get<Navigator>();
    const QUrl page(QString::fromLatin1(kCapturePage));
    // The page shows first, busy, with the camera off: the look at the
    // devices below holds the UI thread, for seconds the first time.
    const QVariantMap properties{{QStringLiteral("folder"), folder},
                                 {QStringLiteral("live"), false},
                                 {QStringLiteral("checking"), true}};
    // The task is held and awaited only after the device check, so a page closed during the check
    // still delivers its result.
    QCoro::Task<QVariant> closed = navigator.push(page, properties, Navigator::Page);
    // Taken before any wait can bring another page to the top, and held weakly because the user
    // may close this one.
    const QPointer<QQuickItem> item = navigator.topItem();
    co_await drawn(item);
    if (self) {
        MediaBackend *media = MediaModule::backend();
        const bool camera = media && media->hasCamera();
        // Stored even when false, so that hasCamera() follows the backend from here on.
        m_camera = camera;
        if (item) {
            item->setProperty("live", camera);
            item->setProperty("checking", false);
        }
    }
    const QVariant shot = co_await std::move(closed);
    // A page closed with no value gives an invalid QVariant, whose string is empty.
    const QString path = shot.toString();
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

QCoro::Task<ImagePicker::Picked> ImagePicker::reencode(QString path, QString folder, int quality,
                                                       int maxWidth)
{
    // The lambda owns copies, so the worker never reads this coroutine's frame.
    QFuture<QString> done = QtConcurrent::run(
        [path, folder, quality, maxWidth] { return prepare(path, folder, quality, maxWidth); });
    const QString out = co_await done;
    co_return Picked{out};
}

QString ImagePicker::prepare(const QString &path, const QString &folder, int quality, int maxWidth)
{
    QImageReader reader(path);
    // Turns the pixels by the stored orientation, so the width tested below is the upright one:
    // 4000x3000 marked as turned by 90 degrees counts as 3000 wide.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The height follows in proportion: 4000x3000 with a limit of 800 becomes 800x600. A limit of
    // zero or less turns scaling off, and a narrower picture is never enlarged.
    if (maxWidth > 0 && image.width() > maxWidth)
        image = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    // JPEG has no transparency: lay it on white instead of black.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        // The temporary painter ends with this statement, so `flat` is no longer being painted on
        // when it is assigned below.
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    // An empty folder would make the template below start at the root of the file system.
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    // QTemporaryFile makes it 0600, for this user alone.
    QTemporaryFile out(folder + QStringLiteral("/picked-XXXXXX.jpg"));
    // The file has to outlive this object, as the caller receives only its path.
    out.setAutoRemove(false);
    if (!out.open())
        return {};
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) {
        // With automatic removal off, a partly written file must be deleted by hand.
        out.remove();
        return {};
    }
    return out.fileName();
}
