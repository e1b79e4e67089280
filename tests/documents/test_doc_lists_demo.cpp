/*
 * Runs document lists and detail sheets against a demo back office. A fixture is built and signed
 * in before each test function or data row and dropped after it. One path reads lists and single
 * documents straight through the endpoints; the other loads QML pages on an engine attached to the
 * same app and waits for their state objects to settle before checking them.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/doc_endpoints.h"
#include "features/documents/doc_list_screen_state.h"
#include "features/documents/doc_sheet_state.h"
#include "qml_harness.h"
#include "session/auth_controller.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QtTest>

namespace {

// Gives null when the item is missing or its property holds another type, so a polling caller
// tests the pointer before using it.
DocSheetState *sheetOf(QQuickWindow *w)
{
    QQuickItem *sheet = findItem(w->contentItem(), QStringLiteral("shownSheet"));
    return sheet ? sheet->property("sheetState").value<DocSheetState *>() : nullptr;
}

} // namespace

// The four document tiles' lists and their sheets against the demo back
// office; with DORVEXA_SCREENSHOTS set, a transfer's and a return's sheet.
class DocListsDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        demo = std::make_unique<DemoFixture>();
        // A failure here makes Qt Test skip the test function, so the bodies use demo->app without
        // checking it.
        QVERIFY(demo->signInReady(DemoFixture::kOwner));
    }
    void cleanup() { demo.reset(); }

    // Each list has documents, each opens in full; an unknown one is 404.
    void collections_data()
    {
        QTest::addColumn<QString>("kind");
        // Whether lines must carry a price: a transfer line with one fails just as an order line
        // without one does.
        QTest::addColumn<bool>("priced");
        QTest::newRow("orders") << "orders" << true;
        QTest::newRow("invoices") << "invoices" << true;
        QTest::newRow("retail-returns") << "retail-returns" << true;
        QTest::newRow("transfers") << "transfers" << false;
    }
    void collections()
    {
        QFETCH(QString, kind);
        QFETCH(bool, priced);
        const records::ListRead<ListedDoc> docs = await(DocEndpoints::of(*demo->app).loadDocs(kind));
        QVERIFY(docs && !docs->isEmpty());
        for (const ListedDoc &d : *docs) {
            QVERIFY(d.id);
            QVERIFY(d.itemCount && *d.itemCount > 0);
            QVERIFY(d.date);
            QVERIFY(d.partyText() != u"—");
            const std::optional<ListedDoc> full = await(DocEndpoints::of(*demo->app).loadDoc(kind, *d.id));
            QVERIFY(full && full->items);
            // The list's count must match the lines of the full document: a listed 3 needs exactly
            // 3 items.
            QCOMPARE(full->items->size(), *d.itemCount);
            for (const ListedDocLine &l : *full->items) {
                QVERIFY(!l.name.isEmpty());
                QVERIFY(l.productId);
                QCOMPARE(l.price.has_value(), priced);
            }
        }
        if (kind == u"transfers")
            QVERIFY(docs->first().partyText().contains(u" → "));
        QVERIFY(!await(DocEndpoints::of(*demo->app).loadDoc(kind, "nope")));
    }

    void transferSheet() { showSheet("transfers", "docs-transfer-sheet"); }
    void returnSheet() { showSheet("retail-returns", "docs-return-sheet"); }

    void list()
    {
        QmlHarness qml;
        demo->app->attach(&qml.engine);
        screenshotsInBothThemes(
            qml, "import Dorvexa.Documents",
            R"(DocListScreen { anchors.fill: parent; title: "Mijoz buyurtmalari"; kind: "orders" })",
            "docs-orders", [](QQuickWindow *w) {
                QQuickItem *screen = findItem(w->contentItem(), QStringLiteral("docListScreen"));
                QVERIFY(screen);
                // The state is fetched once, outside the polling, so a null here stays null until
                // the wait times out.
                auto *state = screen->property("screenState").value<DocListScreenState *>();
                QTRY_VERIFY_WITH_TIMEOUT(state && state->status() == u"ready", DemoFixture::kWaitMs);
            });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

private:
    void showSheet(const QString &kind, const QString &name)
    {
        const records::ListRead<ListedDoc> docs = await(DocEndpoints::of(*demo->app).loadDocs(kind));
        QVERIFY(docs && !docs->isEmpty());
        const QVariant doc = QVariant::fromValue(docs->first());
        QmlHarness qml;
        demo->app->attach(&qml.engine);
        // One arg() call fills both "%1" marks, so the list and the sheet over it get the same
        // kind.
        const QString page = QStringLiteral(R"(
            DocListScreen { anchors.fill: parent; kind: "%1"; title: "Hujjatlar" }
            Rectangle { anchors.fill: parent; color: Theme.scrim }
            Item {
                anchors.fill: parent
                DocSheet {
                    objectName: "shownSheet"
                    anchors.bottom: parent.bottom
                    width: parent.width
                    kind: "%1"
                }
            })")
                                 .arg(kind);
        screenshotsInBothThemes(qml, "import Dorvexa.Documents", page, name, [&doc, &kind](QQuickWindow *w) {
            QQuickItem *sheet = findItem(w->contentItem(), QStringLiteral("shownSheet"));
            QVERIFY(sheet);
            sheet->setProperty("doc", doc);
            // Lines are required as well, so the wait can't end on a sheet that is idle but empty.
            QTRY_VERIFY_WITH_TIMEOUT(sheetOf(w) && !sheetOf(w)->loading() && !sheetOf(w)->lines().isEmpty(),
                                     DemoFixture::kWaitMs);
            QCOMPARE(sheetOf(w)->priced(), kind != u"transfers");
            QCOMPARE(sheetOf(w)->returnActions(), kind == u"retail-returns");
            // Leaves only the lambda; the warnings check after the pictures still runs.
            if (kind != u"retail-returns")
                return;
            // The icon buttons name themselves once the pointer rests on one.
            QQuickItem *remove = findItem(w, QStringLiteral("deleteReturn"));
            QVERIFY(remove);
            // Starts away from the button so that the next move enters it. That move needs window
            // coordinates, hence the mapping of the button's centre to the scene.
            QTest::mouseMove(w, QPoint(1, 1));
            QTest::mouseMove(
                w, remove->mapToScene(QPointF(remove->width() / 2, remove->height() / 2)).toPoint());
            // ToolTip is an attached type, so its name resolves only through the item's QML
            // context. The tip instance is shared between items, so its text is compared once it
            // has opened.
            auto *tip = QQmlProperty::read(remove, QStringLiteral("ToolTip.toolTip"), qmlContext(remove))
                            .value<QObject *>();
            QVERIFY(tip);
            QTRY_VERIFY(tip->property("opened").toBool());
            QCOMPARE(tip->property("text").toString(), QStringLiteral("O'chirish"));
        });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // Outlives each test's local QmlHarness, so the engine is gone before the app attached to it.
    std::unique_ptr<DemoFixture> demo;
};

QTEST_MAIN(DocListsDemoTest)
#include "test_doc_lists_demo.moc"
