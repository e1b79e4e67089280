/*
 * Repeats writes with the same and with different Idempotency-Key values and compares both the
 * answers and the stored rows. Requests go through send(), which sets the key, while the tests
 * read the organisation's tables directly to see what was really recorded. Each test has its own
 * fixture, so keys and records do not carry over, and signs in as the owner before its first
 * write. The order of the sends matters, since the first use of a key fixes the answer its repeats
 * are held to.
 */
#include "demo_fixture.h"

#include <QtTest>

// The demo back office applies a write once per Idempotency-Key, whatever
// the method: a repeat gets the first answer and changes nothing; the same
// key with another body is refused.
class DemoIdempotencyTest : public QObject
{
    Q_OBJECT

    static ApiResponse send(DemoFixture &d, const QByteArray &verb, const QString &path,
                            const QJsonObject &body, const QByteArray &key)
    {
        RequestOptions o;
        o.headers = {{"Idempotency-Key", key}};
        // An empty object is sent as no body at all rather than as "{}", which is how the DELETE
        // calls pass {}.
        const QByteArray bytes =
            body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        return await(d.api->send(verb, path, {}, bytes, {}, o));
    }

    static QJsonObject saleBody()
    {
        return {{"shiftId", "sh-rp-1-30"},
                {"paymentType", "CASH"},
                {"items",
                 QJsonArray{QJsonObject{{"productId", "prd-000010"}, {"quantity", 2}, {"price", 5000}}}}};
    }

private Q_SLOTS:
    // A create repeated with its key: one record, the same answer twice.
    void repeatedCreatesMakeOneRecord_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("return") << "/api/retail-returns"
                                << QJsonObject{{"shiftId", "sh-rp-1-30"},
                                               {"items", QJsonArray{QJsonObject{{"productId", "prd-000010"},
                                                                                {"quantity", 1},
                                                                                {"price", 5000}}}}};
        QTest::newRow("counterparty")
            << "/api/counterparties" << QJsonObject{{"name", "Ali Valiyev"}, {"type", "CUSTOMER"}};
    }
    void repeatedCreatesMakeOneRecord()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        Organisation &org = d.server->organisation();
        // The table is picked by the end of the path, so a data row for another kind of record
        // needs its own case here. It is a reference, so rows() shows what each later request has
        // changed.
        Table &table = path.endsWith("returns") ? org.returns : org.counterparties;
        const qsizetype before = table.rows().size();
        const ApiResponse first = send(d, "POST", path, body, "act-1");
        QCOMPARE(first.status, 201);
        const ApiResponse again = send(d, "POST", path, body, "act-1");
        QCOMPARE(again.status, first.status);
        // Comparing the raw bytes covers the new record's id as well, so a second record with
        // equal fields would not pass.
        QCOMPARE(again.raw, first.raw);
        QCOMPARE(table.rows().size(), before + 1);
        // Another action is another record.
        QCOMPARE(send(d, "POST", path, body, "act-2").status, 201);
        QCOMPARE(table.rows().size(), before + 2);
        // The same key with another body is refused and changes nothing.
        body.insert("comment", "boshqa");
        // act-1 was first used without the comment, so the bodies now differ. The refusal must
        // come from the key check, as the added field could otherwise have made a third record.
        const ApiResponse other = send(d, "POST", path, body, "act-1");
        QCOMPARE(other.status, 422);
        QCOMPARE(other.json["error"].toString(),
                 QStringLiteral("Idempotency-Key boshqa so'rov bilan ishlatilgan"));
        QCOMPARE(table.rows().size(), before + 2);
    }

    // A void sent twice voids once and answers the same 2xx twice.
    void repeatedVoidAnswersTheSame()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        const ApiResponse sale = send(d, "POST", "/api/retail-sales", saleBody(), "sale-1");
        QCOMPARE(sale.status, 201);
        const QString id = sale.json["data"]["id"].toString();
        const QString path = "/api/retail-sales/" + id;
        const ApiResponse first = send(d, "DELETE", path, {}, "void-1");
        QVERIFY2(first.status / 100 == 2, first.raw.constData());
        const ApiResponse again = send(d, "DELETE", path, {}, "void-1");
        QCOMPARE(again.status, first.status);
        QCOMPARE(again.raw, first.raw);
        // Voiding keeps the row and marks it, so the sale can still be found by id in the table.
        QVERIFY(d.server->organisation().sales.get(id).value("voided").toBool());
        // Without the key the server says what it knows: the sale is gone.
        QCOMPARE(send(d, "DELETE", path, {}, "void-2").status, 404);
    }

    // A shift close sent twice answers the same 200 twice.
    void repeatedShiftCloseAnswersTheSame()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        const QString path = "/api/retail-shifts/sh-rp-1-30";
        const QJsonObject body{{"closingCash", 0}};
        const ApiResponse first = send(d, "PATCH", path, body, "close-1");
        QCOMPARE(first.status, 200);
        const ApiResponse again = send(d, "PATCH", path, body, "close-1");
        QCOMPARE(again.status, 200);
        QCOMPARE(again.raw, first.raw);
        // A new key is really carried out and meets a shift that is already closed, hence 400. The
        // old key with closingCash 5 instead of 0 is stopped as a mismatch, hence 422.
        QCOMPARE(send(d, "PATCH", path, body, "close-2").status, 400);
        QCOMPARE(send(d, "PATCH", path, QJsonObject{{"closingCash", 5}}, "close-1").status, 422);
    }

    // The first answer is kept for a day.
    void keysAreKeptForADay()
    {
        DemoFixture d;
        const QDateTime start = QDateTime::currentDateTimeUtc();
        QDateTime now = start;
        // The clock captures now by reference, so assigning to now moves the server's time without
        // waiting.
        d.server->organisation().clock = [&now] { return now; };
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        Table &table = d.server->organisation().counterparties;
        const qsizetype before = table.rows().size();
        const QJsonObject body{{"name", "Ali"}, {"type", "CUSTOMER"}};
        QCOMPARE(send(d, "POST", "/api/counterparties", body, "k").status, 201);
        now = start.addSecs(23 * 3600);
        QCOMPARE(send(d, "POST", "/api/counterparties", body, "k").status, 201);
        QCOMPARE(table.rows().size(), before + 1);
        // The day runs from the first use: had the repeat at 23 hours renewed it, the key would
        // still be held here and no second record would appear. That repeat does keep the session
        // alive, so the sign-in still holds more than 24 hours after the start.
        now = start.addSecs(24 * 3600 + 1);
        QCOMPARE(send(d, "POST", "/api/counterparties", body, "k").status, 201);
        QCOMPARE(table.rows().size(), before + 2);
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(DemoIdempotencyTest)
#include "test_demo_idempotency.moc"
