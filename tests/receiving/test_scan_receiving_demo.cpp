/*
 * Drives the receivings list and the invoice photo screens against the demo back office, first
 * through their screen states and then as QML pages. One test signs the owner in, syncs a sales
 * point and its catalogue, reads an invoice, matches its open lines and saves it; the list loaded
 * at the start is the baseline that the search and the saved receiving are measured against. The
 * page tests wait for a named item in both looks. The last test uses a fake server in place of the
 * demo, because it needs an answer that comes late.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/receiving_endpoints.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/receiving/receiving_list_screen_state.h"
#include "features/receiving/scan_receiving_screen_state.h"
#include "qml_harness.h"
#include "session/auth_controller.h"
#include "snack_history.h"

#include <QImage>
#include <QtTest>
#include <algorithm>

namespace test_scan_receiving_demo {
namespace {

// Writes a blank white PNG and returns its path. The page has nothing on it, so the lines the
// tests expect come from the back office's answer. A second call with the same folder overwrites
// the file.
QString picture(const QString &folder)
{
    QImage page(120, 160, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QString path = folder + QStringLiteral("/invoice.png");
    page.save(path);
    return path;
}

} // namespace

// The receivings list and the receiving from invoice photos against the
// demo back office, as its owner uses them; with DORVEXA_SCREENSHOTS set,
// their pictures in both looks.
class ScanReceivingDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The seeded receivings with every payment state and the dollar one; the
    // sample invoice read, its unmatched lines settled, and saved.
    void listAndSampleInvoice()
    {
        DemoFixture d;
        AppContext &app = *d.app;
        // The order matters: the points are synced after signing in, and the first point's id is
        // what the catalogue sync and the later product search work on.
        QVERIFY(await(app.get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok);
        const QList<RetailPoint> points = await(CatalogSync::of(app).syncPoints());
        QVERIFY(!points.isEmpty());
        await(app.get<PosSessionController>().selectPoint(points.first()));
        QVERIFY(await(CatalogSync::of(app).syncCatalog(points.first().id)) > 0);

        ReceivingListScreenState list(app);
        await(list.load());
        const QList<ReceivingListRow> rows = list.shownRows();
        QVERIFY(rows.size() >= 13);
        QStringList labels;
        for (const ReceivingListRow &r : rows)
            labels << r.payLabel;
        for (const char *label : {"To'langan", "Qisman", "To'lanmagan"})
            QVERIFY2(labels.contains(QString::fromUtf8(label)), label);
        QVERIFY(std::any_of(rows.begin(), rows.end(),
                            [](const ReceivingListRow &r) { return r.amountText.endsWith(" USD"); }));
        // The server also searches the names of the products received.
        list.setSearch("Sprite");
        // The search is set without anything to await, so both flags have to clear before the rows
        // are read.
        QTRY_VERIFY_WITH_TIMEOUT(!list.searchPending() && !list.loading(), DemoFixture::kWaitMs);
        QVERIFY(!list.shownRows().isEmpty());
        QVERIFY(list.shownRows().size() < rows.size());

        ScanReceivingScreenState scan(app);
        scan.setImagePaths({picture(d.t.dir.path())});
        await(scan.init());
        QCOMPARE(scan.error(), "");
        QVERIFY(scan.hasSupplier());
        QCOMPARE(scan.lineRows().size(), 6);
        // The loop below relies on the two open lines being rows 4 and 5.
        QCOMPARE(scan.unmatched(), 2);
        QCOMPARE(scan.number(), QString::number(await(ReceivingEndpoints::of(app).nextReceivingNumber())));
        QVERIFY(scan.invoiceTotalText().startsWith("Hujjatdagi jami: "));

        // Each unmatched line is matched to a product of the local catalogue.
        const QList<Product> found =
            await(CatalogSync::of(app).searchLocalProducts(points.first().id, "Fanta"));
        // The loop takes found.at(0) and found.at(1), so two hits are the least it can work with.
        QVERIFY(found.size() >= 2);
        auto &nav = app.get<Navigator>();
        for (int i = 0; i < 2; ++i) {
            // Row 4 is open in the first round; once it is matched, the second round takes row 5.
            const int row = scan.lineRows().at(4).matched ? 5 : 4;
            // The task ends with the picker's answer, which this test gives itself through pop().
            // Awaiting it before the pop would wait for a page nobody closes.
            auto pick = scan.pickFromCatalogTask(row);
            QTRY_VERIFY(nav.depth() > 1 && nav.routes().last().url == Routes::url(Routes::ProductPicker));
            nav.pop(QVariant::fromValue(found.at(i)));
            await(std::move(pick));
        }
        QVERIFY(scan.allMatched());
        QTRY_VERIFY_WITH_TIMEOUT(networkIdle(app), DemoFixture::kWaitMs);
        // The spy has to exist before the save, or the signal would go uncounted.
        QSignalSpy finished(&scan, &ScanReceivingScreenState::finished);
        await(scan.saveTask());
        QCOMPARE(finished.size(), 1);
        QVERIFY2(lastSnack(app.get<Snackbar>()).endsWith(" yaratildi — qoldiq oshdi"),
                 qPrintable(lastSnack(app.get<Snackbar>())));

        list.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!list.loading(), DemoFixture::kWaitMs);
        // One row more than the baseline also shows that reset() dropped the search: with "Sprite"
        // still set there could not be that many.
        QCOMPARE(list.shownRows().size(), rows.size() + 1);
        QCOMPARE(list.shownRows().first().title, scan.supplierName());
        QTRY_VERIFY_WITH_TIMEOUT(networkIdle(app), DemoFixture::kWaitMs);
        QVERIFY(eventsDrained());
    }

    // The list and the read invoice as the demo's owner sees them.
    void screens_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("height");
        QTest::newRow("list") << "ReceivingListScreen { anchors.fill: parent }"
                              << "receivingList" << 800;
        // Tall enough for the unmatched lines at the end.
        QTest::newRow("invoice") << "ScanReceivingScreen { anchors.fill: parent; imagePaths: [\"%1\"] }"
                                 << "statsBanner" << 1500;
    }
    void screens()
    {
        QFETCH(QString, page);
        QFETCH(QString, shown);
        QFETCH(int, height);
        DemoFixture d;
        QVERIFY(d.signInReady(DemoFixture::kOwner));
        QmlHarness qml;
        d.app->attach(&qml.engine);
        screenshotsInBothThemes(
            qml, "import Dorvexa.Receiving", page.replace("%1", picture(d.t.dir.path())),
            "demo-receiving-" + QString(QTest::currentDataTag()),
            [&shown](QQuickWindow *w) {
                QTRY_VERIFY_WITH_TIMEOUT(findItem(w, shown), DemoFixture::kWaitMs);
                // The list page has no invoice lines, so the width checks are for the other row
                // alone.
                if (shown != u"statsBanner")
                    return;
                // A line's quantity and price fields: 72 and 120 px wide.
                QTRY_VERIFY(findItem(w, "scanLine_0"));
                // Looked up inside scanLine_0, since the field names carry no line number.
                QCOMPARE(findItem(findItem(w, "scanLine_0"), "qtyField")->width(), 72.0);
                QCOMPARE(findItem(findItem(w, "scanLine_0"), "priceField")->width(), 120.0);
            },
            height);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        QTRY_VERIFY_WITH_TIMEOUT(networkIdle(*d.app), DemoFixture::kWaitMs);
    }

    // The page while the AI reads: the back office holds its answer.
    void readingScreen()
    {
        TestContext t;
        FakeReply slow = FakeReply::json(QJsonObject{{"data", QJsonObject{}}});
        // Held for five seconds, so the loading item is still there when it is looked for. The
        // answer's empty data plays no part in that check.
        slow.delayMs = 5000;
        t.server.on("POST", "/api/assistant/scan-receiving", slow);
        QmlHarness qml;
        t->attach(&qml.engine);
        screenshotsInBothThemes(
            qml, "import Dorvexa.Receiving",
            "ScanReceivingScreen { anchors.fill: parent; imagePaths: [\"" + picture(t.dir.path()) + "\"] }",
            "receiving-scan-reading", [](QQuickWindow *w) { QTRY_VERIFY(findItem(w, "scanLoading")); }, 800);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        QTRY_VERIFY(networkIdle(t));
    }
};

} // namespace test_scan_receiving_demo

using test_scan_receiving_demo::ScanReceivingDemoTest;
QTEST_MAIN(ScanReceivingDemoTest)
#include "test_scan_receiving_demo.moc"
