#pragma once

#include "print/draw_list.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>
#include <stdexcept>

class AppContext;

namespace print {

// A printer as the pages that store one keep it: the system's queue name as
// the address, and a name to show.
struct PrinterEntry
{
    QString url;
    QString name;
    friend bool operator==(const PrinterEntry &, const PrinterEntry &) = default;
};

class PrintError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace print

// Where finished documents go: a named printer, or the system print dialog.
// This is the system's own; tests and machines without printers provide a
// stand-in through AppContext::provide.
class PrintService : public QObject
{
    Q_OBJECT
public:
    explicit PrintService(AppContext &ctx);

    // Prints on the printer of that address at the document's own page
    // sizes, job "Document". False when the platform did not take the job;
    // throws print::PrintError when it failed outright.
    virtual QCoro::Task<bool> printDirect(print::DrawDocument doc, QString printerUrl, QString printerName);
    // The system print dialog; the document keeps its own page sizes whatever
    // the dialog proposes. False when it was cancelled; throws
    // print::PrintError when the chosen printer did not take the job.
    virtual QCoro::Task<bool> printWithDialog(print::DrawDocument doc);
    // The printers installed on this computer, the default one first.
    virtual QList<print::PrinterEntry> printers() const;
};

namespace print {

enum class PrintOutcome {
    Direct,     // went to the saved printer
    Dialog,     // printed from the system dialog
    Cancelled,  // the user closed the dialog; nothing to tell
    NotPrinted, // nothing came out although it should have; the user is told
};

// The one rule every document prints by: a saved printer address first; when
// there is none, or that printer did not take the job, the system dialog.
QCoro::Task<PrintOutcome> printRouted(PrintService &service, DrawDocument doc, QString printerName,
                                      std::optional<QString> printerUrl);
// Shown when a document that should have printed did not.
inline constexpr char kNotPrintedText[] = "Chop etilmadi";
// printRouted, and a snack bar when nothing came out.
QCoro::Task<PrintOutcome> printAndReport(AppContext &ctx, DrawDocument doc, QString printerName,
                                         std::optional<QString> printerUrl);

} // namespace print
