#include "demo_fixture.h"
#include "size_guard.h"

#include <QElapsedTimer>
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
        // However steadily its bytes come, a body has its deadline: a
        // header's time from someone not signed in, longer for a session.
        QTest::newRow("sign-in body trickling")
            << QByteArray("POST /api/auth/login HTTP/1.1\r\nHost: demo\r\nContent-Type: application/json\r\n"
                          "Content-Length: 60000\r\n\r\n{")
            << true;
        QTest::newRow("signed-in body trickling")
            << QByteArray("POST /api/products HTTP/1.1\r\nHost: demo\r\nAuthorization: Bearer TOKEN\r\n"
                          "Content-Type: application/json\r\nContent-Length: 60000\r\n\r\n{")
            << true;
    }
    void slowSendersAreCut()
    {
        QFETCH(QByteArray, start);
        QFETCH(bool, trickle);
        DemoFixture d;
        const QByteArray token = d.signIn(DemoFixture::kOwner).json["token"].toString().toLatin1();
        start.replace("TOKEN", token);
        d.server->setTimeouts(300, 300, 1000);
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
        QCOMPARE(await(d.api->get("/api/users/me")).status, 200);
    }

    // A body nobody may send is answered before it is read: the answer comes
    // while none of it has been sent.
    void bodiesRefusedBeforeTheyAreRead_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("signed route, no session")
            << QByteArray("POST /api/upload HTTP/1.1\r\nAuthorization: Bearer nobody\r\n"
                          "Content-Type: multipart/form-data; boundary=x\r\nContent-Length: 2097152")
            << QByteArray("HTTP/1.1 401");
        QTest::newRow("unknown route")
            << QByteArray("POST /api/nowhere HTTP/1.1\r\nContent-Type: application/octet-stream\r\n"
                          "Content-Length: 20000000")
            << QByteArray("HTTP/1.1 404");
        QTest::newRow("known path, other method")
            << QByteArray(
                   "PUT /api/auth/login HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 10")
            << QByteArray("HTTP/1.1 405");
        QTest::newRow("sign-in over 64 KiB")
            << QByteArray("POST /api/auth/login HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=x\r\n"
                          "Content-Length: 65537")
            << QByteArray("HTTP/1.1 413");
    }
    void bodiesRefusedBeforeTheyAreRead()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, answer);
        DemoFixture d;
        QTcpSocket socket;
        QByteArray got;
        connect(&socket, &QTcpSocket::readyRead, &socket, [&] { got += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, quint16(QUrl(d.server->baseUrl()).port()));
        QVERIFY(socket.waitForConnected());
        socket.write(head + "\r\nHost: demo\r\n\r\n");
        QTRY_VERIFY(got.contains("\r\n\r\n"));
        QVERIFY2(got.startsWith(answer), got.constData());
        QVERIFY(got.contains("\"error\""));
    }

    // Twenty senders not signed in, slow or large, hold no connection past
    // the limits and keep nobody waiting: a signed-in request is answered
    // within a second while they run.
    void unsignedSendersHoldNothing()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        d.server->setTimeouts(1000, 1000, 4000);
        const quint16 port = quint16(QUrl(d.server->baseUrl()).port());
        const QByteArray heads[] = {
            "POST /api/auth/login HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 60000",
            "POST /api/auth/login HTTP/1.1\r\nContent-Type: application/octet-stream\r\nContent-Length: "
            "20000000",
            "POST /api/nowhere HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=x\r\nContent-Length: "
            "20000000",
            "POST /api/upload HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=x\r\nContent-Length: "
            "20000000",
        };
        // What each gets: the trickled sign-in runs out of time, the large
        // ones are answered on their header.
        const QByteArray expected[] = {"HTTP/1.1 408", "HTTP/1.1 413", "HTTP/1.1 404", "HTTP/1.1 401"};
        std::vector<std::unique_ptr<QTcpSocket>> senders;
        std::vector<QByteArray> answers(20);
        QTimer drip;
        for (int i = 0; i < 20; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            QTcpSocket *s = socket.get();
            connect(s, &QTcpSocket::readyRead, s, [s, &answers, i] { answers[size_t(i)] += s->readAll(); });
            socket->connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(socket->waitForConnected());
            socket->write(heads[i % 4] + "\r\nHost: demo\r\n\r\n");
            // The large ones send a start of their body and then hold on.
            if (i % 4 != 0)
                socket->write(QByteArray(256 * 1024, 'x'));
            senders.push_back(std::move(socket));
        }
        // The sign-in bodies trickle on, a byte at a time.
        connect(&drip, &QTimer::timeout, &drip, [&] {
            for (int i = 0; i < 20; i += 4)
                if (senders[size_t(i)]->state() == QAbstractSocket::ConnectedState)
                    senders[size_t(i)]->write("a");
        });
        drip.start(20);
        QElapsedTimer answered;
        answered.start();
        QCOMPARE(await(d.api->get("/api/retail-points")).status, 200);
        QVERIFY2(answered.elapsed() < 1000, QByteArray::number(answered.elapsed()));
        for (const auto &socket : senders)
            QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::UnconnectedState, 10000);
        QVERIFY2(answered.elapsed() < 8000, QByteArray::number(answered.elapsed()));
        for (size_t i = 0; i < answers.size(); ++i)
            QVERIFY2(answers[i].startsWith(expected[i % 4]), answers[i].constData());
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
