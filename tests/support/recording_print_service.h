/*
 * A test sets `direct`, `dialog` and `installed`, lets the code under test print, then reads
 * `jobs` or routes() for what was asked and in which order. The answers are looked up on each
 * call, so changing one affects later calls only.
 */
#pragma once

#include "print/print_service.h"

// PrintService for tests and machines without printers: records each job and
// answers as scripted.
class RecordingPrintService : public PrintService
{
public:
    enum class Direct { Sent, NotSent, Throws };
    enum class Dialog { Printed, Cancelled, Throws };

    struct Job
    {
        QString route; // "direct" or "dialog"
        print::DrawDocument doc;
        // This and printerName stay empty in dialog jobs, since printWithDialog() is given no
        // printer.
        QString printerUrl;
        QString printerName;
    };

    explicit RecordingPrintService(AppContext &ctx)
        : PrintService(ctx)
    {
    }

    QCoro::Task<bool> printDirect(print::DrawDocument doc, QString printerUrl, QString printerName) override;
    QCoro::Task<bool> printWithDialog(print::DrawDocument doc) override;
    QList<print::PrinterEntry> printers() const override { return installed; }

    QStringList routes() const;

    Direct direct = Direct::Sent;
    Dialog dialog = Dialog::Printed;
    QList<print::PrinterEntry> installed;
    QList<Job> jobs;
};
