/*
 * Both print methods store the job first and only then look at the scripted outcome, so refused
 * and failed attempts show up in `jobs` as well.
 */
#include "recording_print_service.h"

QCoro::Task<bool> RecordingPrintService::printDirect(print::DrawDocument doc, QString printerUrl,
                                                     QString printerName)
{
    jobs.append(Job{QStringLiteral("direct"), std::move(doc), printerUrl, printerName});
    // Thrown inside a coroutine, the error is held by the returned task and surfaces when the
    // caller awaits it.
    if (direct == Direct::Throws)
        throw print::PrintError("printer unreachable");
    co_return direct == Direct::Sent;
}

QCoro::Task<bool> RecordingPrintService::printWithDialog(print::DrawDocument doc)
{
    jobs.append(Job{QStringLiteral("dialog"), std::move(doc), QString(), QString()});
    if (dialog == Dialog::Throws)
        throw print::PrintError("dialog failed");
    co_return dialog == Dialog::Printed;
}

QStringList RecordingPrintService::routes() const
{
    QStringList out;
    for (const auto &job : jobs)
        out << job.route;
    return out;
}
