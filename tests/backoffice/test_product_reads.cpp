/*
 * Table-driven Qt tests of the product reads: the request a call sends, the value its reply
 * becomes, and whether two readers of the product list agree. ops() holds the calls under text
 * keys, and the data slots name those keys, so a key renamed in one place must be renamed in the
 * other. requests(), results() and malformedRepliesNeverCrash() hand that one table to shared
 * checkers, which compare plain JSON. listReadAsTheDocument goes round the endpoints and feeds raw
 * bodies straight to the fast reader and the document reader.
 */
#include "backoffice/product_endpoints.h"
#include "endpoint_cases.h"
#include "record_json.h"

namespace test_product_reads {
namespace {
// Puts both parts of the list result into one value, so a row checks the products and the stock
// value together. The two keys are written even when there is nothing to show, as in
// {"products":[],"stockValue":0}.
QJsonValue productsList(const ProductsList &l)
{
    return QJsonObject{{"products", recordjson::of(l.products.toList())}, {"stockValue", l.stockValue}};
}

// A product with no stock keeps its key with a 0, so a row can tell "known, none left" from "not
// in the answer".
QJsonValue stockMap(const QMap<QString, double> &m)
{
    QJsonObject o;
    // Uses iterators because a range-for over a QMap gives the values without their keys.
    for (auto it = m.begin(); it != m.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// The table is built on the first call and shared afterwards. A key may carry a variant after the
// method name, such as "searchProducts blank", which calls the same method with other arguments.
// The lambdas capture nothing, so a suspended coroutine leans on the context reference alone, and
// that context must outlive the task.
const QHash<QString, Op> &ops()
{
    using R = AppContext;
    using T = QCoro::Task<QJsonValue>;
    static const QHash<QString, Op> all{
        {"loadProductsList",
         {"GET", "/api/products",
          [](R &r) -> T { co_return productsList(co_await ProductEndpoints::of(r).loadProductsList()); }}},
        {"loadGroups",
         {"GET", "/api/groups",
          [](R &r) -> T { co_return recordjson::of(co_await ProductEndpoints::of(r).loadGroups()); }}},
        {"searchProducts",
         {"GET", "/api/products",
          [](R &r) -> T {
              co_return recordjson::of(co_await ProductEndpoints::of(r).searchProducts(" cola "));
          }}},
        {"searchProducts blank",
         {"GET", "/api/products",
          [](R &r) -> T {
              co_return recordjson::of(co_await ProductEndpoints::of(r).searchProducts("  "));
          }}},
        {"loadProduct",
         {"GET", "/api/products/p/1",
          [](R &r) -> T { co_return recordjson::of(co_await ProductEndpoints::of(r).loadProduct("p/1")); }}},
        {"loadProductStock",
         {"GET", "/api/products/p1",
          [](R &r) -> T {
              co_return recordjson::of(co_await ProductEndpoints::of(r).loadProductStock("p1"));
          }}},
        {"warehouseStock",
         {"GET", "/api/retail-pos/stock",
          [](R &r) -> T {
              // A local of the coroutine lives in its frame, so the list is still there while the
              // call is suspended.
              const QStringList ids{"a", "b"};
              co_return stockMap(co_await ProductEndpoints::of(r).warehouseStock("w1", ids));
          }}},
        {"warehouseStock no ids",
         {"GET", "/api/retail-pos/stock",
          [](R &r) -> T {
              co_return stockMap(co_await ProductEndpoints::of(r).warehouseStock("w1", QStringList()));
          }}},
        {"productCost",
         {"GET", "/api/products/p1/cost",
          [](R &r) -> T { co_return co_await ProductEndpoints::of(r).productCost("p1", QString("USD")); }}},
        {"productCost no currency",
         {"GET", "/api/products/p1/cost",
          [](R &r) -> T { co_return co_await ProductEndpoints::of(r).productCost("p1"); }}},
        {"productMovements",
         {"GET", "/api/products/p1/movements",
          [](R &r) -> T {
              co_return recordjson::of(co_await ProductEndpoints::of(r).productMovements("p1"));
          }}},
    };
    return all;
}
} // namespace

// Qt Test finds the private slots through the meta-object. It runs a slot ending in _data first,
// then the slot of the same name once for each row that was added.
class ProductReadsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data()
    {
        // The columns must exist before the first newRow, and the values streamed into a row must
        // follow their order and types.
        addCallRequestColumns();

        QTest::newRow("list") << "loadProductsList"
                              << "/api/products"
                              << "type=PRODUCT"
                              << "";
        QTest::newRow("groups") << "loadGroups"
                                << "/api/groups"
                                << ""
                                << "";
        // The operation passes " cola " with a space on both sides; the query must carry the bare
        // word.
        QTest::newRow("search trims") << "searchProducts"
                                      << "/api/products"
                                      << "q=cola&type=PRODUCT"
                                      << "";
        // An empty path stands for no request at all. The search text is two spaces, and trimming
        // leaves nothing to ask for.
        QTest::newRow("blank search asks nothing") << "searchProducts blank"
                                                   << ""
                                                   << ""
                                                   << "";
        // The id is "p/1". Sent as it stands, its slash would split the path into segments "p" and
        // "1", so it has to go out as %2F.
        QTest::newRow("product id is one segment") << "loadProduct"
                                                   << "/api/products/p%2F1"
                                                   << ""
                                                   << "";
        QTest::newRow("stock") << "loadProductStock"
                               << "/api/products/p1"
                               << ""
                               << "";
        // The ids travel in one parameter joined by a comma, in the order given, not as a repeated
        // parameter.
        QTest::newRow("warehouse stock") << "warehouseStock"
                                         << "/api/retail-pos/stock"
                                         << "warehouseId=w1&productIds=a,b"
                                         << "";
        QTest::newRow("warehouse stock without ids") << "warehouseStock no ids"
                                                     << ""
                                                     << ""
                                                     << "";
        QTest::newRow("cost in a currency") << "productCost"
                                            << "/api/products/p1/cost"
                                            << "currency=USD"
                                            << "";
        QTest::newRow("cost") << "productCost no currency"
                              << "/api/products/p1/cost"
                              << ""
                              << "";
        QTest::newRow("movements") << "productMovements"
                                   << "/api/products/p1/movements"
                                   << ""
                                   << "";
    }
    void requests() { checkRequestRow(ops()); }

    void results_data()
    {
        addCallResultColumns();

        addReadRows("loadProductsList", R"(200 {"data":[{"id":"p1"}],"stats":{"stockValue":1500.5}})",
                    R"({"products":[{"id":"p1"}],"stockValue":1500.5})", R"({"products":[],"stockValue":0})");
        QTest::newRow("list without stats") << "loadProductsList"
                                            << R"(200 {"data":[{"id":"p1"}]})"
                                            << R"({"products":[{"id":"p1"}],"stockValue":0})";
        // The stock value comes from "stats" and is not worked out from the products, so it stays
        // 7 with no product listed.
        QTest::newRow("empty list keeps the stock value") << "loadProductsList"
                                                          << R"(200 {"data":[],"stats":{"stockValue":7}})"
                                                          << R"({"products":[],"stockValue":7})";
        // One element that is no object refuses the whole reply: the good product p1 goes, and so
        // does the stock value 7.
        QTest::newRow("list with a non-object") << "loadProductsList"
                                                << R"(200 {"data":[{"id":"p1"},5],"stats":{"stockValue":7}})"
                                                << R"({"products":[],"stockValue":0})";
        // Numbers become text where a text is wanted: id 7 gives "7" and groupId 3.5 gives "3.5".
        // It does not work the other way: the texts "100" and "12" are no numbers here, so
        // salePrice and productNumber are left out.
        QTest::newRow("list fields of other kinds")
            << "loadProductsList"
            << R"(200 {"data":[{"id":7,"name":true,"salePrice":"100","productNumber":"12","groupId":3.5}]})"
            << R"({"products":[{"id":"7","groupId":"3.5"}],"stockValue":0})";
        // Null is not an empty list. With [] the stock value above survives, while here it falls
        // back to 0.
        QTest::newRow("list data null") << "loadProductsList"
                                        << R"(200 {"data":null,"stats":{"stockValue":7}})"
                                        << R"({"products":[],"stockValue":0})";

        addReadRows("loadGroups", R"(200 {"data":[{"id":"g1"}]})", R"([{"id":"g1"}])", "[]");
        QTest::newRow("groups read any status") << "loadGroups"
                                                << R"(404 {"data":[{"id":"g1"}]})"
                                                << R"([{"id":"g1"}])";
        // The id is required, and one group lacking it empties the list, g1 included.
        QTest::newRow("groups: one without an id")
            << "loadGroups"
            << R"(200 {"data":[{"id":"g1","name":"Non"},{"name":"Suv"}]})"
            << "[]";

        // The search keeps the first fifty hits in the order received: of the ids "0" to "79",
        // those from "0" to "49" remain.
        QJsonArray eighty;
        for (int i = 0; i < 80; ++i)
            eighty.append(QJsonObject{{"id", QString::number(i)}});
        QJsonArray fifty;
        for (int i = 0; i < 50; ++i)
            fifty.append(eighty.at(i));
        // A failed search is none, told apart from an answer with nothing.
        addReadRows("searchProducts", "200 " + jsonText(QJsonObject{{"data", eighty}}), jsonText(fifty),
                    "null");
        QTest::newRow("search: nothing found") << "searchProducts"
                                               << R"(200 {"data":[]})"
                                               << "[]";
        QTest::newRow("search: one not an object") << "searchProducts"
                                                   << R"(200 {"data":[{"id":"p1"},"p2"]})"
                                                   << "null";
        QTest::newRow("search: fields of other kinds read as none")
            << "searchProducts"
            << R"(200 {"data":[{"id":"p1","name":7,"productNumber":true,"salePriceBase":"1","salePrice":900,"available":"3"}]})"
            << R"([{"id":"p1","salePrice":900}])";
        QTest::newRow("search: a number or text as the code")
            << "searchProducts"
            << R"(200 {"data":[{"id":"p1","productNumber":15},{"id":"p2","productNumber":"A1"}]})"
            << R"([{"id":"p1","productNumber":"15"},{"id":"p2","productNumber":"A1"}])";

        addReadRows("loadProduct", R"(200 {"data":{"id":"p/1","name":"Cola"}})",
                    R"({"id":"p/1","name":"Cola"})", "null");
        // The status counts for a product, unlike for the groups above, where a 404 that carries
        // data is still read.
        QTest::newRow("product from a refusal with data") << "loadProduct"
                                                          << R"(404 {"data":{"id":"p/1"}})"
                                                          << "null";
        QTest::newRow("product body without data") << "loadProduct"
                                                   << R"(200 {"id":"p/1"})"
                                                   << "null";
        QTest::newRow("product without an id") << "loadProduct"
                                               << R"(200 {"data":{"name":"Cola"}})"
                                               << "null";
        // A missing name is written as an empty text, whereas a price or group of the wrong kind
        // leaves no key at all.
        QTest::newRow("product with fields of other kinds")
            << "loadProduct"
            << R"(200 {"data":{"id":5,"salePrice":"12","groupId":true}})"
            << R"({"id":"5","name":""})";

        // "available" is quantity less reserved and may fall below zero: 3 - 5 gives -2. In the
        // second line the missing reserved counts as 0, so 2 - 0 gives 2, and a null warehouse is
        // shown as a dash.
        addReadRows("loadProductStock",
                    R"(200 {"data":{"stocks":[{"warehouse":{"name":"Asosiy"},"quantity":3,"reserved":5},
                       {"warehouse":null,"quantity":2}]}})",
                    R"([{"warehouse":"Asosiy","quantity":3,"reserved":5,"available":-2},
                       {"warehouse":"—","quantity":2,"reserved":0,"available":2}])",
                    "[]");
        QTest::newRow("stock without stocks") << "loadProductStock"
                                              << R"(200 {"data":{"id":"p1"}})"
                                              << "[]";
        QTest::newRow("stock line not an object") << "loadProductStock"
                                                  << R"(200 {"data":{"stocks":[{"quantity":1},"x"]}})"
                                                  << "[]";

        // A null quantity reads as 0 and keeps its product in the map, while a failed read gives
        // an empty map.
        addReadRows("warehouseStock", R"(200 {"data":{"a":2.5,"b":null}})", R"({"a":2.5,"b":0})", "{}");
        QTest::newRow("warehouse stock as a list") << "warehouseStock"
                                                   << R"(200 {"data":[1]})"
                                                   << "{}";

        // The cost is taken from the top of the body, not from "data". The two figures differ,
        // 12.5 and 99, so a read from the wrong place would show.
        addReadRows("productCost", R"(200 {"cost":12.5,"data":{"cost":99}})", "12.5", "0");
        QTest::newRow("cost absent") << "productCost"
                                     << R"(200 {"data":{"cost":99}})"
                                     << "0";
        QTest::newRow("cost as a numeric text") << "productCost"
                                                << R"(200 {"cost":"12"})"
                                                << "0";
        QTest::newRow("warehouse stock as numeric texts") << "warehouseStock"
                                                          << R"(200 {"data":{"a":"2.5","b":3}})"
                                                          << R"({"a":0,"b":3})";
        // Listed without the mark, an id opening with one cannot be looked up by name.
        QTest::newRow("warehouse stock, an id opening with a byte-order mark")
            << "warehouseStock"
            << "200 {\"data\":{\"\xEF\xBB\xBF"
               "a\":2.5,\"b\":3}}"
            << R"({"a":2.5,"b":3})";

        addReadRows(
            "productMovements", R"(200 {"data":[{"qty":1,"kind":"in","date":"2026-12-01T05:00:00Z"}]})",
            R"([{"kind":"in","doc":"","docType":"","warehouse":"","qty":1,"price":0,"date":"2026-12-01T05:00:00Z"}])",
            "null");
        QTest::newRow("movements: none") << "productMovements"
                                         << R"(200 {"data":[]})"
                                         << "[]";
        QTest::newRow("movements: one not an object") << "productMovements"
                                                      << R"(200 {"data":[{"qty":1},null]})"
                                                      << "null";
        // Nothing is converted here: the text "3" gives 0 and the number 7 gives an empty doc. An
        // absent date leaves its key out instead of giving an empty text.
        QTest::newRow("movements: a quantity as text is 0")
            << "productMovements"
            << R"(200 {"data":[{"qty":"3","doc":7}]})"
            << R"([{"kind":"","doc":"","docType":"","warehouse":"","qty":0,"price":0}])";
    }
    void results() { checkResultRow(ops()); }

    void malformedRepliesNeverCrash() { runCorpus(ops(), {200, 201, 403}); }

    // The list is read without a document; every body reads as the document
    // reads it, whichever way the fast reader takes, and every product reads
    // back from the compact list as the document's record of it.
    void listReadAsTheDocument_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The length is found by looking for the terminating zero, so a body passed through this
        // helper cannot hold a zero byte.
        const auto row = [](const char *name, const char *body) { QTest::newRow(name) << QByteArray(body); };
        row("plain", R"({"data":[{"id":"p1","name":"Non","unit":"dona","salePrice":3000,"productNumber":12,
            "saleCurrencyCode":"UZS","groupId":"g1","imageUrl":"/m/1.jpg"},{"id":"p2","unit":"dona"}],
            "stats":{"stockValue":1500.5}})");
        // A QJsonObject holds one value per key, so the fast reader must settle repeats the same
        // way, also where the later value is of another kind, as with salePrice 5 and then "x".
        row("stats first, repeated keys",
            R"({"stats":{"stockValue":1,"stockValue":2},"data":[{"id":"a","id":"b",
            "salePrice":5,"salePrice":"x","name":"n","name":null}]})");
        row("repeated data", R"({"data":[{"id":"a"}],"data":[{"id":"b"},{"id":"c"}]})");
        row("data then null", R"({"data":[{"id":"a"}],"data":null})");
        row("non-object then a list", R"({"data":[{"id":"a"},3],"data":[{"id":"b"}]})");
        // A number read as text must get the same spelling from both readers. The cases are a
        // negative zero, an exponent, a fraction and a value beyond the signed 64-bit range.
        row("numbers where texts are", R"({"data":[{"id":-0,"name":1e2,"barcode":4780000000017,
            "article":0.1,"unit":12345678901234567890}]})");
        row("escapes and letters",
            R"({"d\u0061ta":[{"id":"a\u0022b","name":"O\u2018zbek \u00e7ay \ud83c\udf75",
            "unit":"\u0434\u043e\u043d\u0430","supplierName":"Ko\u0027k choy — 1/2"}]})");
        // Half a surrogate pair in the middle of a text, alone, and at the end of one. It has no
        // valid UTF-8 form, so both readers must put the same thing in its place.
        row("lone surrogate",
            R"({"data":[{"id":"a","name":"x\ud800y","unit":"\udc00","article":"\ud83c"}]})");
        // The name mixes letters of one, two, three and four UTF-8 bytes. The id is a byte-order
        // mark by itself, which must not be dropped by one reader and kept by the other.
        row("every length of letter",
            "{\"data\":[{\"id\":\"\xef\xbb\xbf\",\"name\":\"a\xc3\xa9\xe2\x80\x98\xf0\x9f\x8d\xb5z\","
            "\"barcode\":\"\xee\x80\x80\xef\xbf\xbd\"}]}");
        row("kinds that read as nothing", R"({"data":[{"id":true,"name":{"a":[1,{"b":2}]},"salePrice":[1],
            "productNumber":null,"available":"5","minStock":-0.0,"buyPrice":1.5e-3}],"stats":[1]})");
        row("stock value of another kind", R"({"data":[],"stats":{"stockValue":"7"}})");
        row("whitespace everywhere", " \n{ \"data\" :\t[ { \"id\" : \"a\" , \"salePrice\" : 1.25 } ] } \r\n");
        // The closing brace is missing, so the document is null. Product "a" is complete by then,
        // and the fast reader must still not hand it out.
        row("broken", R"({"data":[{"id":"a"}])");
        row("trailing text", R"({"data":[{"id":"a"}]} x)");
        row("top-level list", R"([{"id":"a"}])");
        row("a text", R"("data")");
        row("empty", "");
        row("raw tab in a text", "{\"data\":[{\"id\":\"a\tb\"}]}");
        // Lists of a few megabytes are read a part at a time: every part
        // boundary keeps its products, and an element of another kind late
        // in the list still refuses it.
        QByteArray many = R"({"stats":{"stockValue":99},"data":[)";
        // For i = 1 this adds id "p1", unit "dona", group "g1" and price 1.5. Two units, forty
        // groups and one currency recur through the list, and the name holds escaped quotes and a
        // backslash.
        for (int i = 0; i < 12000; ++i)
            many += QStringLiteral("%1{\"id\":\"p%2\",\"name\":\"Mahsulot \\\"%2\\\" \\\\\",\"unit\":\"%3\","
                                   "\"groupId\":\"g%4\",\"saleCurrencyCode\":\"UZS\",\"salePrice\":%2.5,"
                                   "\"productNumber\":%2}")
                        .arg(i ? ",\n " : "")
                        .arg(i)
                        .arg(i % 3 ? "dona" : "kg")
                        .arg(i % 40)
                        .toUtf8();
        QTest::newRow("twelve thousand with shared texts") << many + "]}";
        // The list in "many" is left open, so both rows can finish it their own way. Here a 7
        // follows 12000 good products, and none of them may be returned.
        QTest::newRow("another kind late in a long list") << many + ",7]}";
    }
    void listReadAsTheDocument()
    {
        QFETCH(QByteArray, body);
        // value() needs a result to be there, so a body that the fast reader declines fails the
        // row instead of passing unnoticed.
        const ProductsList fast = readProductsListFast(body).value(); // none left to the document
        const ProductsList document = readProductsListDocument(body);
        QCOMPARE(productsList(fast), productsList(document));
        QCOMPARE(fast.products, document.products);
        // A third reading, made with neither list reader. A body that is broken or no object gives
        // an empty array here, so the compact list must be empty too and the loop below does
        // nothing.
        const QJsonValue data = QJsonDocument::fromJson(body).object().value("data");
        const QList<ListedProduct> records = readRecords<ListedProduct>(data.toArray());
        QCOMPARE(fast.products.toList(), records);
        // Found by id, a sample of a long list.
        const qsizetype step = std::max<qsizetype>(1, records.size() / 40);
        // A list of 12000 gives a step of 300 and so 40 lookups. Under 40 records the division
        // gives 0, and the lower bound of 1 keeps the loop moving.
        for (qsizetype i = 0; i < records.size(); i += step) {
            const QString &id = records.at(i).id;
            const auto first = std::find_if(records.begin(), records.end(),
                                            [&id](const ListedProduct &p) { return p.id == id; });
            // With a repeated id the expected position is that of its first record, so indexOf
            // must not return a later one.
            QCOMPARE(fast.products.indexOf(id), first - records.begin());
        }
    }
};

} // namespace test_product_reads

using test_product_reads::ProductReadsTest;
QTEST_MAIN(ProductReadsTest)
#include "test_product_reads.moc"
