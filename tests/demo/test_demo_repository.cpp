#include "backoffice/cash_endpoints.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/counterparty_endpoints.h"
#include "backoffice/doc_endpoints.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "backoffice/report_endpoints.h"
#include "backoffice/sales_endpoints.h"
#include "backoffice/staff_endpoints.h"
#include "backoffice/stock_doc_endpoints.h"
#include "backoffice/supplier_order_endpoints.h"
#include "backoffice/task_endpoints.h"
#include "demo_fixture.h"

#include <QtTest>
#include <algorithm>

// The app's repository against the demo back office: one write per endpoint
// family, then the repository's own read of what the write changed.
class DemoRepositoryTest : public QObject
{
    Q_OBJECT

    static QList<DocItemInput> oneLine() { return {DocItemInput{QStringLiteral("prd-000002"), 3, 1000}}; }

private Q_SLOTS:
    // What the shell does after sign-in: the retail points, then a point's
    // catalogue, into the local database.
    void retailPointsAndCatalogueSync()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        const QList<RetailPoint> points = await(CatalogSync::of(*d.app).syncPoints());
        QCOMPARE(points.size(), 2);
        QVERIFY(!points.first().openShiftId.value_or(QString()).isEmpty());
        const int written = await(CatalogSync::of(*d.app).syncCatalog(points.first().id));
        QVERIFY2(written >= 250, qPrintable(QString::number(written)));
        const QList<Product> local = await(CatalogSync::of(*d.app).localProducts(points.first().id));
        QCOMPARE(local.size(), written);
        const auto found = await(CatalogSync::of(*d.app).findProductByBarcode(
            points.first().id, local.first().barcode.value_or(QString())));
        QVERIFY(found.has_value());
    }

    void products()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        NewProduct product;
        product.name = QStringLiteral("Sinov mahsuloti");
        product.salePrice = 12000;
        const WriteResult made = await(ProductEndpoints::of(*d.app).createProduct(product));
        QVERIFY2(!made.hasError(), qPrintable(made.errorText()));
        const QString id = made.text("id");
        const auto listed = [&] {
            const ListedProducts products = await(ProductEndpoints::of(*d.app).loadProductsList()).products;
            return std::any_of(products.begin(), products.end(),
                               [&](const ListedProduct &p) { return p.id == id; });
        };
        QVERIFY(listed());
        QVERIFY(!await(ProductEndpoints::of(*d.app).deleteProduct(id)).hasError());
        QVERIFY(!listed());

        d.signIn(DemoFixture::kCashier);
        QCOMPARE(await(ProductEndpoints::of(*d.app).createProduct(product)).errorText(),
                 QStringLiteral("Mahsulot qo'shish faqat administrator uchun"));
    }

    // What the period screens read: the cashier's own sales ("me"), up to 2000
    // at once, with their lines' products and return counts; the cash
    // operations' shifts with their points; the profit report by profit,
    // one product of the seed sold at a loss.
    void periodScreenReads()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kCashier);
        SalesEndpoints &sales = SalesEndpoints::of(*d.app);
        SalesQuery mine;
        mine.sellerId = QStringLiteral("me");
        const std::optional<QList<Sale>> own = await(sales.loadSales(2000, mine));
        QVERIFY(own && !own->isEmpty());
        for (const Sale &s : *own)
            QCOMPARE(s.sellerName.value_or(QString()), QStringLiteral("Malika Rahimova"));
        const std::optional<QList<Sale>> all = await(sales.loadSales(2000));
        QVERIFY(all && all->size() > own->size());
        bool numbered = false;
        bool returned = false;
        for (const Sale &s : *all) {
            returned = returned || s.returnCount > 0;
            for (const SaleLine &l : s.items)
                numbered = numbered || (l.productNumber && l.article);
        }
        QVERIFY(numbered);
        QVERIFY(returned);
        QVERIFY(!await(sales.loadSales(2001)));

        const QDateTime now = QDateTime::currentDateTime();
        const std::optional<QList<CashOp>> ops =
            await(CashEndpoints::of(*d.app).loadCashOps(now.addDays(-40), now.addDays(1)));
        QVERIFY(ops && !ops->isEmpty());
        QVERIFY(std::any_of(ops->begin(), ops->end(),
                            [](const CashOp &op) { return op.shiftNumber && op.pointName; }));

        const std::optional<ProfitReport> profit =
            await(ReportEndpoints::of(*d.app).loadProfit(now.addDays(-40), now));
        QVERIFY(profit && profit->revenue && profit->profit);
        QVERIFY(*profit->revenue > *profit->profit);
        const QList<ProfitRow> &rows = profit->rows;
        QVERIFY(rows.size() > 15);
        for (qsizetype i = 1; i < rows.size(); ++i)
            QVERIFY(rows[i - 1].profit >= rows[i].profit);
        QCOMPARE(rows.last().name, QStringLiteral("Plombir 80 g"));
        QVERIFY(rows.last().profit < 0 && rows.last().margin < 0);
    }

    void salesReturnsAndShiftClosing()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kCashier);
        const QString shift = QStringLiteral("sh-rp-1-30");
        const auto report = [&] {
            return await(SalesEndpoints::of(*d.app).shiftReport(shift)).value_or(ShiftReport());
        };
        const double returnsBefore = report().returnsCount;
        const WriteResult ret = await(SalesEndpoints::of(*d.app).createReturn(
            {DocItemInput{"prd-000005", 1, 5000}}, std::nullopt, shift));
        QVERIFY2(!ret.hasError(), qPrintable(ret.errorText()));
        QVERIFY(ret.values.value("number").toLongLong() > 0);
        QCOMPARE(report().returnsCount, returnsBefore + 1);

        QVERIFY(!await(SalesEndpoints::of(*d.app).closeShift(shift, report().expectedCash)).hasError());
        QCOMPARE(report().status, QStringLiteral("CLOSED"));
        QCOMPARE(await(SalesEndpoints::of(*d.app).closeShift(shift, 0)).errorText(),
                 QStringLiteral("Smena allaqachon yopilgan"));
    }

    void counterpartiesAndPayments()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        const WriteResult made = await(CounterpartyEndpoints::of(*d.app).createCounterparty(
            QStringLiteral("Yangi mijoz"), QStringLiteral("+998 90 000 11 22"), "CUSTOMER"));
        QVERIFY2(!made.hasError(), qPrintable(made.errorText()));
        const QString id = made.values.value("customer").value<Customer>().id;
        QVERIFY(!id.isEmpty());
        const auto balanceOf = [&](const QString &who) {
            for (const Customer &c : await(CounterpartyEndpoints::of(*d.app).loadCounterparties(QString()))
                                         .value_or(QList<Customer>()))
                if (c.id == who)
                    return c.balance;
            return -1.0;
        };
        const double owed = balanceOf("cp-c1");
        QVERIFY(!await(CounterpartyEndpoints::of(*d.app).repayDebt("cp-c1", 50000)).hasError());
        QCOMPARE(balanceOf("cp-c1"), owed - 50000);
        QCOMPARE(await(CounterpartyEndpoints::of(*d.app).sendDebtReminder("cp-c1")).text("channel"),
                 QStringLiteral("sms"));
        QVERIFY(await(CounterpartyEndpoints::of(*d.app).sendDebtReminder(id)).hasError());
    }

    void indicatorsAndDocuments()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        const Indicators today =
            await(ReportEndpoints::of(*d.app).loadIndicators("today")).value_or(Indicators());
        QCOMPARE(today.labels.size(), 24);
        QVERIFY(!await(DocEndpoints::of(*d.app).loadDocs("retail-returns"))
                     .value_or(QList<ListedDoc>())
                     .isEmpty());
    }

    void stockDocuments()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        const WriteResult made = await(StockDocEndpoints::of(*d.app).createStockOp(
            {false, "wh-main", QStringLiteral("Sinov kirimi"), oneLine()}));
        QVERIFY2(!made.hasError(), qPrintable(made.errorText()));
        QVERIFY(made.values.value("number").toLongLong() > 0);
        const QList<StockDocument> receipts =
            await(StockDocEndpoints::of(*d.app).loadStockOps("RECEIPT")).value_or(QList<StockDocument>());
        QVERIFY(std::any_of(receipts.begin(), receipts.end(), [](const StockDocument &doc) {
            return doc.comment == QStringLiteral("Sinov kirimi");
        }));

        // A cashier gets the administrator-only text.
        d.signIn(DemoFixture::kCashier);
        const WriteResult refused = await(ReceivingEndpoints::of(*d.app).createReceiving([&] {
            GoodsDocument d;
            d.counterpartyId = "cp-s1";
            d.warehouseId = "wh-main";
            d.date = "2025-03-05T07:00:00.000Z";
            d.items = GoodsDocumentLine::of(oneLine());
            return d;
        }()));
        QCOMPARE(refused.errorText(), QStringLiteral("Kirim faqat administrator uchun"));
    }

    void supplierOrders()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        const qint64 nextReceiving = await(ReceivingEndpoints::of(*d.app).nextReceivingNumber());
        const WriteResult order =
            await(SupplierOrderEndpoints::of(*d.app).createSupplierOrder({"cp-s6", "wh-main", oneLine()}));
        QVERIFY2(!order.hasError(), qPrintable(order.errorText()));
        const QString id = order.text("id");
        const WriteResult received = await(SupplierOrderEndpoints::of(*d.app).receiveSupplierOrder({id}));
        QVERIFY2(!received.hasError(), qPrintable(received.errorText()));
        QCOMPARE(received.values.value("number").toLongLong(), nextReceiving);
        const std::optional<SupplierOrderDetail> detail =
            await(SupplierOrderEndpoints::of(*d.app).supplierOrderDetail(id));
        QVERIFY(detail);
        QCOMPARE(detail->order.status.value_or(QString()), QStringLiteral("SHIPPED"));
        QVERIFY(await(SupplierOrderEndpoints::of(*d.app).receiveSupplierOrder({id})).hasError());
    }

    void cashAndExpenses()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        const double before = await(CashEndpoints::of(*d.app).loadCashAccountList())->total;
        QVERIFY(before > 0);
        const WriteResult spent =
            await(CashEndpoints::of(*d.app).createExpense("ca-1", "Transport", "Sinov xarajati", 25000));
        QVERIFY2(!spent.hasError(), qPrintable(spent.errorText()));
        QCOMPARE(await(CashEndpoints::of(*d.app).loadCashAccountList())->total, before - 25000);
        const WriteResult none = await(CashEndpoints::of(*d.app).cashInOut("ca-1", "", true, 0));
        QVERIFY(none.hasError());
        QCOMPARE(await(CashEndpoints::of(*d.app).loadCashAccountList())->total, before - 25000);
    }

    void staff()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        const WriteResult made = await(
            StaffEndpoints::of(*d.app).createUser("yangi@baraka-market.uz", "Yangi xodim", "parol123",
                                                  QStringLiteral("Sotuvchi"), "CASHIER", 2, std::nullopt));
        QVERIFY2(!made.hasError(), qPrintable(made.errorText()));
        const QList<StaffUser> users = await(StaffEndpoints::of(*d.app).loadUserList());
        QVERIFY(std::any_of(users.begin(), users.end(),
                            [](const StaffUser &u) { return u.name == QStringLiteral("Yangi xodim"); }));
        QCOMPARE(d.signIn("yangi@baraka-market.uz", "parol123").status, 200);
        const WriteResult renamed =
            await(StaffEndpoints::of(*d.app).updateMyProfile("Yangi Xodim", "+998900000000", "Sotuvchi"));
        QVERIFY(!renamed.hasError());
        QCOMPARE(await(StaffEndpoints::of(*d.app).loadMyProfile()).value_or(UserProfile()).name,
                 QStringLiteral("Yangi Xodim"));
    }

    void tasks()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kCashier);
        const WriteResult made = await(TaskEndpoints::of(*d.app).createTask(
            QStringLiteral("cp-c1"), QStringLiteral("2025-03-06T18:00:00"), "HIGH",
            QStringLiteral("Mijozga qo'ng'iroq qilish")));
        QVERIFY2(!made.hasError(), qPrintable(made.errorText()));
        QString id;
        for (const TaskItem &task : await(TaskEndpoints::of(*d.app).loadTasks()))
            if (task.title == QStringLiteral("Mijozga qo'ng'iroq qilish"))
                id = task.id;
        QVERIFY(!id.isEmpty());
        QVERIFY(await(TaskEndpoints::of(*d.app).deleteTask(id)));
        for (const TaskItem &task : await(TaskEndpoints::of(*d.app).loadTasks()))
            QVERIFY(task.id != id);
        QVERIFY(!await(TaskEndpoints::of(*d.app).deleteTask(id)));
    }
};

QTEST_MAIN(DemoRepositoryTest)
#include "test_demo_repository.moc"
