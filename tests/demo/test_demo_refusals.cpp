#include "demo_fixture.h"
#include "replies.h"

#include <QDir>
#include <QtTest>

// Bad requests get the refusals a back office gives ({"error": text} with a
// 4xx status); none of them takes the server down or changes its data.
class DemoRefusalsTest : public QObject
{
    Q_OBJECT

    static void stillServes(DemoFixture &d)
    {
        const ApiResponse r = await(d.api->get("/api/retail-points"));
        QCOMPARE(r.status, 200);
        QCOMPARE(dataList(r).size(), 2);
    }

private Q_SLOTS:
    void signInRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("wrong password")
            << QByteArray(R"({"email":"owner@demo.dorvexa.uz","password":"nope"})") << 401;
        QTest::newRow("unknown e-mail")
            << QByteArray(R"({"email":"kim@example.uz","password":"demo1234"})") << 401;
        QTest::newRow("no e-mail") << QByteArray(R"({"password":"demo1234"})") << 400;
        QTest::newRow("e-mail a number") << QByteArray(R"({"email":5,"password":"demo1234"})") << 400;
        QTest::newRow("not JSON") << QByteArray("email=owner") << 400;
        QTest::newRow("empty body") << QByteArray() << 400;
        QTest::newRow("array") << QByteArray(R"(["owner@demo.dorvexa.uz"])") << 400;
    }
    void signInRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        DemoFixture d;
        const ApiResponse r = await(d.api->send("POST", "/api/auth/login", {}, body, "application/json"));
        QCOMPARE(r.status, status);
        QVERIFY(!r.json["error"].toString().isEmpty());
        QVERIFY(!r.json.toObject().contains("token"));
    }

    void tokenIsChecked_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("status");
        QTest::newRow("none") << QString() << 401;
        QTest::newRow("made up") << QStringLiteral("0123456789abcdef") << 401;
    }
    void tokenIsChecked()
    {
        QFETCH(QString, token);
        QFETCH(int, status);
        DemoFixture d;
        await(d.app->secureStore().saveToken(token));
        const ApiResponse r = await(d.api->get("/api/products", {{"type", "PRODUCT"}}));
        QCOMPARE(r.status, status);
        QVERIFY(!r.json.toObject().contains("data"));
    }

    void badRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        const auto row = [](const char *name, QByteArray method, QString path, QByteArray body, int status,
                            QString error = {}) {
            QTest::newRow(name) << method << path << body << status << error;
        };
        row("product without name", "POST", "/api/products", R"({"salePrice":1000})", 400,
            "Nomi kiritilmagan");
        row("product name blank", "POST", "/api/products", R"({"name":"  ","salePrice":1000})", 400,
            "Nomi kiritilmagan");
        row("product name a number", "POST", "/api/products", R"({"name":5,"salePrice":1000})", 400);
        row("price a text", "POST", "/api/products", R"({"name":"Non","salePrice":"ko-p"})", 400);
        row("price absurd", "POST", "/api/products", R"({"name":"Non","salePrice":1e300})", 400);
        row("price negative", "POST", "/api/products", R"({"name":"Non","salePrice":-1})", 400);
        row("unknown group", "POST", "/api/products", R"({"name":"Non","salePrice":1,"groupId":"grp-x"})",
            400);
        row("barcode taken", "POST", "/api/products",
            R"({"name":"Non","salePrice":1,"barcode":"4782000000001"})", 400);
        row("broken JSON", "POST", "/api/products", R"({"name":"Non",)", 400);
        row("update unknown product", "PUT", "/api/products/prd-x", R"({"name":"Non","salePrice":1})", 404);
        row("id with a slash", "GET", "/api/products/prd-000001%2F..%2F..", {}, 404);
        row("bulk ids not texts", "PATCH", "/api/products/bulk", R"({"ids":[1,2],"minStock":3})", 400);
        row("catalogue without point", "GET", "/api/retail-pos/products", {}, 400);
        row("catalogue of unknown point", "GET", "/api/retail-pos/products?pointId=rp-x", {}, 404);
        row("sales take a text", "GET", "/api/retail-sales?take=abc", {}, 400);
        row("sales from not a time", "GET", "/api/retail-sales?take=5&from=yesterday", {}, 400);
        row("unknown sale", "GET", "/api/retail-sales/sale-x", {}, 404);
        row("edit sale bad payment", "PUT", "/api/retail-sales/sale-1002",
            R"({"items":[{"productId":"prd-000001","quantity":1,"price":1}],"paymentType":"GOLD","paid":1})",
            400);
        row("return in closed shift", "POST", "/api/retail-returns",
            R"({"shiftId":"sh-rp-1-1","items":[{"productId":"prd-000001","quantity":1,"price":1}]})", 400);
        row("return more than sold", "POST", "/api/retail-returns",
            R"({"shiftId":"sh-rp-1-30","saleId":"sale-1002","items":[{"productId":"prd-000001","quantity":99,"price":1}]})",
            400);
        row("lines not a list", "POST", "/api/stock-ops",
            R"({"type":"RECEIPT","warehouseId":"wh-1","items":{}})", 400);
        row("line not an object", "POST", "/api/stock-ops",
            R"({"type":"RECEIPT","warehouseId":"wh-1","items":[7]})", 400);
        row("line of unknown product", "POST", "/api/stock-ops",
            R"({"type":"RECEIPT","warehouseId":"wh-1","items":[{"productId":"prd-x","quantity":1}]})", 400);
        row("write-off beyond stock", "POST", "/api/stock-ops",
            R"({"type":"WRITEOFF","warehouseId":"wh-1","items":[{"productId":"prd-000001","quantity":1e9}]})",
            400);
        row("close a closed shift", "PATCH", "/api/retail-shifts/sh-rp-1-1", R"({"closingCash":5})", 400);
        row("closing cash a text", "PATCH", "/api/retail-shifts/sh-rp-1-30", R"({"closingCash":"5"})", 400);
        row("negative payment", "POST", "/api/payments",
            R"({"type":"INCOMING","counterpartyId":"cp-c1","amount":-5})", 400);
        row("over-allocated payment", "POST", "/api/payments",
            R"({"type":"OUTGOING","counterpartyId":"cp-s1","amount":10,"allocations":[{"receivingId":"rcv-1","amount":20}]})",
            400);
        row("counterparty without name", "POST", "/api/counterparties", R"({"type":"CUSTOMER"})", 400);
        row("task without title", "POST", "/api/tasks", R"({"title":"","priority":"NORMAL","status":"NEW"})",
            400);
        row("task odd priority", "POST", "/api/tasks", R"({"title":"T","priority":"SOON","status":"NEW"})",
            400);
        row("task due not a time", "POST", "/api/tasks",
            R"({"title":"T","priority":"LOW","dueDate":"ertaga"})", 400);
        row("delete unknown task", "DELETE", "/api/tasks/tsk-x", {}, 404);
        row("expense from unknown account", "POST", "/api/cash-expense",
            R"({"accountId":"ca-x","amount":5,"comment":""})", 404);
        row("rate of zero", "PUT", "/api/currencies/cur-usd", R"({"rate":0})", 400);
        row("receiving number taken", "POST", "/api/receivings",
            R"({"counterpartyId":"cp-s1","warehouseId":"wh-main","date":"2025-01-01T00:00:00.000Z","number":1,"items":[{"productId":"prd-000001","quantity":1,"price":1}]})",
            400);
        row("indicators of a year", "GET", "/api/indicators?range=year", {}, 400);
        row("upload not a form", "POST", "/api/upload", "file=1", 400);
        row("unknown path", "GET", "/api/nothing-here", {}, 404);
        row("wrong method", "DELETE", "/api/retail-points", {}, 405);
    }
    void badRequestsAreRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        const QUrl url(path);
        const QueryItems query = queryOf(url);
        const qsizetype products = dataList(await(d.api->get("/api/products"))).size();
        const ApiResponse r =
            await(d.api->send(method, url.path(QUrl::FullyEncoded), query, body, "application/json"));
        QCOMPARE(r.status, status);
        QVERIFY(r.json["error"].isString());
        if (!error.isEmpty())
            QCOMPARE(r.json["error"].toString(), error);
        QCOMPARE(dataList(await(d.api->get("/api/products"))).size(), products);
        stillServes(d);
    }

    // Every reply of the malformed corpus, sent as a request body to writes of
    // each family.
    void malformedBodiesNeverTakeItDown()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        const QStringList writes{"POST /api/products",
                                 "PUT /api/products/prd-000001",
                                 "PATCH /api/products/bulk",
                                 "POST /api/retail-returns",
                                 "PUT /api/retail-sales/sale-1003",
                                 "POST /api/counterparties",
                                 "POST /api/payments",
                                 "POST /api/receivings",
                                 "POST /api/stock-ops",
                                 "POST /api/inventories",
                                 "POST /api/supplier-orders",
                                 "POST /api/cash-expense",
                                 "PATCH /api/organization",
                                 "POST /api/tasks",
                                 "PUT /api/tasks/tsk-1",
                                 "POST /api/chat/heartbeat",
                                 "POST /api/auth/login",
                                 "PATCH /api/retail-shifts/sh-rp-2-30",
                                 "POST /api/upload"};
        int sent = 0;
        for (const auto &[file, body] : malformedCorpus()) {
            for (const QString &w : writes) {
                const QStringList parts = w.split(u' ');
                const ApiResponse r =
                    await(d.api->send(parts[0].toLatin1(), parts[1], {}, body, "application/json"));
                QVERIFY2(r.status >= 400 && r.status < 500, qPrintable(w + " " + file));
                QVERIFY2(r.json["error"].isString(), qPrintable(w + " " + file));
                ++sent;
            }
        }
        QVERIFY(sent > 0);
        stillServes(d);
        QCOMPARE(await(d.api->get("/api/retail-shifts/sh-rp-2-30")).json["data"]["status"].toString(),
                 QStringLiteral("OPEN"));
    }
};

QTEST_MAIN(DemoRefusalsTest)
#include "test_demo_refusals.moc"
