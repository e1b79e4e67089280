/*
 * Checks the product detail sheet at three levels: its state object alone, the sheet loaded from
 * QML in a harness, and the sheet opened in the application window. The state works on the same
 * CartsController the tests fetch from the container, so a change made on either side shows on the
 * other. Pictures come from the test's fake server, for which the static base URL is redirected
 * and later put back. The sheet ends by asking to be closed, and whoever opened it learns from the
 * result whether an edit was saved.
 */
#include "../support/shell_window.h"
#include "catalogue/catalogue_routes.h"
#include "core/app_config.h"
#include "core/navigator.h"
#include "features/carts/carts_controller.h"
#include "features/carts/product_detail_state.h"
#include "session/auth_controller.h"

#include <QtTest>

namespace {

// The id is fixed, so products made by separate calls share one cart line even when stock or
// prices differ. The unit is left unset, and the sheet then shows "dona".
Product product(double available, double sale = 10000, double retail = 0)
{
    Product p;
    p.id = QStringLiteral("p1");
    p.pointId = QStringLiteral("A");
    p.name = QStringLiteral("Coca-Cola 1 l");
    p.article = QStringLiteral("CC-1");
    p.barcode = QStringLiteral("4780000000017");
    p.salePrice = sale;
    p.retailPrice = retail;
    p.available = available;
    return p;
}

// The sheet's state as QML makes it, over the test's container.
struct Sheet
{
    // Follows the life of a QML object: classBegin(), then the properties, then
    // componentComplete(). The container is handed over before any of them.
    explicit Sheet(const Product &p)
    {
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.setProductRow(p);
        state.componentComplete();
    }
    // Joins value and tone with a bar, so a row without a tone ends in "|", as in "10 dona|".
    QString row(const QString &label) const
    {
        for (const QVariant &r : state.rows())
            if (r.toMap().value("label").toString() == label)
                return r.toMap().value("value").toString() + "|" + r.toMap().value("tone").toString();
        // Marks a missing row. It cannot be mistaken for an empty one, which would read "|".
        return QStringLiteral("-");
    }
    ProductDetailState state;
};

CartsController &restoredCarts(TestContext &t)
{
    auto &carts = t->get<CartsController>();
    // The void lambda takes the bare return inside QTRY_VERIFY, which this function could not
    // contain.
    [&] { QTRY_VERIFY(!carts.restoring()); }();
    return carts;
}

// Sums the quantities over the lines and gives 0 for an empty cart.
double held(CartsController &carts)
{
    double sum = 0;
    for (const CartItem &line : carts.cartItems())
        sum += line.quantity;
    return sum;
}

// Prices are grouped with a no-break space, so an expected text typed with an ordinary space would
// not compare equal.
const QString nbsp = QString(QChar(0x00A0));

// A wide picture, as a server sends it.
QByteArray png()
{
    return pngBytes(160, 90, Qt::darkCyan);
}

} // namespace

class ProductDetailSheetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What is already in the cart caps what the button adds.
    void addsWithinStock_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("before");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("after");
        // With 3 of 10 already in the cart only 7 more fit, so asking for 20 ends at 10.
        QTest::newRow("beyond stock") << 10.0 << 3.0 << "20" << 10.0;
        QTest::newRow("new line") << 5.0 << 0.0 << "2" << 2.0;
        QTest::newRow("decimal comma") << 5.0 << 0.0 << "2,5" << 2.5;
        QTest::newRow("within stock") << 10.0 << 3.0 << "4" << 7.0;
    }
    void addsWithinStock()
    {
        QFETCH(double, stock);
        QFETCH(double, before);
        QFETCH(QString, field);
        QFETCH(double, after);
        TestContext t;
        CartsController &carts = restoredCarts(t);
        const Product p = product(stock);
        // addProduct() opens the line with 1 and setQty() brings it to the wanted amount. With 0
        // the cart stays empty and the sheet has to open the line itself.
        if (before > 0) {
            carts.addProduct(p);
            carts.setQty(p.id, before);
        }
        Sheet sheet(p);
        QSignalSpy closed(&sheet.state, &ProductDetailState::closeRequested);
        sheet.state.setQtyText(field);
        // Asking for more than the stock is still allowed as long as something can be added; the
        // amount is cut when it is added.
        QVERIFY(sheet.state.canAdd());
        sheet.state.addToCart();
        QCOMPARE(carts.cartItems().size(), 1);
        QCOMPARE(held(carts), after);
        QCOMPARE(closed.count(), 1);
        // Adding to the cart closes the sheet with an invalid QVariant, that is, without a result.
        QVERIFY(!closed.at(0).at(0).isValid());
    }

    // The rows, the stepper and the button's sum follow the field and the cart.
    void rowsAndStepper()
    {
        TestContext t;
        CartsController &carts = restoredCarts(t);
        Sheet sheet(product(10));
        QCOMPARE(sheet.row("Artikul"), QStringLiteral("CC-1|"));
        QCOMPARE(sheet.row("Sotish narxi"), "10" + nbsp + "000 so'm|");
        // A retail price of 0 gives no row at all, not a row showing zero.
        QCOMPARE(sheet.row("Chakana narx"), QStringLiteral("-"));
        QCOMPARE(sheet.row("Ombordagi qoldiq"), QStringLiteral("10 dona|"));
        QCOMPARE(sheet.row("Savatda"), QStringLiteral("0 dona|"));
        QCOMPARE(sheet.row("Qo'shish mumkin"), QStringLiteral("10 dona|good"));

        // The field starts at 1, and the stepper does not go below it.
        sheet.state.minus();
        QCOMPARE(sheet.state.qtyText(), QStringLiteral("1"));
        sheet.state.setQtyText("2,5");
        // 2.5 times the price of 10000 gives 25000.
        QCOMPARE(sheet.state.addText(), "Savatga · 25" + nbsp + "000 so'm");
        sheet.state.plus();
        // The step adds 1 to the fraction and writes the result with a point, although a comma was
        // typed.
        QCOMPARE(sheet.state.qtyText(), QStringLiteral("3.5"));
        for (const QString bad : {"", "abc", ".", "0"}) {
            sheet.state.setQtyText(bad);
            QVERIFY2(!sheet.state.canAdd(), qPrintable(bad));
        }

        // The cart changes elsewhere: the sheet follows.
        carts.addProduct(product(10));
        // Takes the whole stock, which leaves 10 - 10 = 0 to add and turns that row's tone to bad.
        carts.setQty("p1", 10);
        QCOMPARE(sheet.row("Savatda"), QStringLiteral("10 dona|"));
        QCOMPARE(sheet.row("Qo'shish mumkin"), QStringLiteral("0 dona|bad"));
        sheet.state.setQtyText("1");
        // The typed 1 is valid in itself; it is refused because nothing is left to add.
        QVERIFY(!sheet.state.canAdd());

        Sheet retail(product(4, 9000, 9500));
        QCOMPARE(retail.row("Chakana narx"), "9" + nbsp + "500 so'm|");
        // The cart still holds 10 of this id, more than the stock of 4, yet the button shows the
        // price of the typed 1.
        QCOMPARE(retail.state.addText(), "Savatga · 9" + nbsp + "500 so'm");
    }

    // The role is matched exactly, so "owner" in lower case does not count. A null role stands for
    // nobody signed in.
    void editOnlyForOwnersAndAdmins_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canEdit");
        QTest::newRow("owner") << "OWNER" << true;
        QTest::newRow("admin") << "ADMIN" << true;
        QTest::newRow("cashier") << "CASHIER" << false;
        QTest::newRow("manager") << "MANAGER" << false;
        QTest::newRow("viewer") << "VIEWER" << false;
        QTest::newRow("lower case") << "owner" << false;
        QTest::newRow("nobody") << QString() << false;
    }
    void editOnlyForOwnersAndAdmins()
    {
        QFETCH(QString, role);
        QFETCH(bool, canEdit);
        TestContext t;
        if (!role.isNull()) {
            // The sign-in is stored before the restart so that the rebuilt services find it when
            // they start.
            shell::storeSignedIn(t, shell::userJson("u1", role));
            t.restart();
        }
        auto &auth = t->get<AuthController>();
        QTRY_VERIFY(!auth.state().loading);
        // Proves the setup took hold. Without it, a false canEdit() could come merely from a
        // sign-in that failed.
        QCOMPARE(auth.state().user.has_value(), !role.isNull());
        Sheet sheet(product(3));
        QCOMPARE(sheet.state.canEdit(), canEdit);
    }

    // The picture comes from the server; without a path, or when it cannot
    // be loaded, the inventory icon stands in.
    void pictureOrIcon_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("picture");
        // A null path leaves imageUrl unset, while the next row sets it to an empty text; both
        // must end with the icon.
        QTest::newRow("no path") << QString() << false;
        QTest::newRow("empty path") << "" << false;
        QTest::newRow("loads") << "/media/p1.png" << true;
        QTest::newRow("missing") << "/media/none.png" << false;
        // The server answers 200 and calls the body image/png, so only decoding it shows that it
        // is no picture.
        QTest::newRow("not a picture") << "/media/broken.png" << false;
    }
    void pictureOrIcon()
    {
        QFETCH(QString, path);
        QFETCH(bool, picture);
        TestContext t;
        t.server.on("GET", "/media/p1.png", FakeReply::text(200, png(), "image/png"));
        t.server.on("GET", "/media/none.png", FakeReply::empty(404));
        t.server.on("GET", "/media/broken.png", FakeReply::text(200, "<html>", "image/png"));
        const QString origin = AppConfig::baseUrl();
        AppConfig::setBaseUrl(t.server.baseUrl());
        Product p = product(3);
        if (!path.isNull())
            p.imageUrl = path;
        QmlHarness h;
        QQuickItem *sheet = h.load("import Dorvexa.Carts\nProductDetailSheet {}");
        QVERIFY2(sheet, h.why());
        sheet->setProperty("product", QVariant::fromValue(p));
        QTRY_VERIFY(h.find("detailName") && h.find("detailName")->property("text").toString() == p.name);
        // Waits for loading to end. Checked earlier, the failing rows could pass simply because
        // the picture had not arrived yet.
        QTRY_VERIFY(imagesSettled(sheet));
        QTRY_COMPARE(h.find("detailImage")->isVisible(), picture);
        QCOMPARE(h.find("detailIcon")->isVisible(), !picture);
        // Nobody is signed in here, so the edit button stays hidden.
        QVERIFY(!h.find("detailEditButton")->isVisible());
        AppConfig::setBaseUrl(origin);
    }

    // The sheet in the window: shown light and dark, the add button closes
    // it with the product in the cart, and a saved edit closes it with true.
    void inTheWindow()
    {
        for (const QString theme : {"light", "dark"}) {
            TestContext t;
            shell::serveBackground(t);
            shell::servePoints(t, {"A"});
            // Put in the store before the window opens, so the shell finds the theme as it starts.
            t.secrets->values.insert("str_theme", theme);
            t.server.on("GET", "/media/p1.png", FakeReply::text(200, png(), "image/png"));
            const QString origin = AppConfig::baseUrl();
            AppConfig::setBaseUrl(t.server.baseUrl());
            const auto window = openShell(t);
            QVERIFY(window);
            AppWindow &w = *window;

            // Empty while the sheet is open, false after adding to the cart, true after a saved
            // edit.
            std::optional<bool> result;
            Product p = product(12, 10000, 11000);
            p.unit = QStringLiteral("kg");
            p.imageUrl = QStringLiteral("/media/p1.png");
            // The coroutine reads its captures through the lambda object, so the lambda is a named
            // variable that outlives the waiting; a temporary would leave them dangling.
            auto opener = [&]() -> QCoro::Task<> { result = co_await showProductDetail(t.ctx(), p); };
            auto running = opener();
            QTRY_VERIFY(w.find("addToCartButton"));
            QVERIFY(w.find("detailEditButton"));
            QTRY_VERIFY(w.find("detailImage") && w.find("detailImage")->property("ready").toBool());
            QVERIFY(!w.find("detailIcon"));
            QQuickItem *field = w.find("qtyField");
            QCOMPARE(field->property("text").toString(), QStringLiteral("1"));
            QVERIFY(w.clickNamed("qtyPlus"));
            QTRY_COMPARE(field->property("text").toString(), QStringLiteral("2"));
            // Two at the retail price of 11000 make 22000; the sale price of 10000 is not used.
            QTRY_COMPARE(w.find("addToCartButton")->property("text").toString(),
                         "Savatga · 22" + nbsp + "000 so'm");
            saveScreenshot(w.window, "product-detail-" + theme);

            QVERIFY(w.clickNamed("addToCartButton"));
            QTRY_VERIFY(result.has_value());
            QCOMPARE(*result, false);
            QTRY_VERIFY(!w.find("productDetailSheet"));
            QCOMPARE(held(t->get<CartsController>()), 2.0);

            if (theme == QLatin1String("light")) {
                // Without the reset, the wait for a result further down would be satisfied by the
                // first closing.
                result.reset();
                auto again = opener();
                QTRY_VERIFY(w.find("detailEditButton"));
                // The reopened sheet starts again at quantity 1, not at the 2 added before.
                QTRY_COMPARE(w.find("addToCartButton")->property("text").toString(),
                             "Savatga · 11" + nbsp + "000 so'm");
                QVERIFY(w.clickNamed("detailEditButton"));
                auto &nav = t->get<Navigator>();
                QTRY_VERIFY(nav.routes().last().url == ProductRoutes::productCreateScreen());
                QCOMPARE(nav.routes().last().properties.value("productId").toString(), QStringLiteral("p1"));
                // Plays the edit screen closing after a save; the sheet passes the true on as its
                // own result.
                nav.pop(true);
                QTRY_VERIFY(result.has_value());
                QCOMPARE(*result, true);
                QTRY_VERIFY(!w.find("productDetailSheet"));
            }
            // Routes are closed and the shell is settled while the window and the server still
            // exist, and before the base URL is put back.
            t->get<Navigator>().popToFirst();
            shell::settle(t);
            AppConfig::setBaseUrl(origin);
            // A warning collected by the window fails the test, with its text as the message.
            QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
        }
    }
};

QTEST_MAIN(ProductDetailSheetTest)
#include "test_product_detail_sheet.moc"
