/*
 * Exports the counterparties to CSV, imports that same file back, then imports a small handwritten
 * one, comparing record counts along the way. The steps share one fixture and depend on their
 * order: the list loaded first is the yardstick for the export, the repeated import and the final
 * total. Signing in as the cashier replaces the owner's session, so it comes after the steps that
 * need the owner.
 */
#include "backoffice/counterparty_endpoints.h"
#include "backoffice/transfer_endpoints.h"
#include "demo_fixture.h"
#include "xlsx.h"

#include <QFile>
#include <QtTest>

// The counterparties tab's spreadsheet routes, through the app's own
// repository against the demo back office.
class DemoCounterpartiesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spreadsheetRoundTrip()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        const records::ListRead<Customer> before =
            await(CounterpartyEndpoints::of(*d.app).loadCounterparties(""));
        QVERIFY(before && !before->isEmpty());

        const WriteResult saved =
            await(TransferEndpoints::of(*d.app).downloadExport("counterparties/export", "kontragentlar.csv"));
        const QString path = saved.text("path");
        QVERIFY2(!path.isEmpty(), qPrintable(saved.errorText()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = xlsx::readCsv(file.readAll());
        QCOMPARE(rows.first(), (QStringList{"Nomi", "Telefon", "Turi", "Balans"}));
        // The header takes one row, so the data rows are one fewer than the rows read.
        QCOMPARE(rows.size() - 1, before->size());
        file.close();

        // The same file again: every name and phone is already there.
        const ImportResult again =
            await(TransferEndpoints::of(*d.app).uploadImport("counterparties/import", path));
        QVERIFY(!again.error);
        QCOMPARE(again.created, 0);
        QCOMPARE(again.skipped, before->size());

        const QString csv = d.t.dir.path() + "/yangi.csv";
        QFile out(csv);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Error messages count rows from the header as 1. Row 2 (Yangi mijoz) and row 4 (Zavod, no
        // phone) are created, row 3 has no name and row 5 has an unknown type. A blank type or
        // phone is accepted, and the bad rows do not stop the good ones.
        out.write(
            "Nomi;Telefon;Turi\nYangi mijoz;+998 90 000 00 01;\n;+998 1;\nZavod;;SUPPLIER\nX;;NOMA'LUM\n");
        out.close();
        const ImportResult imported =
            await(TransferEndpoints::of(*d.app).uploadImport("counterparties/import", csv));
        QCOMPARE(imported.created, 2);
        QCOMPARE(imported.errors, (QStringList{"3-qator: nom kiritilmagan", "5-qator: tur noto'g'ri"}));
        const records::ListRead<Customer> after =
            await(CounterpartyEndpoints::of(*d.app).loadCounterparties(""));
        QVERIFY(after);
        QCOMPARE(after->size(), before->size() + 2);

        // Importing is for administrators.
        QCOMPARE(d.signIn(DemoFixture::kCashier).status, 200);
        const ImportResult refused =
            await(TransferEndpoints::of(*d.app).uploadImport("counterparties/import", csv));
        QVERIFY(refused.error);
    }
};

QTEST_MAIN(DemoCounterpartiesTest)
#include "test_demo_counterparties.moc"
