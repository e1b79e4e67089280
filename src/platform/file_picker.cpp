/*
 * Builds a name filter, shows the shared open dialog and returns the first file chosen.
 */
#include "platform/file_picker.h"

#include "platform/open_file_dialog.h"

FilePicker::FilePicker(AppContext &) {}

QCoro::Task<std::optional<QString>> FilePicker::pickFile(QString label, QStringList extensions)
{
    QStringList patterns;
    for (const QString &e : extensions)
        patterns << QStringLiteral("*.") + e;
    // Label "Hujjat" with pdf and docx gives "Hujjat (*.pdf *.docx)"; `many` stays false.
    OpenFileRequest request{QString(), QString(), label + QStringLiteral(" (") + patterns.join(u' ') + u')'};
    const QStringList files = co_await chooseExistingFiles(std::move(request));
    if (files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}
