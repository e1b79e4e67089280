#include "platform/open_file_dialog.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <memory>

namespace {
struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};
} // namespace

QCoro::Task<QStringList> chooseExistingFiles(OpenFileRequest request)
{
    // The dialog is ours until its answer has been read. QCoro resumes a
    // signal's waiter through a queued call, and a dialog that deleted
    // itself on close is gone by then: the waiter would never run.
    const std::unique_ptr<QFileDialog, LaterDeleter> dialog(
        new QFileDialog(nullptr, request.title, request.folder, request.filter));
    dialog->setFileMode(request.many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    const int code = co_await qCoro(dialog.get(), &QFileDialog::finished);
    QStringList files = code == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    co_return files;
}
