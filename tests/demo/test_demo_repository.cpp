#include "demo_fixture.h"
#include "features/pos/pos_repository.h"

#include <QtTest>

// The app's repository against the demo back office: one write per endpoint
// family, then the repository's own read of what the write changed.
class DemoRepositoryTest : public QObject
{
    Q_OBJECT

    static QList<DocItemInput> oneLine() { return {DocItemInput{QStringLiteral("prd-000002"), 3, 1000}}; }

private Q_SLOTS:
    void stockDocuments()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        auto &repo = d.app->get<PosRepository>();
        const WriteResult made =
            await(repo.createReceipt(QStringLiteral("Sinov kirimi"), oneLine(), "wh-main"));
        QVERIFY2(!made.hasError(), qPrintable(made.errorText()));
        QVERIFY(made.values.value("number").toLongLong() > 0);
        QVERIFY(hasRow(await(repo.loadStockOps("RECEIPT")), "comment", QStringLiteral("Sinov kirimi")));

        // A cashier gets the administrator-only text.
        d.signIn(DemoFixture::kCashier);
        const WriteResult refused =
            await(repo.createReceiving("cp-s1", "wh-main", "2025-03-05T07:00:00.000Z", oneLine(),
                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
        QCOMPARE(refused.errorText(), QStringLiteral("Kirim faqat administrator uchun"));
    }

    void supplierOrders()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        auto &repo = d.app->get<PosRepository>();
        const qint64 nextReceiving = await(repo.nextReceivingNumber());
        const WriteResult order = await(repo.createSupplierOrder("cp-s6", oneLine(), "wh-main"));
        QVERIFY2(!order.hasError(), qPrintable(order.errorText()));
        const QString id = order.text("id");
        const WriteResult received = await(repo.receiveSupplierOrder(id));
        QVERIFY2(!received.hasError(), qPrintable(received.errorText()));
        QCOMPARE(received.values.value("number").toLongLong(), nextReceiving);
        QCOMPARE(await(repo.loadSupplierOrder(id)).value_or(QJsonObject()).value("status").toString(),
                 QStringLiteral("SHIPPED"));
        QVERIFY(await(repo.receiveSupplierOrder(id)).hasError());
    }

    void cashAndExpenses()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        auto &repo = d.app->get<PosRepository>();
        const double before = await(repo.loadCashAccounts()).total;
        QVERIFY(before > 0);
        const WriteResult spent = await(repo.createExpense("ca-1", "Transport", "Sinov xarajati", 25000));
        QVERIFY2(!spent.hasError(), qPrintable(spent.errorText()));
        QCOMPARE(await(repo.loadCashAccounts()).total, before - 25000);
        const WriteResult none = await(repo.cashInOut("ca-1", "", true, 0));
        QVERIFY(none.hasError());
        QCOMPARE(await(repo.loadCashAccounts()).total, before - 25000);
    }

    void staff()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        auto &repo = d.app->get<PosRepository>();
        const WriteResult made =
            await(repo.createUser("yangi@baraka-market.uz", "Yangi xodim", "parol123",
                                  QStringLiteral("Sotuvchi"), "CASHIER", 2, std::nullopt));
        QVERIFY2(!made.hasError(), qPrintable(made.errorText()));
        QVERIFY(hasRow(await(repo.loadUsers()), "email", QStringLiteral("yangi@baraka-market.uz")));
        QCOMPARE(d.signIn("yangi@baraka-market.uz", "parol123").status, 200);
        const WriteResult renamed = await(repo.updateMyProfile("Yangi Xodim", "+998900000000", "Sotuvchi"));
        QVERIFY(!renamed.hasError());
        QCOMPARE(await(repo.loadMyProfile()).value_or(QJsonObject()).value("name").toString(),
                 QStringLiteral("Yangi Xodim"));
    }

    void tasks()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kCashier);
        auto &repo = d.app->get<PosRepository>();
        const WriteResult made =
            await(repo.createTask(QStringLiteral("cp-c1"), QStringLiteral("2025-03-06T18:00:00"), "HIGH",
                                  QStringLiteral("Mijozga qo'ng'iroq qilish")));
        QVERIFY2(!made.hasError(), qPrintable(made.errorText()));
        QString id;
        for (const TaskItem &task : await(repo.loadTasks()))
            if (task.title == QStringLiteral("Mijozga qo'ng'iroq qilish"))
                id = task.id;
        QVERIFY(!id.isEmpty());
        QVERIFY(await(repo.deleteTask(id)));
        for (const TaskItem &task : await(repo.loadTasks()))
            QVERIFY(task.id != id);
        QVERIFY(!await(repo.deleteTask(id)));
    }
};

QTEST_MAIN(DemoRepositoryTest)
#include "test_demo_repository.moc"
