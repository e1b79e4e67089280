#include "catalogue/local_catalogue.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "qml_harness.h"
#include "shell_window.h"
#include "snack_history.h"

#include <QtTest>

namespace {
const QUrl kPlaceholder(QStringLiteral("qrc:/qt/qml/Dorvexa/Ui/PlaceholderScreen.qml"));
const QUrl kInventory(QStringLiteral("qrc:/qt/qml/Dorvexa/Inventory/InventoryScreen.qml"));

// Every row of the tab: "# Section" headings and tile titles, in order.
QStringList rowsOf(QQuickItem *screen)
{
    QStringList out;
    for (const QVariant &v : screen->property("entries").toList()) {
        const QVariantMap e = v.toMap();
        out << (e.contains("section") ? "# " + e.value("section").toString() : e.value("title").toString());
    }
    return out;
}
// What the window shows once two frames in a row look the same, so any
// hover effect has grown (a second of frames at most).
QImage settledPicture(QQuickWindow *window)
{
    QImage shown = window->grabWindow();
    for (int frame = 0; frame < 60; ++frame) {
        if (!nextFrame(window))
            break;
        QImage next = window->grabWindow();
        const bool still = next == shown;
        shown = std::move(next);
        if (still && frame > 0)
            break;
    }
    return shown;
}
} // namespace

class DocumentsTabTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The same menu for every role, in its order; the tiles open their
    // screens or a titled page for those still to come; the stub only says
    // so; nothing is asked of the server and coming back changes nothing.
    void menuAndTargets()
    {
        TestContext t;
        shell::storeSignedIn(t, shell::userJson("u1", "VIEWER"));
        t.restart();
        QmlHarness qml;
        const qsizetype asked = t.server.requests.size();
        QQuickItem *screen = qml.load("import Dorvexa.Documents\nDocumentsScreen {}");
        QVERIFY(screen);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        const QStringList rows = rowsOf(screen);
        QCOMPARE(rows, (QStringList{"# Sotuv",
                                    "Mijoz buyurtmalari",
                                    "Hisob-fakturalar",
                                    "Jo'natmalar (sotuvlar)",
                                    "Qaytarishlar",
                                    "# Xaridlar",
                                    "Yetkazib beruvchi buyurtmalari",
                                    "Hisob-fakturalar",
                                    "Qabullar",
                                    "# Pul",
                                    "Kassa hisoblari",
                                    "Xarajatlar",
                                    "To'lovlar",
                                    "# Ombor",
                                    "Ko'chirishlar",
                                    "Inventarizatsiya",
                                    "Hisobdan chiqarish",
                                    "Kirim qilish (oprixod)",
                                    "Ombor qoldig'i",
                                    "# Hisobotlar",
                                    "Foyda tahlili",
                                    "Barcha hisobotlar"}));
        QCOMPARE(
            std::count_if(rows.begin(), rows.end(), [](const QString &r) { return !r.startsWith("# "); }),
            17);

        auto &nav = t->get<Navigator>();
        auto *list = qml.find("documentsList");
        const auto tile = [&](int row) {
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 4)); // Contain
            const QString name = "docTile" + QString::number(row);
            (void)QTest::qWaitFor([&] { return qml.find(name) != nullptr; });
            return qml.find(name);
        };

        // Sales invoices list their collection; the purchases tile of the same title is the stub.
        qml.click(tile(2));
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::DocList));
        QCOMPARE(nav.routes().last().properties.value("title").toString(), "Hisob-fakturalar");
        QCOMPARE(nav.routes().last().properties.value("kind").toString(), "invoices");
        nav.pop();

        QQuickItem *stub = tile(7);
        QVERIFY(findItem(stub, "soonLabel")->isVisible());
        qml.click(stub);
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), "Bu bo'lim tez orada qo'shiladi");
        QCOMPARE(t->get<Snackbar>().shownMs(), 4000);
        QVERIFY(eventsDrained());
        QCOMPARE(nav.depth(), 1);

        qml.click(tile(18));
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, localcat::stockScreen());
        nav.pop();

        qml.click(tile(15));
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, kInventory);
        nav.pop();
        QVERIFY(eventsDrained());
        QCOMPARE(rowsOf(screen), rows);
        QCOMPARE(t.server.requests.size(), asked);

        // The purchases and stock documents open their own screens.
        for (const auto &[row, route] : {std::pair{6, Routes::SupplierOrders},
                                         std::pair{16, Routes::Writeoff}, std::pair{17, Routes::StockIn}}) {
            qml.click(tile(row));
            QTRY_COMPARE(nav.depth(), 2);
            QCOMPARE(nav.routes().last().url, Routes::url(route));
            nav.pop();
        }

        // The profit analysis reads its report as it opens.
        qml.click(tile(20));
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::Profit));
        nav.pop();

        // All reports open their catalogue.
        qml.click(tile(21));
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::Reports));
        nav.pop();
    }

    // In the real window: the second tab, its stock tile, the stock screen
    // and the barcode page over it, then back to the tab as it was.
    void stockFromTheWindow()
    {
        TestContext t;
        shell::serveBackground(t);
        shell::servePoints(t, {"A"});
        t.server.on("GET", "/api/products", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        const auto window = openShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        QVERIFY(w.clickNamed("navDestination1"));
        QTRY_VERIFY(w.find("documentsScreen"));
        auto *list = w.find("documentsList");
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(w.find("docTile18"));
        QVERIFY(w.clickNamed("docTile18"));
        QTRY_VERIFY(w.find("stockScreen"));
        // The shell's first sync may land after the screen read the database.
        QTRY_VERIFY(!shell::localProducts(t, "A").isEmpty());
        QVERIFY(w.clickNamed("stockRefresh"));
        QTRY_COMPARE(w.find("stockCount")->property("text").toString(), "1 ta");
        QVERIFY(w.clickNamed("stockScan"));
        QTRY_VERIFY(w.find("scannerScreen"));
        QTest::keyClick(w.window, Qt::Key_Escape);
        QTRY_VERIFY(!w.find("scannerScreen"));
        QTest::keyClick(w.window, Qt::Key_Escape);
        QTRY_VERIFY(w.find("documentsScreen"));
        QCOMPARE(t->get<Navigator>().depth(), 1);
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // A hovered tile gets an even wash and nothing outside it changes: no
    // line through its title, no grey disc over the tiles around it.
    void hoveredTileStaysClean_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "Light";
        QTest::newRow("dark") << "Dark";
    }
    void hoveredTileStaysClean()
    {
        QFETCH(QString, theme);
        TestContext t;
        QmlHarness qml;
        const QString source = themedWindow(QStringLiteral("import Dorvexa.Documents"), theme,
                                            QStringLiteral("DocumentsScreen { anchors.fill: parent }"));
        QString error;
        auto window = qml.show(source.toUtf8(), &error);
        QVERIFY2(window, qPrintable(error));
        QQuickItem *tile = findItem(window.get(), QStringLiteral("docTile2"));
        QVERIFY(tile);
        // From outside the tile, as a pointer comes.
        QTest::mouseMove(window.get(), QPoint(1, 1));
        const QImage before = settledPicture(window.get());
        QTest::mouseMove(window.get(),
                         tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint());
        QTRY_VERIFY(tile->property("hovered").toBool());
        const QImage after = settledPicture(window.get());
        const QRect inTile =
            tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height())).toAlignedRect();
        int changedOutside = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (!inTile.contains(x, y) && after.pixel(x, y) != before.pixel(x, y))
                    ++changedOutside;
        QCOMPARE(changedOutside, 0);
        // The blank run between the title and the chevron is one colour.
        const int mid = inTile.center().y();
        const QRgb wash = after.pixel(inTile.center().x(), mid);
        for (int x = inTile.left() + inTile.width() / 3; x < inTile.right() - inTile.width() / 8; ++x)
            QCOMPARE(after.pixel(x, mid), wash);
        QVERIFY(wash != before.pixel(inTile.center().x(), mid));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // A picture of the tab for people: DORVEXA_SCREENSHOTS=<folder>.
    void screenshots()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DORVEXA_SCREENSHOTS not set");
        TestContext t;
        QmlHarness qml;
        // The pointer rests on a tile.
        screenshotsInBothThemes(
            qml, "import Dorvexa.Documents", "DocumentsScreen { anchors.fill: parent }", "documents",
            [](QQuickWindow *w) {
                QQuickItem *tile = findItem(w, QStringLiteral("docTile2"));
                QVERIFY(tile);
                QTest::mouseMove(w, QPoint(1, 1));
                QTest::mouseMove(w,
                                 tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint());
                QTRY_VERIFY(tile->property("hovered").toBool());
            });
    }
};

QTEST_MAIN(DocumentsTabTest)
#include "test_documents_tab.moc"
