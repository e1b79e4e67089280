/*
 * Checks how a goods document is read from the back office's JSON and written back as a request
 * body. Most tests parse one stored fixture through fromJson, then compare its fields, the body
 * text from toJson or the text from keyContent. Reading gives an optional, empty when the JSON is
 * refused, and the table tests pin down which input is refused. The body holds fewer fields than
 * the stored form, so a written document read back lacks its id.
 */
#include "backoffice/records/goods_document.h"
#include "backoffice/records/record_reader.h"
#include "replies.h"

#include <QJsonDocument>
#include <QtTest>

namespace test_goods_document {
namespace {

QJsonObject obj(const char *json)
{
    // Text that doesn't parse gives an empty object, which fromJson accepts. A typo in a row that
    // expects true would therefore pass unnoticed.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Mixes value kinds on purpose: number and rate are strings, while counterpartyId and the
// payment's number are numbers. It must stay readable, because body, roundTrip and keyContent
// dereference the result unchecked.
const char *storedJson = R"({"id":"r1","number":"12","date":"2024-03-05T07:30:00Z","warehouseId":"w1",
    "counterpartyId":7,"counterparty":{"name":"Baraka"},"currency":"USD","rate":"12650.5",
    "legalEntityId":"le1","acceptedById":"u1","comment":"izoh","total":3000,
    "items":[{"productId":"p1","product":{"name":"Non","unit":"kg","imageUrl":"/i.png"},
              "quantity":2,"price":"1500.25"}],
    "allocations":[{"id":"a1","amount":1000,"payment":{"id":"pay1","number":3,"type":"OUTGOING",
                    "amount":1200,"date":"2024-03-06","comment":"naqd"}},{"id":"a2"}]})";

} // namespace

