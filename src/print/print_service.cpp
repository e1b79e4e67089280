/*
 * Sends a laid-out document to a printer and settles what came of it. printAndReport calls
 * printRouted, which tries the saved printer through printDirect and otherwise opens the system
 * dialog through printWithDialog. Both paint with paintDocument. They report trouble as false or
 * as an exception, and printRouted turns either into a PrintOutcome.
 */
#include "print/print_service.h"

#include "core/app_context.h"
#include "core/snackbar.h"
#include "print/document_painter.h"

#include <QCoroSignal>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

PrintService::PrintService(AppContext &) {}

QCoro::Task<bool> PrintService::printDirect(print::DrawDocument doc, QString printerUrl, QString printerName)
{
    Q_UNUSED(printerName); // the address alone names the queue
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerUrl);
    // The printer must be valid and report back the very name asked for. False here makes
    // printRouted go on to the dialog.
    if (!printer.isValid() || printer.printerName() != printerUrl)
        co_return false;
    printer.setDocName(QStringLiteral("Document"));
    // The items' positions already include the page margins, so the origin has to be the corner of
    // the paper.
    printer.setFullPage(true);
    const bool painted = print::paintDocument(doc, printer);
    // Painting can go through while the job fails, so the printer's state counts as well.
    co_return painted &&printer.printerState() != QPrinter::Error &&printer.printerState() !=
        QPrinter::Aborted;
}

QCoro::Task<bool> PrintService::printWithDialog(print::DrawDocument doc)
{
    const auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Document"));
    printer->setFullPage(true);
    // The dialog starts from the first page's size. ExactMatch keeps a label size from being
    // swapped for a similar standard one.
    if (!doc.pages.isEmpty())
        printer->setPageSize(
            QPageSize(doc.pages.first().size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    // Opened without a nested event loop, so the window keeps running meanwhile.
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get());
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog->open();
    const int code = co_await qCoro(dialog.data(), &QPrintDialog::finished);
    // The dialog may have been destroyed during the wait; the QPointer is null then.
    if (dialog)
        dialog->deleteLater();
    if (code != QDialog::Accepted)
        co_return false;
    // The document is laid out already: its own page sizes win over the dialog's.
    printer->setFullPage(true);
    // Thrown, not returned as false, because false stands for a cancelled dialog and printRouted
    // gives the two different outcomes.
    if (!print::paintDocument(doc, *printer) || printer->printerState() == QPrinter::Error)
        throw print::PrintError("the printer chosen in the dialog did not take the job");
    co_return true;
}

QList<print::PrinterEntry> PrintService::printers() const
{
    QList<print::PrinterEntry> out;
    const QString def = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        const QString name = info.description().isEmpty() ? info.printerName() : info.description();
        const print::PrinterEntry entry{info.printerName(), name};
        // With A, B and C installed and B the default, the list is B, A, C.
        if (info.printerName() == def)
            out.prepend(entry);
        else
            out.append(entry);
    }
    return out;
}

namespace print {

QCoro::Task<PrintOutcome> printRouted(PrintService &service, DrawDocument doc, QString printerName,
                                      std::optional<QString> printerUrl)
{
    // Remembered for the end: closing the dialog after a failed direct attempt is NotPrinted,
    // which the user is told, and not Cancelled.
    bool directFailed = false;
    if (printerUrl && !printerUrl->isEmpty()) {
        const QString url = *printerUrl;
        bool sent = false;
        // An exception counts like a false result, since sent stays false. The document is passed
        // without a move because the dialog may still need it.
        try {
            sent = co_await service.printDirect(doc, url, printerName);
        } catch (const std::exception &) {
        }
        if (sent)
            co_return PrintOutcome::Direct;
        // Not silent: a printer that did not take the job hands over to the dialog.
        directFailed = true;
    }
    bool printed = false;
    try {
        printed = co_await service.printWithDialog(doc);
    } catch (const std::exception &) {
        co_return PrintOutcome::NotPrinted;
    }
    if (printed)
        co_return PrintOutcome::Dialog;
    co_return directFailed ? PrintOutcome::NotPrinted : PrintOutcome::Cancelled;
}

QCoro::Task<PrintOutcome> printAndReport(AppContext &ctx, DrawDocument doc, QString printerName,
                                         std::optional<QString> printerUrl)
{
    // The context can go away while the dialog is open, so after the wait it is reached only
    // through this pointer.
    QPointer<AppContext> alive(&ctx);
    auto &service = ctx.get<PrintService>();
    const PrintOutcome outcome = co_await printRouted(service, std::move(doc), printerName, printerUrl);
    if (outcome == PrintOutcome::NotPrinted && alive)
        alive->get<Snackbar>().show(QString::fromUtf8(kNotPrintedText));
    co_return outcome;
}

} // namespace print
