#include "demo_fixture.h"
#include "size_guard.h"

#include <QtTest>

// What the demo back office holds against: oversized bodies, idle sessions
// and the same sale sent twice.
class DemoLimitsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A body over the limit is refused before it is buffered; the server
    // keeps serving.
    void oversizedBodiesGet413_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("status");
        QTest::newRow("JSON over 1 MiB") << QByteArray("/api/products") << QByteArray("application/json")
                                         << SizeGuardServer::kJsonLimit + 1 << 413;
        QTest::newRow("upload under 20 MiB")
            << QByteArray("/api/upload") << QByteArray("multipart/form-data; boundary=x")
            << qint64(2 * 1024 * 1024) << 400;
        QTest::newRow("upload over 20 MiB")
            << QByteArray("/api/upload") << QByteArray("multipart/form-data; boundary=x")
            << SizeGuardServer::kUploadLimit + 1 << 413;
    }
    void oversizedBodiesGet413()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, type);
        QFETCH(qint64, size);
        QFETCH(int, status);
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        const ApiResponse r =
            await(d.api->send("POST", QString::fromLatin1(path), {}, QByteArray(size, ' '), type));
        QCOMPARE(r.status, status);
        QVERIFY(!r.json["error"].toString().isEmpty());
        QCOMPARE(await(d.api->get("/api/retail-points")).status, 200);
    }

    // A session ends after a day without use; each use keeps it alive.
    void idleSessionsExpire()
    {
        DemoFixture d;
        const QDateTime start = QDateTime::currentDateTimeUtc();
        QDateTime now = start;
        d.server->organisation().clock = [&now] { return now; };
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        now = start.addSecs(23 * 3600);
        QCOMPARE(await(d.api->get("/api/retail-points")).status, 200);
        now = start.addSecs(46 * 3600);
        QCOMPARE(await(d.api->get("/api/retail-points")).status, 200);
        now = start.addSecs(46 * 3600 + 24 * 3600 + 1);
        QCOMPARE(await(d.api->get("/api/retail-points")).status, 401);
        now = now.addSecs(1);
        QCOMPARE(await(d.api->get("/api/retail-points")).status, 401);
    }

    // A POST repeated with its Idempotency-Key answers the first result and
    // records nothing new; without the key each POST is a sale.
    void repeatedSaleIsRecordedOnce()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kCashier).status, 200);
        const QJsonObject sale{
            {"shiftId", "sh-rp-1-30"},
            {"paymentType", "CASH"},
            {"items",
             QJsonArray{QJsonObject{{"productId", "prd-000010"}, {"quantity", 2}, {"price", 5000}}}}};
        const QByteArray body = QJsonDocument(sale).toJson(QJsonDocument::Compact);
        const qsizetype before = d.server->organisation().sales.rows().size();
        RequestOptions keyed;
        keyed.headers = {{"Idempotency-Key", "local-1"}};
        const ApiResponse first = await(d.api->send("POST", "/api/retail-sales", {}, body, {}, keyed));
        QCOMPARE(first.status, 201);
        const QJsonObject created = first.json["data"].toObject();
        QCOMPARE(created["total"].toDouble(), 10000.0);
        QCOMPARE(created["retailPoint"].toObject()["id"].toString(), QStringLiteral("rp-1"));
        const ApiResponse again = await(d.api->send("POST", "/api/retail-sales", {}, body, {}, keyed));
        QCOMPARE(again.status, 201);
        QCOMPARE(again.json["data"]["id"], created["id"]);
        QCOMPARE(d.server->organisation().sales.rows().size(), before + 1);

        await(d.api->send("POST", "/api/retail-sales", {}, body, {}));
        QCOMPARE(d.server->organisation().sales.rows().size(), before + 2);
        // A refusal is kept for its key too.
        RequestOptions bad;
        bad.headers = {{"Idempotency-Key", "local-2"}};
        const QByteArray wrong =
            R"({"paymentType":"GOLD","items":[{"productId":"prd-000010","quantity":1}]})";
        QCOMPARE(await(d.api->send("POST", "/api/retail-sales", {}, wrong, {}, bad)).status, 422);
        QCOMPARE(await(d.api->send("POST", "/api/retail-sales", {}, body, {}, bad)).status, 422);
        QCOMPARE(d.server->organisation().sales.rows().size(), before + 2);
    }
};

QTEST_GUILESS_MAIN(DemoLimitsTest)
#include "test_demo_limits.moc"
