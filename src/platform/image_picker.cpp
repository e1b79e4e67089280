#include "platform/image_picker.h"

#include "core/app_context.h"
#include "core/navigator.h"
#include "platform/media_backend.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const char *const kCapturePage = "qrc:/qt/qml/Dorvexa/Ui/CameraCapture.qml";
} // namespace

ImagePicker::ImagePicker(AppContext &ctx)
    : m_ctx(ctx)
{
}

bool ImagePicker::hasCamera() const
{
    MediaBackend *media = MediaModule::backend();
    return media && media->hasCamera();
}

QString ImagePicker::workFolder() const
{
    return m_ctx.options().tempDir.isEmpty() ? QDir::tempPath() : m_ctx.options().tempDir;
}

QCoro::Task<std::optional<ImagePicker::Picked>> ImagePicker::pick(Source source, int quality, int maxWidth)
{
    QPointer<ImagePicker> self(this);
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
    if (!self || !file)
        co_return std::nullopt;
    const QString chosen = *file;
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
        out.append(co_await reencode(file, folder, quality, maxWidth));
    }
    co_return out;
}

QCoro::Task<QStringList> ImagePicker::chooseFiles(bool many)
{
    // Not blocking: the dialog runs while the event loop goes on.
    QPointer<QFileDialog> dialog =
        new QFileDialog(nullptr, many ? QStringLiteral("Rasmlarni tanlang") : QStringLiteral("Rasm tanlang"),
                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                        QStringLiteral("Rasmlar (*.jpg *.jpeg *.png *.webp *.bmp *.gif)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    QStringList files = dialog && result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    co_return files;
}

QCoro::Task<std::optional<QString>> ImagePicker::takePhoto(QString folder)
{
    const QUrl page(QString::fromLatin1(kCapturePage));
    const QVariantMap properties{{QStringLiteral("folder"), folder}, {QStringLiteral("live"), true}};
    const QVariant shot = co_await m_ctx.get<Navigator>().push(page, properties, Navigator::Page);
    const QString path = shot.toString();
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

QCoro::Task<ImagePicker::Picked> ImagePicker::reencode(QString path, QString folder, int quality,
                                                       int maxWidth)
{
    QFuture<QString> done = QtConcurrent::run(
        [path, folder, quality, maxWidth] { return prepare(path, folder, quality, maxWidth); });
    const QString out = co_await done;
    co_return Picked{out};
}

QString ImagePicker::prepare(const QString &path, const QString &folder, int quality, int maxWidth)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (maxWidth > 0 && image.width() > maxWidth)
        image = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    // JPEG has no transparency: lay it on white instead of black.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    QDir().mkpath(folder);
    QTemporaryFile out(folder + QStringLiteral("/picked-XXXXXX.jpg"));
    out.setAutoRemove(false);
    if (!out.open())
        return {};
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) {
        out.remove();
        return {};
    }
    return out.fileName();
}
