/*
 * Runs the product endpoints and the products tab against the demo back office that DemoFixture
 * provides. Each test signs in as the owner first, because the reads that follow run in that
 * session. One test reads stock and movements directly through the endpoints; the others show
 * ProductsDrillScreen from inline QML and reach its state object through the screenState property.
 * They wait for the first load, act on the state or the search field, and check the state, the
 * items on screen or the accessibility tree.
 */
#include "../demo/demo_fixture.h"
#include "../support/accessibility_tree.h"
#include "backoffice/product_endpoints.h"
#include "features/products/product_sheet.h"
#include "features/products/products_drill_screen_state.h"
#include "qml_harness.h"
#include "session/auth_controller.h"

#include <QtTest>

// The products tab against the demo back office, in the light and dark
// themes, with rows selected. With DORVEXA_SCREENSHOTS set to a folder, each
// run leaves a screenshot there.
class ProductsDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the product sheet reads of the demo: every fifth product holds a
    // few units in the central warehouse, and its documents give movements.
    void productSheetReadsTheDemo()
    {
        DemoFixture d;
        QVERIFY(await(d.app->get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok);
        auto &products = ProductEndpoints::of(*d.app);
        const QList<WarehouseStock> stocks = await(products.loadProductStock("prd-000005"));
        QCOMPARE(stocks.size(), 3);
        QStringList lines;
        for (const WarehouseLine &l : productsheet::warehouseLines(stocks))
            lines << l.name + " " + l.text;
        // Matches a line such as "Markaziy ombor 4 (band: 3)": the quantity may be any whole
        // number, while the 3 is fixed. The anchors keep out lines with more text around it.
        static const QRegularExpression held(QStringLiteral("^Markaziy ombor \\d+ \\(band: 3\\)$"));
        QVERIFY2(!lines.filter(held).isEmpty(), qPrintable(lines.join(", ")));
        // A failed read becomes an empty list, so it fails the check below instead of being
        // dereferenced.
        const QList<ProductMovement> movements =
            await(products.productMovements("prd-000005")).value_or(QList<ProductMovement>());
        QVERIFY(!movements.isEmpty());
        const MovementRow first = MovementRow::of(movements.first());
        QVERIFY(!first.title.isEmpty() && !first.subtitle.isEmpty());
    }

    void listsTheDemoCatalogue_data()
    {
        QTest::addColumn<QString>("theme");
        // The value is spliced into the QML as an enum name, giving Material.Light or
        // Material.Dark, so its capital letter matters.
        QTest::newRow("light") << "Light";
        QTest::newRow("dark") << "Dark";
    }
    void listsTheDemoCatalogue()
    {
        QFETCH(QString, theme);
        DemoFixture d;
        const LoginResult signedIn =
            await(d.app->get<AuthController>().login(DemoFixture::kOwner, "demo1234"));
        QVERIFY(signedIn.ok);

        QmlWarnings warnings;
        QmlHarness qml;
        QString error;
        const QByteArray source = R"(
            import QtQuick
            import QtQuick.Controls
            import QtQuick.Controls.Material
            import Dorvexa.Products
            ApplicationWindow {
                width: 1100; height: 760
                Material.theme: Material.)" +
                                  theme.toLatin1() + R"(
                Material.primary: "#039BE5"
                Material.accent: "#039BE5"
                ProductsDrillScreen { anchors.fill: parent; title: "Tovarlar" }
            })";
        auto window = qml.show(source, &error);
        QVERIFY2(window, qPrintable(error));
        QQuickItem *screen = findItem(window.get(), "productsDrillScreen");
        QVERIFY(screen);
        auto *state = screen->property("screenState").value<ProductsDrillScreenState *>();
        QVERIFY(state);
        // Not loading is not enough by itself, since that could also hold before the first load
        // begins; rows must have arrived as well.
        QTRY_VERIFY_WITH_TIMEOUT(!state->loading() && state->count() > 0, DemoFixture::kWaitMs);
        QVERIFY(state->count() >= 250);
        // The count is taken from the state, so the demo catalogue can grow without breaking these
        // texts; only the lower bound of 250 is fixed.
        QVERIFY(state->statsText().startsWith(QString::number(state->count()) +
                                              " ta mahsulot · Ombor qiymati: "));
        QCOMPARE(state->rangeText(), "1–50 / " + QString::number(state->count()));

        const auto &rows = state->pageRows();
        // The long press enters selection mode with the second row, and the toggle adds the
        // fourth, leaving an unselected row between them for the screenshot.
        state->longPress(rows.at(1).id);
        state->toggleSel(rows.at(3).id);
        QTRY_VERIFY(findItem(window.get(), "bulkBar"));
        saveScreenshot(window.get(), "products-" + theme.toLower());
        // Thumbnails ask the built-in back-office host, which a test box cannot reach.
        const QStringList shown = warnings.warnings().filter(QRegularExpression("^(?!.*QQuickImage)"));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
        // Destroys the window while the demo back office and the QML harness still exist.
        window.reset();
    }

    // A screen reader over the tab after a search lists exactly the rows
    // the search leaves on screen, not the rows the view keeps for reuse.
    void readAloudAfterSearch()
    {
        DemoFixture d;
        QVERIFY(await(d.app->get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok);
        QmlWarnings warnings;
        QmlHarness qml;
        QString error;
        auto window = qml.show(R"(
            import QtQuick
            import QtQuick.Controls
            import Dorvexa.Products
            ApplicationWindow {
                width: 1024; height: 700
                ProductsDrillScreen { anchors.fill: parent; title: "Tovarlar" }
            })",
                               &error);
        QVERIFY2(window, qPrintable(error));
        auto *state = findItem(window.get(), "productsDrillScreen")
                          ->property("screenState")
                          .value<ProductsDrillScreenState *>();
        QTRY_VERIFY_WITH_TIMEOUT(!state->loading() && state->count() > 0, DemoFixture::kWaitMs);
        const a11y::Reader reader;
        // Walks the accessibility tree and returns the names of the product rows in walk order.
        // Nodes without a QObject are skipped, since they have no object name to compare.
        const auto shownRows = [&] {
            QStringList names;
            for (const a11y::Node &n : a11y::walk(window.get()))
                if (n.object && n.object->objectName() == QLatin1String("productRow"))
                    names << n.name;
            return names;
        };
        QVERIFY(shownRows().size() > 1);

        // The demo names one bread so.
        findItem(window.get(), "productSearch")->forceActiveFocus();
        QmlHarness::typeText(window.get(), "buxanka non");
        QTRY_COMPARE(state->query(), "buxanka non");
        // One to four matches: few enough to be on screen together, which the exact comparison
        // with the row names relies on.
        QVERIFY2(state->count() > 0 && state->count() < 5, qPrintable(state->statsText()));
        // The view needs a frame to lay out the new rows before the tree is read.
        QVERIFY(nextFrame(window.get()));
        const QStringList names = shownRows();
        QCOMPARE(names.size(), state->count());
        // Row i of the tree must be row i of the page. The comma after the title keeps a longer
        // title with the same beginning from passing.
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(names.at(i).startsWith(state->pageRows().at(i).title + ", "), qPrintable(names.at(i)));

        // Back to the whole page: the reused rows are read again.
        findItem(window.get(), "clearSearch")->setProperty("visible", true);
        // Emits the button's signal directly, so its handler runs without a mouse press.
        QMetaObject::invokeMethod(findItem(window.get(), "clearSearch"), "clicked");
        QTRY_VERIFY(state->count() > 1);
        QVERIFY(nextFrame(window.get()));
        QVERIFY(shownRows().size() > 1);
        const QStringList shown = warnings.warnings().filter(QRegularExpression("^(?!.*QQuickImage)"));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
        window.reset();
    }
};

QTEST_MAIN(ProductsDemoTest)
#include "test_products_demo.moc"
