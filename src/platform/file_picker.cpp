#include "platform/file_picker.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

FilePicker::FilePicker(AppContext &) {}

QCoro::Task<std::optional<QString>> FilePicker::pickFile(QString label, QStringList extensions)
{
    QStringList patterns;
    for (const QString &e : extensions)
        patterns << QStringLiteral("*.") + e;
    const QString filter = label + QStringLiteral(" (") + patterns.join(u' ') + u')';

    // Opened without a nested event loop, so the window keeps running meanwhile.
    QPointer<QFileDialog> dialog = new QFileDialog(nullptr, QString(), QString(), filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->open();
    const int code = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || code != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().first();
}