// The receiving as the back office stores it and as the editor sends it.
class GoodsDocumentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsStored()
    {
        const std::optional<GoodsDocument> d = GoodsDocument::fromJson(obj(storedJson));
        QVERIFY(d);
        QCOMPARE(d->id, "r1");
        QCOMPARE(d->number, 12);
        QCOMPARE(d->counterpartyId, "7");
        QCOMPARE(d->counterpartyName, "Baraka");
        QCOMPARE(d->rate, 12650.5);
        QCOMPARE(d->items.size(), 1);
        QCOMPARE(d->items.at(0).price, 1500.25);
        QCOMPARE(d->items.at(0).unit, "kg");
        QCOMPARE(d->allocations.size(), 2);
        QCOMPARE(d->allocations.at(0).paymentNumber, "3");
        // The allocation's own amount counts, not the payment's 1200. The second allocation has no
        // payment, so it stays in the list but counts 0.
        QCOMPARE(d->allocations.at(0).counted(), 1000.0);
        QVERIFY(!d->allocations.at(1).hasPayment);
        QCOMPARE(d->allocations.at(1).counted(), 0.0);
    }

    // A value of the wrong kind anywhere refuses the whole document; absent
    // fields do not.
    void refuses_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("read");
        QTest::newRow("empty") << "{}" << true;
        // An explicit null is treated like an absent field, even for the items list.
        QTest::newRow("nulls") << R"({"id":null,"items":null,"number":null,"legalEntityId":""})" << true;
        QTest::newRow("number a word") << R"({"number":"A-1"})" << false;
        QTest::newRow("total a flag") << R"({"total":true})" << false;
        QTest::newRow("id an object") << R"({"id":{"id":"r"}})" << false;
        // A whole number passes as an id, as 7 becomes "7" in the fixture, but a fraction is
        // refused.
        QTest::newRow("id with a fraction") << R"({"id":1.5})" << false;
        QTest::newRow("items an object") << R"({"items":{}})" << false;
        // The first line is good, so this shows that one bad element refuses the document instead
        // of being skipped.
        QTest::newRow("a line no object") << R"({"items":[{"productId":"p"},"x"]})" << false;
        QTest::newRow("a line's price a word") << R"({"items":[{"productId":"p","price":"x"}]})" << false;
        QTest::newRow("a line's product id a list") << R"({"items":[{"productId":[1]}]})" << false;
        QTest::newRow("an allocation no object") << R"({"allocations":[3]})" << false;
        QTest::newRow("a payment's amount a word")
            << R"({"allocations":[{"id":"a","payment":{"amount":"x"}}]})" << false;
        QTest::newRow("a payment's id a flag") << R"({"allocations":[{"payment":{"id":false}}]})" << false;
    }
    void refuses()
    {
        QFETCH(QString, json);
        QTEST(GoodsDocument::fromJson(obj(json.toUtf8().constData())).has_value(), "read");
    }

    // A stored document sends its empty comment (it clears the kept one), a
    // new one leaves it out and goes unpaid.
    void body_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("body");
        QTest::newRow("new")
            << ""
            << ""
            << R"({"counterpartyId":"7","warehouseId":"w1","paid":0.0,"number":12,)"
               R"("date":"2024-03-05T07:30:00Z","currency":"USD","legalEntityId":"le1",)"
               R"("acceptedById":"u1","items":[{"productId":"p1","quantity":2.0,"price":1500.25}]})";
        QTest::newRow("stored")
            << "r1"
            << ""
            << R"({"counterpartyId":"7","warehouseId":"w1","number":12,)"
               R"("date":"2024-03-05T07:30:00Z","currency":"USD","legalEntityId":"le1",)"
               R"("acceptedById":"u1","comment":"","items":[{"productId":"p1","quantity":2.0,"price":1500.25}]})";
    }
    void body()
    {
        QFETCH(QString, id);
        QFETCH(QString, comment);
        GoodsDocument d = *GoodsDocument::fromJson(obj(storedJson));
        // The id picks the form of the body: empty adds "paid" and drops the empty comment, "r1"
        // does the reverse.
        d.id = id;
        d.comment = comment;
        // Compared as text, so key order and number form (2.0, not 2) matter too.
        QTEST(QString::fromUtf8(d.toJson().toJson()), "body");
    }

    // Written, read back and written again: the same bytes.
    void roundTrip()
    {
        const GoodsDocument d = *GoodsDocument::fromJson(obj(storedJson));
        const QByteArray first = d.toJson().toJson();
        std::optional<GoodsDocument> back = GoodsDocument::fromJson(QJsonDocument::fromJson(first).object());
        QVERIFY(back);
        // The body carries no id; without this the second writing would take the new document's
        // form and add "paid".
        back->id = d.id;
        QCOMPARE(back->toJson().toJson(), first);
    }

    // The key content follows the document: another line, another id or
    // another value gives another; the same document the same.
    void keyContent()
    {
        const GoodsDocument d = *GoodsDocument::fromJson(obj(storedJson));
        GoodsDocument same = d;
        QCOMPARE(same.keyContent(), d.keyContent());
        GoodsDocument priced = d;
        priced.items[0].price = 1;
        QVERIFY(priced.keyContent() != d.keyContent());
        GoodsDocument other = d;
        // The id counts in the key although toJson leaves it out of the body.
        other.id = "r2";
        QVERIFY(other.keyContent() != d.keyContent());
    }

    // Every malformed reply, whole and as "data": refused or read, never a crash.
    void malformedCorpus()
    {
        // The leading :: reaches the free function, which this slot's own name hides.
        for (const MalformedReply &r : ::malformedCorpus()) {
            const QJsonDocument doc = QJsonDocument::fromJson(r.body);
            // A missing or non-object "data" turns into an empty object.
            for (const QJsonValue &v : {QJsonValue(doc.object()), doc.object().value("data")}) {
                const std::optional<GoodsDocument> d = GoodsDocument::fromJson(v.toObject());
                // Nothing is compared here; writing whatever was accepted runs toJson on odd
                // values as well.
                if (d)
                    (void)d->toJson().toJson();
            }
        }
    }
};

} // namespace test_goods_document

using test_goods_document::GoodsDocumentTest;
QTEST_GUILESS_MAIN(GoodsDocumentTest)
#include "test_goods_document.moc"
