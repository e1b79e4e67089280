/*
 * Lets the user choose one picture in a file dialog and hands it back as a new JPEG. pick() opens
 * the dialog, waits for its finished signal and gives the first file to prepare(), which decodes,
 * scales, flattens and encodes it on the calling thread. A cancelled choice gives none, an
 * unreadable picture an empty path.
 */
#include "platform/image_source.h"

#include "core/app_context.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>

ImageSource::ImageSource(AppContext &ctx)
    : m_ctx(ctx)
{
}

bool ImageSource::hasCamera() const
{
    // This build has no camera capture.
    return false;
}

QCoro::Task<std::optional<ImageSource::Picked>> ImageSource::pick(Source source, int quality, int maxWidth)
{
    // A camera request ends like a cancelled one, before any dialog is made.
    if (source == Camera && !hasCamera())
        co_return std::nullopt;

    QPointer<ImageSource> self(this);
    // Not blocking: the dialog runs while the event loop goes on.
    QPointer<QFileDialog> dialog =
        new QFileDialog(nullptr, QStringLiteral("Rasm tanlang"),
                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                        QStringLiteral("Rasmlar (*.jpg *.jpeg *.png *.webp *.bmp *.gif)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    const QStringList files = dialog ? dialog->selectedFiles() : QStringList();
    if (!self || result != QDialog::Accepted || files.isEmpty())
        co_return std::nullopt;
    // An empty tempDir option selects the system's temporary folder.
    const QString folder = m_ctx.options().tempDir.isEmpty() ? QDir::tempPath() : m_ctx.options().tempDir;
    co_return Picked{prepare(files.first(), folder, quality, maxWidth)};
}

QString ImageSource::prepare(const QString &path, const QString &folder, int quality, int maxWidth)
{
    QImageReader reader(path);
    // Without this, a photo stored sideways would be measured and saved sideways, as the new file
    // is written from the pixels alone.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // With a limit of 600, 1200x900 becomes 600x450, while 500x900 stays as it is.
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
    // Otherwise the JPEG would vanish when `out` goes out of scope, before the caller could use
    // the path.
    out.setAutoRemove(false);
    if (!out.open())
        return {};
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) {
        // Leaves no partial picture behind when encoding fails.
        out.remove();
        return {};
    }
    return out.fileName();
}
