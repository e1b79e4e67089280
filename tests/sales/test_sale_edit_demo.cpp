/*
 * Runs the sale editor, the product sheet and the customer picker as plain state objects, with no
 * screen, against a demo back office that keeps what it is sent. Each test signs in as the owner
 * first and ends by reading the stored record back through the API. Where the user would answer a
 * page or dialog, the test pops the Navigator with that answer, and the waiting code goes on from
 * there. Answers come later through the event loop, so checks that depend on them wait up to a
 * limit.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/counterparty_endpoints.h"
#include "backoffice/sales_endpoints.h"
#include "features/counterparties/customer_picker.h"
#include "sale_edit_fixture.h"

#include <QImage>
#include <QSignalSpy>

namespace test_sale_edit_demo {
using namespace saleedit_test;

// The editor, its sheet and the picker against the demo back office.
class TestSaleEditDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editsADemoSale()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        // A failed load becomes an empty list here, so it is reported by the check on the next
        // line instead of by reading a missing value.
        const QList<Sale> sales = await(SalesEndpoints::of(*d.app).loadSales(1)).value_or(QList<Sale>());
        QVERIFY(!sales.isEmpty());
        const QString id = sales.first().id;
        const std::optional<Sale> sale = await(SalesEndpoints::of(*d.app).saleDetail(id));
        QVERIFY(sale);
        const QString warehouse = sale->warehouseId;
        // The sheet needs a warehouse to ask for that warehouse's stock; with an empty one it
        // would show each product's own "available" instead.
        QVERIFY(!warehouse.isEmpty());

        // The sheet finds products of that warehouse with their stock.
        SaleProductSheetState sheet;
        // The container and the warehouse are set before the query, since the query is what starts
        // the search.
        dorvexa::testing::handContainer(sheet);
        sheet.setProperty("warehouseId", warehouse);
        sheet.setQuery("a");
        // Rows alone are not enough: inStock() is read right below, so the wait also lasts until
        // loading ends.
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.results().isEmpty() && !sheet.loading(), DemoFixture::kWaitMs);
        int inStock = -1;
        // Stops at the first row with stock; -1 left over means that none had any, and choose()
        // would then be refused.
        for (int i = 0; i < sheet.results().size() && inStock < 0; ++i)
            if (sheet.results().at(i).inStock())
                inStock = i;
        QVERIFY(inStock >= 0);
        QSignalSpy chosen(&sheet, &SaleProductSheetState::chosen);
        sheet.choose(inStock);
        QCOMPARE(chosen.size(), 1);

        // Added to the sale, put on debt for a customer, and saved.
        auto editor = openEditor(*sale);
        QSignalSpy finished(editor.get(), &SaleEditScreenState::finished);
        const int before = editor->lineList().size();
        // The signal carries the product as a QVariant; an empty optional would mean that it could
        // not be read back as a ProductHit.
        const std::optional<ProductHit> picked = ProductHit::fromVariant(chosen.first().first());
        QVERIFY(picked);
        editor->addPicked(*picked);
        // An unchanged count passes too, as the product found may be one the sale already has.
        QVERIFY(editor->lineList().size() >= before);
        editor->choosePayment(4);
        const QList<Customer> customers =
            await(CounterpartyEndpoints::of(*d.app).searchCustomers(QString())).value_or(QList<Customer>());
        QVERIFY(!customers.isEmpty());
        editor->pickCustomer();
        // Popping with a customer stands for a choice made in the picker. The editor takes it up
        // afterwards, hence the wait on hasCustomer().
        d.app->get<Navigator>().pop(QVariant::fromValue(customers.first()));
        QTRY_VERIFY(editor->hasCustomer());
        // Kept before saving, so that the total shown to the user can be compared with the one the
        // back office works out.
        const double total = editor->total();
        editor->save();
        // Unless the sale was unpaid, going on debt asks first.
        Navigator &nav = d.app->get<Navigator>();
        // Either outcome ends the wait: the save went through at once, or the confirm dialog is
        // the top route.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() ||
                                     nav.routes().last().url.fileName() == "ConfirmDialog.qml",
                                 DemoFixture::kWaitMs);
        // With no finished signal yet, the dialog must be on top, and true is its "yes". Popping
        // without this check could take away some other route.
        if (finished.isEmpty())
            nav.pop(true);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, DemoFixture::kWaitMs);
        QCOMPARE(finished.first().first(), QVariant(true));

        // The demo recomputed the sale from what was sent.
        const std::optional<Sale> after = await(SalesEndpoints::of(*d.app).saleDetail(id));
        QVERIFY(after);
        QCOMPARE(after->paymentType, QStringLiteral("DEBT"));
        QCOMPARE(after->paid, std::optional<double>(0.0));
        QCOMPARE(after->total, total);
        QVERIFY(after->counterparty);
        QCOMPARE(after->counterparty->id, customers.first().id);
    }

    // A new customer with a photo, made from the picker.
    void createsADemoCustomer()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        auto source = std::make_unique<profile::ScriptedPicks>(*d.app);
        // The reference is taken before the move, which leaves source null. The container owns the
        // object from then on, and the test still steers it through picks.
        profile::ScriptedPicks &picks = *source;
        d.app->provide<ImagePicker>(std::move(source));
        QImage face(64, 64, QImage::Format_RGB32);
        face.fill(Qt::darkCyan);
        const QString file = d.t.dir.filePath("face.jpg");
        QVERIFY(face.save(file, "JPEG"));
        picks.next = ImagePicker::Picked{file};

        CustomerPickerState picker;
        dorvexa::testing::handContainer(picker);
        QSignalSpy chosen(&picker, &CustomerPickerState::chosen);
        // There is no QML engine here to call this, so the test does; the first list then loads
        // without a query.
        picker.componentComplete();
        QTRY_VERIFY_WITH_TIMEOUT(!picker.results().isEmpty(), DemoFixture::kWaitMs);
        picker.createNew();
        // The photo is picked while the new customer's form is still open, because the pop below
        // hands in the form and the customer is made from what is there by then.
        picker.pickPhoto();
        QTRY_COMPARE(picker.photoPath(), file);
        d.app->get<Navigator>().pop(QVariantMap{{"firstName", "Laylo"}, {"lastName", "Karimova"},
                                                {"phone", "+998 90 555 11 22"}, {"telegramUsername", "laylo"}});
        QTRY_COMPARE_WITH_TIMEOUT(chosen.size(), 1, DemoFixture::kWaitMs);
        const auto made = Customer::fromVariant(chosen.first().first());
        QVERIFY(made);
        // The name is the form's first and last name joined by one space.
        QCOMPARE(made->name, QStringLiteral("Laylo Karimova"));
        // Read as raw JSON to see the fields as stored. An empty imageUrl fails the check below,
        // so a customer saved without the photo is noticed.
        const ApiResponse stored = await(d.api->get("/api/counterparties/" + made->id));
        const QJsonObject cp = stored.json["data"].toObject();
        QVERIFY(cp.value("imageUrl").toString().startsWith('/'));
        QCOMPARE(cp.value("type").toString(), QStringLiteral("CUSTOMER"));
        QCOMPARE(cp.value("telegramUsername").toString(), QStringLiteral("laylo"));
    }
};

} // namespace test_sale_edit_demo

using test_sale_edit_demo::TestSaleEditDemo;
// main() has to be global, hence the using line above. The moc include must stay because a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestSaleEditDemo)
#include "test_sale_edit_demo.moc"
