/*
 * Runs the spreadsheet export and import from start to finish: progress message, transfer through
 * TransferEndpoints, then the opened file or a result dialog. Both are coroutines that may outlive
 * the context or the screen, so they check their guarded pointers after an await before touching
 * either. The QML singleton looks up the context and forwards to them.
 */
#include "backoffice/spreadsheet_transfer.h"

#include "backoffice/transfer_endpoints.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "platform/file_opener.h"
#include "platform/file_picker.h"

namespace spreadsheet {

QCoro::Task<> exportExcel(AppContext &ctx, QString path, QString fileName)
{
    // `ctx` is a plain reference and may dangle after an await; this pointer turns null instead.
    QPointer<AppContext> alive(&ctx);
    ctx.get<Snackbar>().show(QStringLiteral("Yuklab olinmoqda..."), 4000);
    const WriteResult saved = co_await TransferEndpoints::of(ctx).downloadExport(path + "/export", fileName);
    if (!alive)
        co_return;
    const QString filePath = saved.text(QStringLiteral("path"));
    if (filePath.isEmpty()) {
        ctx.get<Snackbar>().show(saved.error.value_or(QStringLiteral("Xato")));
        co_return;
    }
    // The file is already saved when opening fails, so the message gives its path.
    if (const auto failure = ctx.get<FileOpener>().open(filePath))
        ctx.get<Snackbar>().show(QStringLiteral("Fayl saqlandi: ") + filePath +
                                 QStringLiteral(". Ochilmadi: ") + *failure);
}

QCoro::Task<bool> importExcel(AppContext &ctx, QPointer<QObject> screen, QString path)
{
    QPointer<AppContext> alive(&ctx);
    // Noted before the first await, because later a null `screen` could mean either never given or
    // destroyed.
    const bool watched = !screen.isNull();
    const auto gone = [&] { return !alive || (watched && !screen); };

    const QStringList extensions{QStringLiteral("xlsx"), QStringLiteral("csv")};
    const QString label(QStringLiteral("Excel/CSV"));
    const std::optional<QString> file = co_await ctx.get<FilePicker>().pickFile(label, extensions);
    if (!file || gone())
        co_return false;

    ctx.get<Snackbar>().show(QStringLiteral("Import qilinmoqda..."), 4000);
    const ImportResult result = co_await TransferEndpoints::of(ctx).uploadImport(path + "/import", *file);
    // Nothing more is shown, but records may exist by now, so the count still decides the answer.
    if (gone())
        co_return result.created > 0;

    // With 3 records created and an error, the dialog opens instead, as the list has changed.
    if (result.error && result.created == 0) {
        ctx.get<Snackbar>().show(*result.error);
        co_return false;
    }
    // Of 12 errors, the first 5 are passed on.
    QVariantMap properties{{QStringLiteral("created"), result.created},
                           {QStringLiteral("skipped"), result.skipped},
                           {QStringLiteral("errors"), QStringList(result.errors.mid(0, kShownErrors))}};
    const QUrl dialog = Routes::url(Routes::ImportResultDialog);
    co_await ctx.get<Navigator>().push(dialog, properties, Navigator::Dialog);
    co_return result.created > 0;
}

} // namespace spreadsheet

QCoro::QmlTask SpreadsheetQml::exportExcel(const QString &path, const QString &fileName)
{
    AppContext *ctx = AppContext::of(this);
    // QML still gets a task to await, one that finishes at once.
    if (!ctx)
        return []() -> QCoro::Task<> { co_return; }();
    return spreadsheet::exportExcel(*ctx, path, fileName);
}

QCoro::QmlTask SpreadsheetQml::importExcel(QObject *screen, const QString &path)
{
    AppContext *ctx = AppContext::of(this);
    if (!ctx)
        return []() -> QCoro::Task<bool> { co_return false; }();
    return spreadsheet::importExcel(*ctx, screen, path);
}
