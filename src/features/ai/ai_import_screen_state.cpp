/*
 * Runs the three photo flows of the AI import page as coroutines. A single photo goes through
 * pickOne() and recognise(), then opens either the product form or the list preview; the matching
 * flow picks several photos and handles them one after another by itself. The flows share the busy
 * state and treat picked files as temporary copies that they delete once used. After a wait, the
 * page or the app context may be gone, so the liveness token and the context pointer are tested
 * before either is touched again.
 */
#include "features/ai/ai_import_screen_state.h"

#include "backoffice/product_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "features/ai/ai_rows.h"
#include "platform/image_picker.h"

#include <QFile>

namespace {

QUrl moduleFile(const char *name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Ai/") + QLatin1String(name));
}

// The picked photos are copies made for the upload.
void dropFile(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace

QUrl AiImportScreenState::screenUrl()
{
    return moduleFile("AiImportScreen.qml");
}

QUrl AiImportScreenState::sourceSheetUrl()
{
    return moduleFile("PhotoSourceSheet.qml");
}

QUrl AiImportScreenState::listPreviewUrl()
{
    return moduleFile("ListPreviewScreen.qml");
}

QUrl AiImportScreenState::matchResultUrl()
{
    return moduleFile("MatchResultDialog.qml");
}

void AiImportScreenState::setBusy(bool busy, const QString &text)
{
    m_busy = busy;
    // The text is dropped with the flag, so an idle page never shows the message of the last run.
    m_busyText = busy ? text : QString();
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> AiImportScreenState::pickOne()
{
    // Both are taken before the first co_await, while the page surely exists. Later the token
    // tells whether `this` may still be used, and the QPointer turns null if the context is
    // destroyed.
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    if (!ctx)
        co_return std::nullopt;
    ImagePicker &picker = ctx->get<ImagePicker>();
    const QVariantMap sheet{{QStringLiteral("cameraAvailable"), picker.hasCamera()}};
    const QUrl sheetUrl = sourceSheetUrl();
    const std::optional<int> choice = co_await open<int>(sheetUrl, sheet, Navigator::Sheet);
    if (!alive || !ctx)
        co_return std::nullopt;
    // A sheet closed without a choice becomes -1, which matches neither source. The test also has
    // to come before the cast to ImagePicker::Source below, which would accept any number.
    const int source = choice.value_or(-1);
    if (source != ImagePicker::Camera && source != ImagePicker::Gallery)
        co_return std::nullopt;
    const std::optional<ImagePicker::Picked> picked =
        co_await picker.pick(ImagePicker::Source(source), kPhotoQuality, kPhotoMaxWidth);
    if (!picked)
        co_return std::nullopt;
    // The page left while the picker was open, so nobody will receive the path and the copy is
    // deleted here.
    if (!alive) {
        dropFile(picked->path);
        co_return std::nullopt;
    }
    // An unreadable picture goes on with no file: the recognition then
    // reports it as it does a file it cannot send.
    const QString path = picked->path;
    co_return path;
}

QCoro::Task<std::optional<AiImportScreenState::Recognised>> AiImportScreenState::recognise(QString task,
                                                                                           QString busyText)
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    // A recognition already running refuses the new one before the source sheet opens.
    if (!ctx || m_busy)
        co_return std::nullopt;
    const std::optional<QString> photo = co_await pickOne();
    if (!alive || !ctx || !photo)
        co_return std::nullopt;
    const QString path = *photo;
    setBusy(true, busyText);
    const WriteResult result = co_await ProductEndpoints::of(*ctx).aiVision(task, path);
    // The upload outlived the page. The file is deleted and setBusy() is not reached, since it
    // would write to members that are gone.
    if (!alive || !ctx) {
        dropFile(path);
        co_return std::nullopt;
    }
    setBusy(false);
    // From here the file belongs to the caller, which has to delete it whether or not the result
    // is ok.
    Recognised out{path, result};
    co_return out;
}

QCoro::Task<> AiImportScreenState::fromImageTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const QString task = QStringLiteral("single");
    const QString busyText = QStringLiteral("AI mahsulotni aniqlamoqda...");
    const auto recognised = co_await recognise(task, busyText);
    if (!recognised)
        co_return;
    const QString path = recognised->path;
    const WriteResult &result = recognised->result;
    if (!alive || !ctx || !result.ok) {
        dropFile(path);
        // The snack needs the page, the deletion above does not; that is why only the message
        // depends on the token.
        if (alive)
            snack(result.errorText().isEmpty() ? QStringLiteral("Aniqlanmadi") : result.errorText());
        co_return;
    }
    ProductFormArgs args;
    args.initialName = aivision::nameOf(result);
    args.initialImagePath = path;
    const bool saved = co_await ProductRoutes::openProductForm(ctx->get<Navigator>(), args);
    // The form was given this path as its initial image, so the file has to stay until the form
    // has closed.
    dropFile(path);
    if (alive && saved)
        snack(QStringLiteral("Mahsulot yaratildi"));
}

QCoro::Task<> AiImportScreenState::fromListTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const QString task = QStringLiteral("list");
    const QString busyText = QStringLiteral("AI ro'yxatni o'qimoqda...");
    const auto recognised = co_await recognise(task, busyText);
    if (!recognised)
        co_return;
    // The rows come from the reply alone, so the photo goes at once and none of the exits below
    // has to clean up.
    dropFile(recognised->path);
    const WriteResult &result = recognised->result;
    if (!alive || !ctx)
        co_return;
    if (!result.ok) {
        snack(result.errorText().isEmpty() ? QStringLiteral("O'qilmadi") : result.errorText());
        co_return;
    }
    // Both forms of the reply are passed: the payload gives the rows, the raw body the spelling of
    // their numbers.
    const QList<AiRow> rows = aiimport::rowsOf(result.payload.toObject(), result.body);
    if (rows.isEmpty()) {
        snack(QStringLiteral("Qatorlar topilmadi — aniqroq surat bilan urinib ko'ring"));
        co_return;
    }
    QVariantList list;
    for (const AiRow &row : rows)
        list << row.toMap();
    // The rows travel as plain maps, which AiRow::fromVariant() turns back into rows.
    const QVariantMap properties{{QStringLiteral("rows"), list}};
    const QUrl preview = listPreviewUrl();
    const std::optional<int> created = co_await open<int>(preview, properties);
    if (!alive)
        co_return;
    const int count = created.value_or(0);
    if (count > 0)
        snack(QString::number(count) + QStringLiteral(" ta mahsulot yaratildi"));
}

