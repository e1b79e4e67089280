/*
 * Tests how products from the local catalogue are formatted, filtered, scanned and laid out. The
 * helpers fill the database for one point and select it; a screen state then loads those rows on
 * start(), and the tests wait for its loading flag to fall before they read the shown rows. The
 * formatting, card and filter tests skip the database and work on products built in memory. Scans
 * and picks are tasks that stay pending while a page is open, so a test starts the task, answers
 * the page and then awaits the result. The QML tests load the real pages and check their texts,
 * focus and warnings.
 */
#include "../data/db/db_fixture.h"
#include "backoffice/pos_session_controller.h"
#include "catalogue/local_catalogue.h"
#include "catalogue/local_product_row.h"
#include "core/app_config.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "data/db/app_database.h"
#include "features/stock/product_picker_screen_state.h"
#include "features/stock/stock_screen_state.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonObject>
#include <QQmlContext>
#include <QtTest>

namespace {

ProductsCompanion row(const QString &id, const QString &name, double available,
                      std::optional<QString> barcode = std::nullopt,
                      std::optional<QString> article = std::nullopt,
                      std::optional<QString> group = std::nullopt)
{
    // The point id "P" has to match the one selectPoint() stores and selects. Fields without an
    // argument are set to nullopt here, so a row can lack a barcode, article or group.
    ProductsCompanion p = ProductsCompanion::insert(id, "P", name);
    p.available = available;
    p.barcode = barcode;
    p.article = article;
    p.groupName = group;
    return p;
}

// The point "P" selected, with `rows` as its local catalogue.
void selectPoint(TestContext &t, const QList<ProductsCompanion> &rows)
{
    // The shift reply is scripted first, so that a request for shifts made while the point is
    // being selected finds its 404. The point and its products are stored before the selection for
    // the same reason: whatever reacts to it can already read them.
    t.server.on("GET", "/api/retail-shifts", FakeReply::json(404, QJsonObject{{"error", "Smena yo'q"}}));
    await(t->get<AppDatabase>().upsertPoints({RetailPointsCompanion::insert("P", "Chilonzor", "W")}));
    await(t->get<AppDatabase>().replaceProducts("P", rows));
    await(t->get<PosSessionController>().selectPoint(RetailPoint{"P", "Chilonzor", "W", {}, {}, {}, {}, {}}));
}

Product product(const QString &id, const QString &name, double available, const QString &barcode = {},
                const QString &article = {}, const QString &group = {})
{
    Product p;
    p.id = id;
    p.pointId = "P";
    p.name = name;
    p.available = available;
    // Only non-empty arguments are assigned; otherwise the field keeps the default of a new
    // Product.
    if (!barcode.isEmpty())
        p.barcode = barcode;
    if (!article.isEmpty())
        p.article = article;
    if (!group.isEmpty())
        p.groupName = group;
    return p;
}

QStringList titles(const RecordListModel<LocalProductRow> &rows)
{
    // Titles are kept in shown order, so one comparison checks the filter and the sorting
    // together.
    QStringList out;
    for (const auto &r : rows.items())
        out << r.title;
    return out;
}

void breakCatalogue(TestContext &t)
{
    // Dropping the table makes the next catalogue read fail. It has to follow selectPoint(), which
    // still writes to that table.
    rawDb(dbPath(t))->exec("DROP TABLE products");
}

} // namespace

class StockScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A quantity prints whole numbers without decimals and others with two, ungrouped. Card money
    // is rounded to a whole number and grouped by thousands. The rows 0.5 to 1 and 2.5 to 3 show
    // that halves go up here, not to the nearest even number, which would give 0 and 2.
    void figures_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("money");
        QTest::newRow("whole") << 3.0 << "3"
                               << "3";
        QTest::newRow("half") << 0.5 << "0.50"
                              << "1";
        QTest::newRow("fraction") << 2.5 << "2.50"
                                  << "3";
        QTest::newRow("zero") << 0.0 << "0"
                              << "0";
        QTest::newRow("negative") << -1.0 << "-1"
                                  << "-1";
        QTest::newRow("thousands") << 12500.0 << "12500"
                                   << "12 500";
        QTest::newRow("millions") << 1234567.4 << "1234567.40"
                                  << "1 234 567";
    }
    void figures()
    {
        QFETCH(double, value);
        QFETCH(QString, quantity);
        QCOMPARE(stockfmt::quantity(value), quantity);
        QFETCH(QString, money);
        QCOMPARE(stockfmt::cardMoney(value), money);
    }

    void productCard_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("retail");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("stockText");
        QTest::addColumn<bool>("inStock");
        QTest::addColumn<QString>("imageUrl");
        QTest::addColumn<QStringList>("lineLabels");
        // The expected address is built from the configured base, so the test follows the setting
        // instead of repeating it.
        const QString base = AppConfig::baseUrl();
        const QStringList plain{"Sotish narxi", "O'lchov birligi"};
        // A retail price of 0 leaves the "Chakana narx" line out; the last row has 15000 and
        // expects it between the other two.
        QTest::newRow("half, no retail, no image") << 0.5 << 0.0 << ""
                                                   << "0.50 dona" << true << "" << plain;
        // A relative image path is joined to the base with a slash, while the absolute address in
        // the next row stays as it is. Zero and negative stock both count as not in stock.
        QTest::newRow("zero, relative image") << 0.0 << 0.0 << "media/p.png"
                                              << "0 dona" << false << base + "/media/p.png" << plain;
        QTest::newRow("negative, retail, absolute image")
            << -3.0 << 15000.0 << "https://cdn.uz/p.png"
            << "-3 dona" << false << "https://cdn.uz/p.png"
            << QStringList{"Sotish narxi", "Chakana narx", "O'lchov birligi"};
    }
    void productCard()
    {
        Product p = product("a", "Oq non", 0, {}, {}, {});
        QFETCH(double, available);
        p.available = available;
        QFETCH(double, retail);
        p.retailPrice = retail;
        p.salePrice = 12500;
        QFETCH(QString, image);
        if (!image.isEmpty())
            p.imageUrl = image;
        p.barcode = QString(); // empty texts leave their lines out
        p.article = QString();
        const QVariantMap card = productcard::of(p);
        QFETCH(QString, stockText);
        QCOMPARE(card.value("stockText").toString(), stockText);
        QFETCH(bool, inStock);
        QCOMPARE(card.value("inStock").toBool(), inStock);
        QFETCH(QString, imageUrl);
        QCOMPARE(card.value("imageUrl").toString(), imageUrl);
        QStringList labels;
        for (const QVariant &line : card.value("lines").toList())
            labels << line.toMap().value("label").toString();
        QFETCH(QStringList, lineLabels);
        QCOMPARE(labels, lineLabels);
        // The sale price is the first line, so 12500 must read "12 500 so'm" there.
        QCOMPARE(card.value("lines").toList().first().toMap().value("value").toString(), "12 500 so'm");
    }

    void cardLaysOut()
    {
        TestContext t;
        QmlHarness qml;
        Product p = product("a", "Oq non", -1, "4780001234567", "ON-1", "Non");
        const QVariantMap card = productcard::of(p);
        // The card is set on the context before loading, because the page's binding looks up
        // testCard while it is created.
        qml.engine.rootContext()->setContextProperty("testCard", card);
        QVERIFY(qml.load("import Dorvexa.Stock\nProductCardScreen { card: testCard }"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        // No image address: no picture and no gap.
        QVERIFY(!qml.find("cardImageBox")->isVisible());
        QCOMPARE(qml.find("stockFigure")->property("text").toString(), "-1 dona");
    }

    void pickerFilters()
    {
        TestContext t;
        ProductPickerScreenState s;
        dorvexa::testing::handContainer(s);
        // The set mixes stock above, at and below zero, two products without an article, and the
        // groups "Sut" and "sut", which differ only in case and must stay separate.
        s.setProducts({product("a", "Oq non", 5, "4780111", "B-2", "Non"),
                       product("b", "Qora non", 0, "4600222", {}, "Non"),
                       product("c", "Sut", -2, "4780333", "A-1", "sut"),
                       product("d", "Pishloq", 1.5, {}, {}, "Sut")});
        QCOMPARE(s.groups(), (QStringList{"Non", "Sut", "sut"}));
        QCOMPARE(s.count(), 4);
        QCOMPARE(s.shownRows().at(0).qtyText, "5 dona");
        QCOMPARE(s.shownRows().at(0).subtitle, "art: B-2 · Non");

        // Every token anywhere: the second word in the name, the first in the barcode.
        s.setQuery("4780 non");
        // Only product a meets both words, with barcode 4780111 and the name "Oq non". Product b
        // has "non" but a barcode starting with 4600, and c has the digits but no "non".
        QCOMPARE(titles(s.shownRows()), QStringList{"Oq non"});
        s.setQuery("   ");
        QCOMPARE(s.count(), 4);

        // OUT takes stock of zero or less, here 0 and -2; IN takes the 5 and the 1.5.
        s.setStockFilter("OUT");
        QCOMPARE(titles(s.shownRows()), (QStringList{"Qora non", "Sut"}));
        s.setStockFilter("IN");
        QCOMPARE(titles(s.shownRows()), (QStringList{"Oq non", "Pishloq"}));
        s.setStockFilter("ALL");

        // The group filter compares exact names.
        s.setGroup("sut");
        QCOMPARE(titles(s.shownRows()), QStringList{"Sut"});
        s.setGroup("");

        // Without an article a product sorts as an empty text.
        s.setSortKey("code");
        // The two products without an article fill the first two places. mid(2) skips them, as
        // their order between themselves is not checked, and leaves A-1 before B-2.
        QCOMPARE(titles(s.shownRows()).mid(2), (QStringList{"Sut", "Oq non"}));
        s.toggleDirection();
        QCOMPARE(titles(s.shownRows()).mid(0, 2), (QStringList{"Oq non", "Sut"}));
        // The direction was reversed above and is not set back, and the stock is expected from
        // high to low: 5, 1.5, 0, -2.
        s.setSortKey("stock");
        QCOMPARE(titles(s.shownRows()), (QStringList{"Oq non", "Pishloq", "Qora non", "Sut"}));
    }

    void pickerWithoutPoint()
    {
        TestContext t;
        ProductPickerScreenState s;
        dorvexa::testing::handContainer(s);
        s.start();
        // Loading ends asynchronously, so the check keeps the event loop running until the flag
        // falls or the wait times out.
        QTRY_VERIFY(!s.loading());
        QCOMPARE(s.count(), 0);
        auto task = s.scanTask();
        QVERIFY(eventsDrained());
        QCOMPARE(t->get<Navigator>().depth(), 1); // the scan does nothing
    }

    void pickerScan()
    {
        TestContext t;
        selectPoint(t, {row("a", "Oq non", 5, QString("4780001234567"))});
        // This task stays pending while the picker is open and is awaited at the end, once the
        // second scan has found a product. The picker state below is driven by hand in place of
        // the page.
        auto pick = localcat::pickProduct(t.ctx(), "Mahsulot tanlang");
        ProductPickerScreenState s;
        dorvexa::testing::handContainer(s);
        s.start();
        QTRY_VERIFY(!s.loading());
        QCOMPARE(s.count(), 1);

        // No match: the message, and the picker stays.
        auto scan = s.scanTask();
        // The scanner has to be open before it can be answered, so scanTask() is started first and
        // awaited after the answer.
        QVERIFY(answer(t, localcat::scannerScreen(), "X1"));
        await(std::move(scan));
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Topilmadi: X1");
        QCOMPARE(t->get<Navigator>().routes().last().url, localcat::productPickerScreen());

        auto again = s.scanTask();
        QVERIFY(answer(t, localcat::scannerScreen(), "4780001234567"));
        await(std::move(again));
        const std::optional<Product> picked = await(std::move(pick));
        QVERIFY(picked);
        QCOMPARE(picked->id, "a");
    }

    void readFailureEndsTheSpinner()
    {
        TestContext t;
        selectPoint(t, {row("a", "Oq non", 5)});
        // The catalogue breaks after it was filled and before either screen starts, so both meet
        // the failure on their first read.
        breakCatalogue(t);
        ProductPickerScreenState picker;
        dorvexa::testing::handContainer(picker);
        picker.start();
        QTRY_VERIFY(!picker.loading());
        const QString failed = QString::fromUtf8(localcat::kReadFailed);
        QCOMPARE(t->get<Snackbar>().history(), QStringList{failed});
        StockScreenState stock;
        dorvexa::testing::handContainer(stock);
        stock.start();
        QTRY_VERIFY(!stock.loading());
        QCOMPARE(stock.count(), 0);
        // The history adds up over both screens: one message from the picker and one more from the
        // stock screen.
        QTRY_COMPARE(t->get<Snackbar>().history(), (QStringList{failed, failed}));
    }

    void stockSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("outOnly");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all, database order")
            << "" << false << QStringList{"Oq non", "Ozbek choyi", "Tuz", "Guruch", "Un"};
        QTest::newRow("case ignored") << "NON" << false << QStringList{"Oq non"};
        QTest::newRow("barcode") << "  4780 " << false << QStringList{"Oq non"};
        // The stock screen takes the query as one text, unlike the picker, which matches each word
        // by itself. "non 478" is in neither the name nor the barcode, so nothing is shown.
        QTest::newRow("name and barcode together") << "non 478" << false << QStringList{};
        QTest::newRow("punctuation counts") << "o'z" << false << QStringList{};
        // Tuz has -1 and Un has 0, so both are out; Ozbek choyi with 0.01 still counts as in
        // stock.
        QTest::newRow("out of stock") << "" << true << QStringList{"Tuz", "Un"};
    }
    void stockSearch()
    {
        TestContext t;
        selectPoint(t, {row("a", "Oq non", 5, QString("4780001")), row("b", "Ozbek choyi", 0.01),
                        row("c", "Tuz", -1), row("d", "Guruch", 2.5), row("e", "Un", 0)});
        StockScreenState s;
        dorvexa::testing::handContainer(s);
        s.start();
        QTRY_VERIFY(!s.loading());
        QFETCH(QString, query);
        s.setQuery(query);
        QFETCH(bool, outOnly);
        s.setOutOnly(outOnly);
        QFETCH(QStringList, shown);
        QCOMPARE(titles(s.shownRows()), shown);
    }

    void stockRows()
    {
        TestContext t;
        // Without a selected point the load must still end, with an empty list.
        StockScreenState none;
        dorvexa::testing::handContainer(none);
        none.start();
        QTRY_VERIFY(!none.loading());
        QCOMPARE(none.count(), 0);

        selectPoint(t, {row("a", "Guruch", 2.5), row("b", "Tuz", -1)});
        StockScreenState s;
        dorvexa::testing::handContainer(s);
        s.start();
        QTRY_VERIFY(!s.loading());
        // Here the figure stands without its unit, which goes into the subtitle; the picker shows
        // "5 dona" in one text.
        QCOMPARE(s.shownRows().at(0).qtyText, "2.50");
        QCOMPARE(s.shownRows().at(0).subtitle, "dona");
        QCOMPARE(s.shownRows().at(1).qtyText, "-1");
        QVERIFY(!s.shownRows().at(1).inStock);

        // A refresh keeps the query and the chip and filters the new rows.
        s.setQuery("tu");
        s.setOutOnly(true);
        // Of the new rows Tuxum and Tuz pass both filters. Tushonka matches "tu" but has 4 in
        // stock, and Guruch is gone because the whole list was replaced.
        await(t->get<AppDatabase>().replaceProducts(
            "P", {row("b", "Tuz", -1), row("c", "Tuxum", 0), row("d", "Tushonka", 4)}));
        await(s.load());
        QCOMPARE(s.query(), "tu");
        QVERIFY(s.outOnly());
        QCOMPARE(titles(s.shownRows()), (QStringList{"Tuz", "Tuxum"}));

        // A tap, and a scan that finds the product, open its card.
        s.open(s.shownRows().at(1).index);
        auto &nav = t->get<Navigator>();
        QCOMPARE(nav.routes().last().url, localcat::productCardScreen());
        // The row opened was the second of the filtered list, so the card must be Tuxum's.
        QCOMPARE(nav.routes().last().properties.value("card").toMap().value("name").toString(), "Tuxum");
        // Closing the card brings the depth back to 1, so the last check can tell that a failed
        // scan opened nothing.
        nav.pop();
        auto scan = s.scanOpen();
        QVERIFY(answer(t, localcat::scannerScreen(), "nope"));
        await(std::move(scan));
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Topilmadi: nope");
        QCOMPARE(nav.depth(), 1);
    }

    void pagesLayOut()
    {
        TestContext t;
        QmlHarness qml;
        QVERIFY(qml.load("import Dorvexa.Stock\nProductPickerScreen { title: \"Mahsulot tanlang\" }"));
        QTRY_VERIFY(qml.find("pickerEmpty")->isVisible());
        QCOMPARE(qml.find("pickerEmpty")->property("text").toString(), "Mahsulot topilmadi");
        QCOMPARE(qml.find("pickerCount")->property("text").toString(), "0 ta");

        // The page is loaded again after the point is selected, so the new one starts with two
        // products to count.
        selectPoint(t, {row("a", "Oq non", 5), row("b", "Tuz", -1)});
        QVERIFY(qml.load("import Dorvexa.Stock\nProductPickerScreen { title: \"Mahsulot tanlang\" }"));
        QTRY_COMPARE(qml.find("pickerCount")->property("text").toString(), "2 ta");
        QTRY_VERIFY(qml.find("pickerSearch")->hasActiveFocus());
        QVERIFY(qml.load("import Dorvexa.Stock\nStockScreen {}"));
        QTRY_COMPARE(qml.find("stockCount")->property("text").toString(), "2 ta");
        QVERIFY(!qml.find("stockEmpty")->isVisible());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The page closes once with the trimmed code; blanks keep it open;
    // "Bekor" returns nothing.
    void scannerPage()
    {
        TestContext t;
        QmlHarness qml;
        // scanCode() opens the scanner route, which makes the depth 2, and waits for a result. The
        // page loaded next is what closes that route.
        auto code = localcat::scanCode(t.ctx());
        QVERIFY(qml.load("import Dorvexa.Stock\nScannerScreen {}"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        auto *field = qml.find("scanCode");
        // The focus check comes before typing, since keys go to the focused item. The field wraps
        // its real input, so the inner item is asked.
        QTRY_VERIFY(field->property("input").value<QQuickItem *>()->hasActiveFocus());
        qml.typeText("   ");
        qml.key(Qt::Key_Return);
        qml.click(qml.find("scanSubmit"));
        QVERIFY(eventsDrained());
        QCOMPARE(t->get<Navigator>().depth(), 2);
        // The blanks typed before were not removed by the test, yet the result below has to be the
        // bare code.
        qml.typeText("4780001234567");
        qml.key(Qt::Key_Return);
        qml.click(qml.find("scanSubmit")); // a second submit closes nothing more
        QCOMPARE(await(std::move(code)), std::optional<QString>("4780001234567"));
        QCOMPARE(t->get<Navigator>().depth(), 1);

        auto cancelled = localcat::scanCode(t.ctx());
        QVERIFY(qml.load("import Dorvexa.Stock\nScannerScreen {}"));
        qml.typeText("123");
        qml.click(qml.find("scanCancel"));
        // The typed "123" is dropped on cancel: the result is nullopt, not an empty text.
        QCOMPARE(await(std::move(cancelled)), std::nullopt);
    }

    // Pictures of the card, the picker and the stock screen for people to
    // look at: DORVEXA_SCREENSHOTS=<folder>.
    void screenshots()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DORVEXA_SCREENSHOTS not set");
        TestContext t;
        QList<ProductsCompanion> rows;
        // Names and stock are matched by position, and the loop counts to a fixed 8, so a new
        // product needs an entry in both arrays and a higher bound.
        const char *names[] = {"Oq non",       "Qora non",      "Sut 1 l",    "Tuxum",
                               "Guruch lazer", "Tuz yodlangan", "Choy Ahmad", "Shakar"};
        const double stock[] = {24, 0, 12.5, -3, 40, 7, 0.5, 15};
        for (int i = 0; i < 8; ++i) {
            // For i = 1 this gives the id "1", "Qora non" with stock 0, barcode 478000123451,
            // article A-1 and the group for odd numbers.
            auto p = row(QString::number(i), names[i], stock[i], QString("47800012345%1").arg(i),
                         QString("A-%1").arg(i), QString(i % 2 ? "Oziq-ovqat" : "Non mahsulotlari"));
            p.salePrice = 12500 + i * 1000;
            rows << p;
        }
        selectPoint(t, rows);
        Product p = product("x", "Guruch lazer 1 kg", 0.5, "4780001234567", "GR-1", "Oziq-ovqat");
        p.salePrice = 12500;
        p.retailPrice = 13000;
        QmlHarness qml;
        qml.engine.rootContext()->setContextProperty("testCard", productcard::of(p));
        const QStringList pages{"ProductCardScreen { anchors.fill: parent; card: testCard }",
                                "ProductPickerScreen { anchors.fill: parent; title: \"Mahsulot tanlang\" }",
                                "StockScreen { anchors.fill: parent }"};
        // File names pair with the pages by position, so both lists must keep the same length and
        // order.
        const QStringList files{"card", "picker", "stock"};
        for (int i = 0; i < pages.size(); ++i)
            screenshotsInBothThemes(qml, "import Dorvexa.Stock", pages[i], files[i]);
    }
};

QTEST_MAIN(StockScreensTest)
#include "test_stock_screens.moc"
