/*
 * Runs a stock count from sign-in to the changed stock, then tries the same as a cashier. The
 * order matters: sign in, sync the points, select one, sync its catalogue, and then take a product
 * from the local copy. The history is read before and after the save, so the new document is
 * judged against the number that came before it.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/stock_doc_endpoints.h"
#include "core/snackbar.h"
#include "features/inventory/inventory_screen_state.h"
#include "session/auth_controller.h"
#include "snack_history.h"

#include <QtTest>

// A count saved against the demo back office: numbered, listed first in
// the history and setting the warehouse's stock; refused for a cashier.
class InventoryDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savesAndSetsStock()
    {
        DemoFixture d;
        AppContext &app = *d.app;
        QVERIFY(await(app.get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok);
        const QList<RetailPoint> points = await(CatalogSync::of(app).syncPoints());
        QVERIFY(!points.isEmpty());
        await(app.get<PosSessionController>().selectPoint(points.first()));
        QVERIFY(await(CatalogSync::of(app).syncCatalog(points.first().id)) > 0);
        const Product counted = await(CatalogSync::of(app).localProducts(points.first().id)).first();
        const records::ListRead<StockDocument> before = await(StockDocEndpoints::of(app).loadInventories());
        QVERIFY(before && !before->isEmpty());
        // The history lists the newest first, so its first number is the last one given out; if
        // that is 41, the saved count must be 42.
        const qint64 last = before->first().number.toLongLong();

        InventoryScreenState s(app);
        await(s.init());
        QCOMPARE(s.warehouseId(), points.first().warehouseId);
        QVERIFY(s.warehouseIndex() >= 0);
        s.addLine(counted);
        // Typed with a decimal comma; it must reach the stock as 7.5.
        s.setCount(0, "7,5");
        await(s.saveTask());
        const QString number = QString::number(last + 1);
        QCOMPARE(lastSnack(app.get<Snackbar>()), "Inventarizatsiya #" + number + " saqlandi");
        const records::ListRead<StockDocument> after = await(StockDocEndpoints::of(app).loadInventories());
        QVERIFY(after && !after->isEmpty());
        const StockDocument &saved = after->first();
        QCOMPARE(saved.number.toLongLong(), last + 1);
        // itemCount counts lines, not pieces: one product counted as 7.5 gives 1.
        QCOMPARE(saved.itemCount, 1);
        const QMap<QString, double> stock =
            await(ProductEndpoints::of(app).warehouseStock(s.warehouseId(), {counted.id}));
        // The count replaces the stock and is not added to it, so the result is 7.5 whatever was
        // there before.
        QCOMPARE(stock.value(counted.id), 7.5);

        app.get<Snackbar>().dismiss();
        QVERIFY(await(app.get<AuthController>().login(DemoFixture::kCashier, "demo1234")).ok);
        // A new screen state is built after the cashier signs in. Its line can be added as before;
        // the refusal comes at the save, as a message.
        InventoryScreenState cashier(app);
        await(cashier.init());
        cashier.addLine(counted);
        await(cashier.saveTask());
        QCOMPARE(lastSnack(app.get<Snackbar>()), "Ruxsat yo'q");
    }
};

QTEST_MAIN(InventoryDemoTest)
#include "test_inventory_demo.moc"