QCoro::Task<> AiImportScreenState::matchImagesTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    if (!ctx || m_busy)
        co_return;
    const QList<ImagePicker::Picked> photos =
        co_await ctx->get<ImagePicker>().pickMany(kManyQuality, kPhotoMaxWidth);
    // Deletes the photos from `first` to the end. Earlier ones are already gone, as each turn of
    // the loop deletes its own. With three photos and the page left during the second, the second
    // is finished and deleted, then dropFrom(2) removes the third.
    const auto dropFrom = [&photos](qsizetype first) {
        for (qsizetype i = first; i < photos.size(); ++i)
            dropFile(photos.at(i).path);
    };
    if (!alive || !ctx) {
        dropFrom(0);
        co_return;
    }
    if (photos.isEmpty())
        co_return;
    int attached = 0;
    int notFound = 0;
    const qsizetype n = photos.size();
    const QString task = QStringLiteral("match");
    for (qsizetype i = 0; i < n; ++i) {
        // Leaving the page stops the run before the next photo.
        if (!alive || !ctx) {
            dropFrom(i);
            co_return;
        }
        setBusy(true, QStringLiteral("Biriktirilmoqda %1/%2...").arg(i + 1).arg(n));
        const QString path = photos.at(i).path;
        const WriteResult result = co_await ProductEndpoints::of(*ctx).aiVision(task, path);
        // An empty id means no product was matched; the upload is then skipped and the photo
        // counts as not found.
        const QString productId = aivision::productIdOf(result);
        bool uploaded = false;
        // The context is tested again because the recognition above was a wait. The page is not
        // needed for the upload, so a photo already matched is still attached after the page has
        // closed.
        if (!productId.isEmpty() && ctx)
            uploaded = co_await ProductEndpoints::of(*ctx).uploadProductImage(productId, path);
        dropFile(path);
        if (uploaded)
            ++attached;
        else
            ++notFound;
    }
    if (!alive || !ctx)
        co_return;
    setBusy(false);
    const QVariantMap counts{{QStringLiteral("attached"), attached}, {QStringLiteral("notFound"), notFound}};
    ctx->get<Navigator>().push(matchResultUrl(), counts, Navigator::Dialog);
}
