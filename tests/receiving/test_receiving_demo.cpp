/*
 * Runs the receiving editor's and the payment page's state objects against the demo back office,
 * with the tests playing the user. Both tests sign in, pick the first retail point and sync its
 * catalogue before they make an editor, because the editor starts from that selection. Routes are
 * answered by popping the shared `Navigator` while the task that opened them waits. Stored
 * documents are loaded through `ReceivingEndpoints` and handed to a fresh editor with
 * `setInitial`, then `init`. Each test ends by waiting for the network, so that no reply outlives
 * the container.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/counterparty_endpoints.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/receiving_endpoints.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "features/receiving/receiving_screen_state.h"
#include "features/receiving/supplier_payment_screen_state.h"
#include "session/auth_controller.h"

#include <QtTest>

namespace test_receiving_demo {
// The editor against the demo back office: a new receiving with the demo's
// lists and lines from the search, and the seeded dollar receiving.
class ReceivingDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newAndStored()
    {
        DemoFixture d;
        AppContext &app = *d.app;
        QVERIFY(await(app.get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok);
        const QList<RetailPoint> points = await(CatalogSync::of(app).syncPoints());
        QVERIFY(!points.isEmpty());
        // The point is chosen before the editor exists: a new receiving takes its warehouse from
        // it, as checked below.
        await(app.get<PosSessionController>().selectPoint(points.first()));
        QVERIFY(await(CatalogSync::of(app).syncCatalog(points.first().id)) > 0);

        ReceivingScreenState s(app);
        QVERIFY(s.isNew());
        await(s.init());
        QCOMPARE(s.warehouseId(), points.first().warehouseId);
        QVERIFY(s.warehouseIndex() >= 0);
        QVERIFY(s.legalEntityIndex() >= 0);
        // The four currencies here and the number "14" below depend on the demo's data, so a
        // change to that data has to be carried over to these checks.
        QCOMPARE(s.currencyEntries().size(), 4);
        QCOMPARE(s.currencyCode(), "UZS");
        QCOMPARE(s.number(), "14");
        s.setSearch("Sprite");
        QTRY_VERIFY(!s.hitRows().isEmpty());
        s.addHit(0);
        QCOMPARE(s.lineRows().size(), 1);
        // The line appears at once, but its price may arrive later, hence the wait for something
        // other than "0".
        QTRY_VERIFY(s.lineRows().at(0).priceText != "0");
        QVERIFY(s.dirty());

        const std::optional<GoodsDocument> stored =
            await(ReceivingEndpoints::of(app).loadReceiving("rcv-13"));
        QVERIFY(stored);
        ReceivingScreenState usd(app);
        // Must come before `init`, which then opens this document instead of a new one.
        usd.setInitial(QVariant::fromValue(*stored));
        await(usd.init());
        QCOMPARE(usd.currencyCode(), "USD");
        QCOMPARE(usd.lineRows().size(), 3);
        // 13900 / 12650 is about 1.0988, shown with two decimals.
        QCOMPARE(usd.lineRows().at(0).priceText, "1.10"); // 13900 so'm at 12650
        // Filling the editor from a stored document does not count as an edit, while the added
        // line above did.
        QVERIFY(!usd.dirty());
        // The stock reads started by the editors end before the container goes.
        QTRY_VERIFY(networkIdle(app));
        QVERIFY(eventsDrained());
    }

    // A receiving saved for a demo supplier and paid at once; the seeded one
    // paid in two parts shows both payments and nothing left.
    void savedAndPaid()
    {
        DemoFixture d;
        AppContext &app = *d.app;
        QVERIFY(await(app.get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok);
        const QList<RetailPoint> points = await(CatalogSync::of(app).syncPoints());
        await(app.get<PosSessionController>().selectPoint(points.first()));
        QVERIFY(await(CatalogSync::of(app).syncCatalog(points.first().id)) > 0);
        const auto suppliers = await(CounterpartyEndpoints::of(app).searchSuppliers(QString()));
        QVERIFY(suppliers && !suppliers->isEmpty());
        const Customer supplier = suppliers->first();

        ReceivingScreenState s(app);
        await(s.init());
        auto &nav = app.get<Navigator>();
        auto pick = s.pickSupplierTask();
        QTRY_VERIFY(nav.depth() > 1);
        nav.pop(QVariant::fromValue(supplier));
        await(std::move(pick));
        s.setSearch("Sprite");
        QTRY_VERIFY(!s.hitRows().isEmpty());
        s.addHit(0);
        // 4 pieces at 5000 make the 20000 that the payment page is given below; the supplier's
        // balance is lowered by the same sum.
        s.editQty(0, "4");
        s.editPrice(0, "5000");

        // One task spans the whole conversation: the "To'lov" question, the payment page and the
        // "Kirim saqlandi" question. Each `pop` lets it go on to the next step, and it can be
        // awaited only after the last answer.
        auto save = s.saveTask();
        QTRY_COMPARE(nav.routes().last().properties.value("title").toString(), "To'lov");
        nav.pop(true);
        QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::SupplierPayment));
        // A copy, because the route's properties are still needed after the route has been popped.
        const QVariantMap args = nav.routes().last().properties;
        QCOMPARE(args.value("amount").toDouble(), 20000.0);
        QCOMPARE(args.value("balance").toDouble(), supplier.balance - 20000.0);
        // The test fills the page's state by hand from the route's arguments. They are set before
        // `start`, after which the amount is there as text.
        SupplierPaymentScreenState pay(app);
        pay.setSupplier(args.value("supplier"));
        pay.setBalance(args.value("balance").toDouble());
        pay.setReceivingId(args.value("receivingId").toString());
        pay.setAmount(args.value("amount"));
        pay.start();
        QCOMPARE(pay.amountText(), "20000");
        await(pay.payTask());
        // The payment is finished before the page closes; true is the answer handed to the waiting
        // save.
        nav.pop(true);
        QTRY_COMPARE(nav.routes().last().properties.value("title").toString(), "Kirim saqlandi");
        nav.pop(false);
        await(std::move(save));

        const auto saved =
            await(ReceivingEndpoints::of(app).loadReceiving(args.value("receivingId").toString()));
        QVERIFY(saved);
        ReceivingScreenState stored(app);
        stored.setInitial(QVariant::fromValue(*saved));
        await(stored.init());
        QCOMPARE(stored.paymentRows().size(), 1);
        QCOMPARE(stored.paymentsHeading(), "To'langan");

        // A receiving paid in full still offers a payment button, but its text speaks of adding
        // one and names no remainder.
        const auto twice = await(ReceivingEndpoints::of(app).loadReceiving("rcv-7"));
        QVERIFY(twice);
        ReceivingScreenState seeded(app);
        seeded.setInitial(QVariant::fromValue(*twice));
        await(seeded.init());
        QCOMPARE(seeded.paymentRows().size(), 2);
        QCOMPARE(seeded.paymentRows().at(0).comment, "Kirim #7 uchun, avans");
        QVERIFY(seeded.settled());
        QCOMPARE(seeded.payButtonText(), "To'lov qo'shish");

        QTRY_VERIFY(networkIdle(app));
        QVERIFY(eventsDrained());
    }
};

} // namespace test_receiving_demo

using test_receiving_demo::ReceivingDemoTest;
QTEST_MAIN(ReceivingDemoTest)
#include "test_receiving_demo.moc"
