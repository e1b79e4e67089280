/*
 * Checks which way a print job travels: straight to a saved printer address, through the print
 * dialog, or first one and then the other. Each test puts a RecordingPrintService into its own
 * TestContext before it prints, awaits the outcome and then reads back the recorded routes and
 * jobs. The receipt table scripts both routes' replies and also checks the snack bar text; the
 * other tests pin an empty address, the Z report and labels.
 */
#include "core/snackbar.h"
#include "print_fixtures.h"
#include "recording_print_service.h"
#include "snack_history.h"
#include "test_context.h"

#include <QtTest>

using namespace print;
using Direct = RecordingPrintService::Direct;
using Dialog = RecordingPrintService::Dialog;

// addColumn and QFETCH pass values through Qt's metatype system, so these types must be declared
// to it before the table below uses them. The declarations stand outside any namespace, as the
// macro requires.
Q_DECLARE_METATYPE(RecordingPrintService::Direct)
Q_DECLARE_METATYPE(RecordingPrintService::Dialog)
Q_DECLARE_METATYPE(print::PrintOutcome)

class PrintRoutingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A saved printer first; the dialog when there is none or it did not take
    // the job; the user hears of it only when nothing came out at all.
    void receiptRoute_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<Direct>("direct");
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<PrintOutcome>("outcome");
        QTest::addColumn<QString>("snack");
        const QStringList both{"direct", "dialog"};
        // The dialog is scripted to succeed as well, so only the single "direct" entry in the
        // routes shows that it was not opened after a job was sent.
        QTest::newRow("address: direct") << "XP-80" << Direct::Sent << Dialog::Printed
                                         << QStringList{"direct"} << PrintOutcome::Direct << "";
        QTest::newRow("direct not sent: dialog")
            << "XP-80" << Direct::NotSent << Dialog::Printed << both << PrintOutcome::Dialog << "";
        QTest::newRow("direct throws: dialog")
            << "XP-80" << Direct::Throws << Dialog::Printed << both << PrintOutcome::Dialog << "";
        // Cancelling after a failed direct try counts as NotPrinted and shows the text, whereas
        // cancelling with no address, two rows further on, is the user's own choice: Cancelled and
        // no text.
        QTest::newRow("direct fails, dialog cancelled")
            << "XP-80" << Direct::NotSent << Dialog::Cancelled << both << PrintOutcome::NotPrinted
            << kNotPrintedText;
        QTest::newRow("direct fails, dialog fails") << "XP-80" << Direct::Throws << Dialog::Throws << both
                                                    << PrintOutcome::NotPrinted << kNotPrintedText;
        // Direct is scripted to succeed here, so a wrong try at the direct route would show up in
        // both the routes and the outcome.
        QTest::newRow("no address: dialog")
            << "" << Direct::Sent << Dialog::Printed << QStringList{"dialog"} << PrintOutcome::Dialog << "";
        QTest::newRow("no address, cancelled") << "" << Direct::Sent << Dialog::Cancelled
                                               << QStringList{"dialog"} << PrintOutcome::Cancelled << "";
        QTest::newRow("no address, dialog fails")
            << "" << Direct::Sent << Dialog::Throws << QStringList{"dialog"} << PrintOutcome::NotPrinted
            << kNotPrintedText;
    }
    void receiptRoute()
    {
        QFETCH(QString, url);
        QFETCH(Direct, direct);
        QFETCH(Dialog, dialog);
        QFETCH(QStringList, routes);
        QFETCH(PrintOutcome, outcome);
        QFETCH(QString, snack);
        TestContext t;
        // The context takes ownership and hands back a PrintService reference. The downcast on the
        // next line holds because the object was created as a RecordingPrintService right here.
        auto &printer = t->provide<PrintService>(std::make_unique<RecordingPrintService>(t.ctx()));
        auto &recorder = static_cast<RecordingPrintService &>(printer);
        recorder.direct = direct;
        recorder.dialog = dialog;
        // An empty url in the table means no saved address and is passed as nullopt; an optional
        // that holds an empty string is checked by emptyAddressCountsAsNone.
        const std::optional<QString> address = url.isEmpty() ? std::nullopt : std::optional<QString>(url);
        QCOMPARE(await(printReceipt(t.ctx(), fixtures::receipt(), "58", "Xprinter XP-80", address)), outcome);
        QCOMPARE(recorder.routes(), routes);
        // Each table row lists at least one route, so first() has an element. When both routes
        // run, the first job is the direct one, and it must carry the address and name.
        if (routes.first() == "direct") {
            QCOMPARE(recorder.jobs.first().printerUrl, url);
            QCOMPARE(recorder.jobs.first().printerName, QString("Xprinter XP-80"));
        }
        // Every route prints the same one-page 48 mm document.
        for (const auto &job : recorder.jobs) {
            QCOMPARE(job.doc.pageCount(), 1);
            QCOMPARE(job.doc.pages.first().size.width(), mm(48));
        }
        QCOMPARE(lastSnack(t->get<Snackbar>()), snack);
    }

    void emptyAddressCountsAsNone()
    {
        TestContext t;
        auto &recorder = static_cast<RecordingPrintService &>(
            t->provide<PrintService>(std::make_unique<RecordingPrintService>(t.ctx())));
        await(printReceipt(t.ctx(), fixtures::receipt(), "80", "Xprinter", QString("")));
        await(printLabels(t.ctx(), fixtures::labels(), "TSC", QString(""), fixtures::labelOptions()));
        // One entry per call: neither the receipt nor the labels may try the direct route with an
        // address that is present but empty.
        QCOMPARE(recorder.routes(), (QStringList{"dialog", "dialog"}));
        QCOMPARE(recorder.jobs.last().doc.pageCount(), 3);
    }

    void zReportAlwaysDialog()
    {
        TestContext t;
        auto &recorder = static_cast<RecordingPrintService &>(
            t->provide<PrintService>(std::make_unique<RecordingPrintService>(t.ctx())));
        // printZReport takes no printer name or address, so there is nothing from which a direct
        // route could be chosen.
        QCOMPARE(await(printZReport(t.ctx(), fixtures::zReport())), PrintOutcome::Dialog);
        QCOMPARE(recorder.routes(), QStringList{"dialog"});
        QCOMPARE(recorder.jobs.first().doc.pages.first().size.width(), mm(80));
    }

    void labelsDirect()
    {
        TestContext t;
        auto &recorder = static_cast<RecordingPrintService &>(
            t->provide<PrintService>(std::make_unique<RecordingPrintService>(t.ctx())));
        QCOMPARE(await(printLabels(t.ctx(), fixtures::labels(), "TSC TE200", QString("TSC_TE200"),
                                   fixtures::labelOptions())),
                 PrintOutcome::Direct);
        QCOMPARE(recorder.routes(), QStringList{"direct"});
        QCOMPARE(recorder.jobs.first().printerUrl, QString("TSC_TE200"));
        // One route with three pages: the labels go out together as a single job, not as one job
        // per label.
        QCOMPARE(recorder.jobs.first().doc.pageCount(), 3);
    }
};

QTEST_MAIN(PrintRoutingTest)
#include "test_print_routing.moc"
