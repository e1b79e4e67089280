#include "backoffice/json_key_order.h"
#include "core/api_client.h"

#include <QtTest>

// The key order of the shift report's payment codes read from the raw text
// follows the object the client reads from the same text.
class JsonKeyOrderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheParsedObject_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("keys");
        const QByteArray report = R"({"data":{"summary":{"byPaymentType":{"QR":1,"CASH":2,"PAYME":3}}}})";
        QTest::newRow("as written") << report << QStringList{"QR", "CASH", "PAYME"};
        // The parser skips a byte-order mark before the text.
        QTest::newRow("byte-order mark before the text")
            << "\xEF\xBB\xBF" + report << QStringList{"QR", "CASH", "PAYME"};
        QTest::newRow("byte-order mark after a blank") << " \xEF\xBB\xBF" + report << QStringList{};
        // The client reads a body with any ASCII blank around it.
        QTest::newRow("vertical tab and form feed before the text")
            << "\v\f\r\n" + report << QStringList{"QR", "CASH", "PAYME"};
        QTest::newRow("byte-order mark, then blanks") << "\xEF\xBB\xBF\v " + report << QStringList{"QR", "CASH", "PAYME"};
        // The last of a name written twice holds.
        QTest::newRow("a name on the way written twice")
            << QByteArray(
                   R"({"data":{"summary":{"byPaymentType":{"A":1}}},"data":{"summary":{"byPaymentType":{"B":1}}}})")
            << QStringList{"B"};
        QTest::newRow("written twice, the last no object")
            << QByteArray(R"({"data":{"summary":{"byPaymentType":{"A":1}}},"data":{"summary":5}})")
            << QStringList{};
        QTest::newRow("written twice, once escaped")
            << QByteArray(
                   R"({"data":{"summary":{"byPaymentType":{"A":1}}},"d\u0061ta":{"summary":{"byPaymentType":{"C":1}}}})")
            << QStringList{"C"};
        // A name opening with a mark is another name.
        QTest::newRow("a name opening with a mark")
            << QByteArray("{\"data\":{\"summary\":{\"byPaymentType\":{\"A\":1}}},"
                          "\"\xEF\xBB\xBF"
                          "data\":{\"summary\":{\"byPaymentType\":{\"B\":1}}}}")
            << QStringList{"A"};
    }
    void followsTheParsedObject()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, keys);
        const QStringList path{"data", "summary", "byPaymentType"};
        QCOMPARE(jsonKeysInOrder(json, path), keys);
        QJsonValue parsed = decodeBody(json);
        for (const QString &name : path)
            parsed = parsed.toObject().value(name);
        QStringList sorted = keys;
        sorted.sort();
        QCOMPARE(parsed.toObject().keys(), sorted);
    }
};

QTEST_GUILESS_MAIN(JsonKeyOrderTest)
#include "test_json_key_order.moc"
