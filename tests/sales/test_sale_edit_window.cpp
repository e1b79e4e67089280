/*
 * Drives one whole edit of a sale in a real window, with a fake server giving fixed answers.
 * SaleRoutes::editSale opens the page inside a coroutine that stays suspended while the test
 * clicks and types, and resumes with the result once the save is done. The steps build on each
 * other: the product added and the quantity typed make the total that is later confirmed and sent.
 * At the end the request body and the warnings gathered by the window are checked.
 */
#include "../support/app_window.h"
#include "core/settings.h"
#include "features/sales/sale_routes.h"
#include "sale_edit_fixture.h"
#include "snack_history.h"

namespace test_sale_edit_window {
using namespace saleedit_test;

// The editor as a page of the window, in the light and dark looks: its
// product sheet and customer picker driven by mouse and keys, and the save.
class TestSaleEditWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with the test of the same name without "_data" and runs that once for
    // each row, so each look gets its own server and window.
    void editInTheWindow_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void editInTheWindow()
    {
        QFETCH(QString, theme);
        TestContext t;
        shell::serveBackground(t);
        // The two products differ on purpose: p9 has its price in salePriceBase and 3 in stock, p8
        // has its price in salePrice and none in stock.
        t.server.on("GET", "/api/products", FakeReply::json(obj(R"({"data":[
                        {"id":"p9","name":"Kungaboqar moyi 1L","productNumber":15,"article":"","barcode":"478",
                         "salePriceBase":21000},
                        {"id":"p8","name":"Zaytun moyi 0.5L","article":"ZM-5","salePrice":48000}]})")));
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(obj(R"({"data":{"p9":3,"p8":0}})")));
        t.server.on("GET", "/api/counterparties",
                    FakeReply::json(obj(R"({"data":[{"id":"c1","name":"Aziz Qodirov","type":"CUSTOMER",
                                                     "phone":"+998901001010","balance":15000}]})")));
        t.server.on("PUT", "/api/retail-sales/s1", FakeReply::json(obj(R"({"data":{}})")));
        // Set before the window is built, so the page is made in the wanted look from the start.
        await(t->get<SettingsController>().setTheme(theme));
        AppWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));

        // Empty until editSale returns, which tells "still open" apart from "closed without
        // saving".
        std::optional<bool> saved;
        // The coroutine reaches t and saved through this closure, so the closure must outlive it;
        // a temporary lambda would leave it with dangling captures.
        auto opener = [&]() -> QCoro::Task<> {
            const Sale sale = saleOf(cashSale());
            saved = co_await SaleRoutes::editSale(t->get<Navigator>(), sale);
        };
        auto running = opener();
        QTRY_VERIFY(w.find("lineCard1"));
        QTRY_COMPARE(w.find("totalText")->property("text").toString(),
                     "Jami: " + fmt::moneySpaced(29000) + " so'm");
        saveScreenshot(w.window, "sale-edit-" + theme);

        // The sheet: typed, a row without stock refused, one with stock added.
        QVERIFY(w.clickNamed("addProductButton"));
        QTRY_VERIFY(w.find("productSearch"));
        // typeText sends keys to the window, which passes them to the focused item, so typing
        // before the field has focus would lose letters.
        QTRY_VERIFY(w.find("productSearch")->hasActiveFocus());
        typeText(w.window, "moy");
        // Rows are named from 0, so the second one being there means that both products are
        // listed.
        QTRY_VERIFY(w.find("productRow1"));
        QCOMPARE(findItem(w.find("productRow0"), "productCodes")->property("text").toString(),
                 QStringLiteral("kod: 15 · shtrix: 478"));
        QVERIFY(findItem(w.find("productRow1"), "noStockNote")->isVisible());
        QVERIFY(!findItem(w.find("productRow0"), "noStockNote")->isVisible());
        saveScreenshot(w.window, "sale-product-sheet-" + theme);
        QVERIFY(w.clickNamed("productRow1"));
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), QStringLiteral("Bu mahsulot shu omborda yo'q"));
        // The refusal must leave the sheet open, or the next click would have no row to hit.
        QVERIFY(w.find("saleProductSheet"));
        QVERIFY(w.clickNamed("productRow0"));
        QTRY_VERIFY(!w.find("saleProductSheet"));
        QTRY_VERIFY(w.find("lineCard2"));

        // A quantity typed with ",".
        QQuickItem *qty = findItem(w.find("qtyField0"), "input");
        QVERIFY(qty);
        qty->forceActiveFocus();
        // Selects the old quantity so that the typed text replaces it instead of being added to
        // it.
        QTest::keyClick(w.window, Qt::Key_A, Qt::ControlModifier);
        typeText(w.window, "1,5");
        // With 1,5 on the first line the sale's own lines come to 18 000 + 5 000, and the added
        // product brings 21 000, so the total goes from 29 000 to 44 000.
        QTRY_COMPARE(w.find("totalText")->property("text").toString(),
                     "Jami: " + fmt::moneySpaced(18000 + 5000 + 21000) + " so'm");
        // The box shows the line's quantity when the program changes it.
        auto *editor = w.find("saleEditScreen")->findChild<SaleEditScreenState *>();
        QVERIFY(editor);
        QCOMPARE(editor->lineList().at(0).qtyText, "1,5");
        editor->setQuantityText(0, "2");
        // The field still has focus here, so the new text has to reach it even while the user is
        // in it.
        QVERIFY(qty->hasActiveFocus());
        QCOMPARE(qty->property("text").toString(), "2");
        // Put back to 1,5 because the 44 000 checked after the save depends on it.
        editor->setQuantityText(0, "1,5");
        QCOMPARE(qty->property("text").toString(), "1,5");

        // The customer, picked with Enter.
        QVERIFY(w.clickNamed("customerCard"));
        // Enter picks from the list, so a row must be there before the key is sent.
        QTRY_VERIFY(w.find("customerRow0"));
        QTRY_VERIFY(w.find("customerSearch")->hasActiveFocus());
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(!w.find("customerPicker"));
        QTRY_COMPARE(w.find("customerCard")->property("title").toString(), QStringLiteral("Aziz Qodirov"));
        saveScreenshot(w.window, "sale-edit-changed-" + theme);

        // 29 000 paid before, 44 000 now: asked first.
        QVERIFY(w.clickNamed("saveButton"));
        QTRY_COMPARE(topRoute(t), QStringLiteral("ConfirmDialog.qml"));
        t->get<Navigator>().pop(true);
        QTRY_VERIFY(saved.has_value());
        QVERIFY(*saved);
        const QJsonObject body = t.server.requestsTo("PUT", "/api/retail-sales/s1").last().json.toObject();
        // Compared as JSON values, so an amount sent as text would fail. The three items are the
        // sale's own two lines and the added one.
        QCOMPARE(body.value("paid"), QJsonValue(44000));
        QCOMPARE(body.value("counterpartyId"), QJsonValue("c1"));
        QCOMPARE(body.value("items").toArray().size(), 3);
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), QStringLiteral("Chek yangilandi"));
        // The lookahead drops messages that mention QQuickImage and keeps the others; one kept
        // message is enough to fail, and its text is shown.
        const QStringList shown = w.warnings.messages.filter(QRegularExpression("^(?!.*QQuickImage)"));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
    }
};

} // namespace test_sale_edit_window

using test_sale_edit_window::TestSaleEditWindow;
QTEST_MAIN(TestSaleEditWindow)
#include "test_sale_edit_window.moc"
