#include "demo_fixture.h"
#include "size_guard.h"

#include <QTcpSocket>
#include <QTimer>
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

    // Slow senders cannot hold connections: a header not in within its time
    // (however steadily its bytes trickle) and a body that stops coming are
    // answered 408 and the connection is closed.
    void slowSendersAreCut_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("trickle"); // a byte every 20 ms after the start
        QTest::newRow("header trickling")
            << QByteArray("POST /api/auth/login HTTP/1.1\r\nHost: demo\r\nX-Slow: ") << true;
        QTest::newRow("header stopped") << QByteArray("GET /api/retail-points HTTP/1.1\r\nHost: de") << false;
        QTest::newRow("body stopped") << QByteArray("POST /api/auth/login HTTP/1.1\r\nHost: demo\r\n"
                                                    "Content-Type: application/json\r\n"
                                                    "Content-Length: 100\r\n\r\n{\"email\"")
                                      << false;
    }
    void slowSendersAreCut()
    {
        QFETCH(QByteArray, start);
        QFETCH(bool, trickle);
        DemoFixture d;
        d.server->setTimeouts(300, 300);
        QTcpSocket socket;
        QByteArray answer;
        connect(&socket, &QTcpSocket::readyRead, &socket, [&] { answer += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, quint16(QUrl(d.server->baseUrl()).port()));
        QVERIFY(socket.waitForConnected());
        socket.write(start);
        QTimer drip;
        connect(&drip, &QTimer::timeout, &socket, [&] {
            if (socket.state() == QAbstractSocket::ConnectedState)
                socket.write("a");
        });
        if (trickle)
            drip.start(20);
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 20000);
        answer += socket.readAll();
        if (!answer.isEmpty())
            QVERIFY2(answer.startsWith("HTTP/1.1 408"), answer.constData());
        // The server still answers others.
        QCOMPARE(await(d.api->get("/api/users/me")).status, 401);
    }

    // A signed route refuses a body from someone not signed in before the
    // body is read: the answer comes while none of it has been sent.
    void unsignedUploadRefusedBeforeItsBody()
    {
        DemoFixture d;
        QTcpSocket socket;
        QByteArray answer;
        connect(&socket, &QTcpSocket::readyRead, &socket, [&] { answer += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, quint16(QUrl(d.server->baseUrl()).port()));
        QVERIFY(socket.waitForConnected());
        socket.write("POST /api/upload HTTP/1.1\r\nHost: demo\r\nAuthorization: Bearer nobody\r\n"
                     "Content-Type: multipart/form-data; boundary=x\r\nContent-Length: 2097152\r\n\r\n");
        QTRY_VERIFY(answer.contains("\r\n\r\n"));
        QVERIFY2(answer.startsWith("HTTP/1.1 401"), answer.constData());
        QVERIFY(answer.contains("Avtorizatsiya kerak"));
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
