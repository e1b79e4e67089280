/*
 * Checks what the product calls send and how they turn replies into results. The ops() table names
 * each call with its method, route and a coroutine that runs it with fixed arguments, and the data
 * rows refer to calls by those names. The request rows pair a name with the expected path and
 * body, and the result rows pair it with a canned reply and the expected summary. A final run
 * feeds malformed replies to the whole table. The upload cases depend on the files that
 * initTestCase() creates beforehand.
 */
#include "backoffice/product_endpoints.h"
#include "endpoint_cases.h"

namespace test_product_endpoints {
namespace {
// Input for the "create, every field" row. A value changed here has to change in that row's JSON
// too, sometimes twice: salePrice 12000 is also expected as retailPrice, and saleCurrencyCode
// "UZS" also as retailCurrencyCode.
NewProduct fullProduct()
{
    NewProduct p;
    p.name = "Cola";
    p.salePrice = 12000;
    p.article = "A-1";
    p.barcode = "4780000000017";
    p.buyCurrencyCode = "USD";
    p.buyPrice = 0.8;
    p.countryCode = "UZ";
    p.description = "Sovuq ichimlik";
    p.extraBarcodes = QStringList{"111", "222"};
    p.groupId = "g1";
    p.initialQuantity = 10;
    p.minStock = 2;
    p.productNumber = 42;
    p.saleCurrencyCode = "UZS";
    p.supplierId = "s1";
    p.unit = "kg";
    p.weight = 1.5;
    return p;
}

// Input for the "update, every field" row. It has no initial quantity or extra barcodes, and the
// expected body carries neither, nor the autoBarcode flag that a create sends.
ProductUpdate fullUpdate()
{
    ProductUpdate u;
    u.name = "Cola";
    u.article = "A-1";
    u.barcode = "4780000000017";
    u.buyCurrencyCode = "USD";
    u.buyPrice = 0.8;
    u.countryCode = "UZ";
    u.description = "Sovuq ichimlik";
    u.groupId = "g1";
    u.minStock = 2;
    u.productNumber = 42;
    u.saleCurrencyCode = "UZS";
    u.salePrice = 12000;
    u.supplierId = "s1";
    u.unit = "kg";
    u.weight = 1.5;
    return u;
}

// The keys are the link to the data rows, so renaming one means renaming it there as well. Several
// keys share a route and differ in their arguments. Arguments are built inside the coroutine
// bodies, so they live until the awaited call has finished, and the lambdas capture nothing that
// could go out of scope. The context is passed by reference and must outlive the task.
const QHash<QString, Op> &ops()
{
    using R = AppContext;
    using T = QCoro::Task<QJsonValue>;
    static const QHash<QString, Op> all{
        {"createProduct",
         {"POST", "/api/products",
          [](R &r) -> T {
              // Sets just a name and a price, so the matching row shows which defaults reach the
              // server.
              NewProduct p;
              p.name = "Non";
              p.salePrice = 3000;
              co_return summary(co_await ProductEndpoints::of(r).createProduct(p));
          }}},
        {"createProduct blank barcode",
         {"POST", "/api/products",
          [](R &r) -> T {
              NewProduct p;
              p.name = "Non";
              p.salePrice = 3000;
              // Two spaces, to tell a blank barcode from one that is not set at all.
              p.barcode = "  ";
              co_return summary(co_await ProductEndpoints::of(r).createProduct(p));
          }}},
        {"createProduct full",
         {"POST", "/api/products",
          [](R &r) -> T {
              co_return summary(co_await ProductEndpoints::of(r).createProduct(fullProduct()));
          }}},
        {"updateProductFull",
         {"PUT", "/api/products/p1",
          [](R &r) -> T {
              // Leaves nearly everything unset to show what a full update writes for missing
              // values.
              ProductUpdate u;
              u.name = "Non";
              u.unit = "dona";
              co_return summary(co_await ProductEndpoints::of(r).updateProductFull("p1", u));
          }}},
        {"updateProductFull full",
         {"PUT", "/api/products/p1",
          [](R &r) -> T {
              co_return summary(co_await ProductEndpoints::of(r).updateProductFull("p1", fullUpdate()));
          }}},
        {"duplicateProduct",
         {"POST", "/api/products/p1/duplicate",
          [](R &r) -> T { co_return summary(co_await ProductEndpoints::of(r).duplicateProduct("p1")); }}},
        {"deleteProduct",
         {"DELETE", "/api/products/p1",
          [](R &r) -> T { co_return summary(co_await ProductEndpoints::of(r).deleteProduct("p1")); }}},
        {"bulkUpdateProducts",
         {"PATCH", "/api/products/bulk",
          [](R &r) -> T {
              const QStringList ids{"a", "b"};
              BulkProductEdit edit;
              // Sets one field, so the row can show that unset ones stay out of the body.
              edit.archived = true;
              co_return summary(co_await ProductEndpoints::of(r).bulkUpdateProducts(ids, edit));
          }}},
        {"bulkUpdateProducts clear group",
         {"PATCH", "/api/products/bulk",
          [](R &r) -> T {
              BulkProductEdit edit;
              edit.clearGroup = true;
              // Contradicts clearGroup on purpose, to fix which of the two wins.
              edit.groupId = "g1";
              const QStringList ids{"a"};
              co_return summary(co_await ProductEndpoints::of(r).bulkUpdateProducts(ids, edit));
          }}},
        {"bulkUpdateProducts fields",
         {"PATCH", "/api/products/bulk",
          [](R &r) -> T {
              BulkProductEdit edit;
              edit.groupId = "g2";
              edit.minStock = 4;
              edit.salePrice = 9900;
              const QStringList ids{"a"};
              co_return summary(co_await ProductEndpoints::of(r).bulkUpdateProducts(ids, edit));
          }}},
        {"uploadProductImage",
         {"POST", "/api/upload",
          [](R &r) -> T {
              // The upload yields a plain bool, so it is returned as it is, without the summary()
              // that the write results go through.
              co_return co_await ProductEndpoints::of(r).uploadProductImage("p1", file("photo.png"));
          }}},
        {"uploadProductImage unknown type",
         {"POST", "/api/upload",
          [](R &r) -> T {
              // The made-up extension has no known media type, which forces the fallback type.
              co_return co_await ProductEndpoints::of(r).uploadProductImage("p1", file("scan.qqzz"));
          }}},
        {"uploadProductImage missing file",
         {"POST", "/api/upload",
          [](R &r) -> T {
              // initTestCase() never creates this file, so opening it has to fail.
              co_return co_await ProductEndpoints::of(r).uploadProductImage("p1", file("gone.png"));
          }}},
        {"aiVision",
         {"POST", "/api/ai/vision",
          [](R &r) -> T {
              co_return summary(co_await ProductEndpoints::of(r).aiVision("single", file("photo.png")));
          }}},
        {"aiVision missing file",
         {"POST", "/api/ai/vision",
          [](R &r) -> T {
              co_return summary(co_await ProductEndpoints::of(r).aiVision("list", file("gone.jpg")));
          }}},
        {"enqueueLabelPrint",
         {"POST", "/api/print-jobs",
          [](R &r) -> T {
              // One label with a barcode and one without, so the expected payload covers both the
              // text and the null.
              const QList<LabelJobItem> items{{"Cola", QString("478"), 12000, 2},
                                              {"Non", std::nullopt, 3000, 1}};
              // Designated initializers have to follow the order in which the struct declares its
              // fields, so reordering them here does not compile.
              const LabelJobLayout layout{.barcodeScale = 1.2,
                                          .heightMm = 30,
                                          .nameScale = 1,
                                          .offsetXmm = 0.5,
                                          .offsetYmm = -1,
                                          .priceScale = 1.5,
                                          .widthMm = 40,
                                          .showPrice = true,
                                          .storeName = "Dokon 1"};
              co_return summary(co_await ProductEndpoints::of(r).enqueueLabelPrint(items, layout));
          }}},
    };
    return all;
}
} // namespace

class ProductEndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other tests and skips them if it fails. It creates two
    // files and leaves out the "gone" ones that the missing-file cases name.
    void initTestCase()
    {
        QVERIFY(files().isValid());
        for (const QString name : {"photo.png", "scan.qqzz"}) {
            QFile f(file(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // These ten bytes are the "size":10 expected for the file part in the upload and
            // vision rows.
            f.write("0123456789");
        }
    }

    void requests_data()
    {
        addCallRequestColumns();

        // From name "Non" and price 3000 the body gains the unit "dona", a retailPrice equal to
        // the sale price, and zeros for buyPrice, initialQuantity and minStock. With no barcode,
        // autoBarcode is true and the barcode key is left out.
        QTest::newRow("create, no barcode")
            << "createProduct"
            << "/api/products"
            << ""
            << R"({"name":"Non","unit":"dona","salePrice":3000,"retailPrice":3000,"buyPrice":0,
                  "autoBarcode":true,"initialQuantity":0,"minStock":0})";
        // Blank counts as no barcode when autoBarcode is decided, yet the two spaces are still
        // sent as they were given.
        QTest::newRow("create, blank barcode")
            << "createProduct blank barcode"
            << "/api/products"
            << ""
            << R"({"name":"Non","unit":"dona","salePrice":3000,"retailPrice":3000,"buyPrice":0,"barcode":"  ",
                  "autoBarcode":true,"initialQuantity":0,"minStock":0})";
        // A real barcode turns autoBarcode off, and the retail price and currency again follow the
        // sale ones.
        QTest::newRow("create, every field")
            << "createProduct full"
            << "/api/products"
            << ""
            << R"({"name":"Cola","unit":"kg","salePrice":12000,"retailPrice":12000,"buyPrice":0.8,
                  "barcode":"4780000000017","autoBarcode":false,"initialQuantity":10,"article":"A-1",
                  "groupId":"g1","supplierId":"s1","countryCode":"UZ","minStock":2,"weight":1.5,
                  "description":"Sovuq ichimlik","productNumber":42,"extraBarcodes":["111","222"],"saleCurrencyCode":"UZS",
                  "buyCurrencyCode":"USD","retailCurrencyCode":"UZS"})";
        // Unset values fall into three groups: texts such as article and the ids go as null,
        // prices and minStock as 0, and barcode, productNumber and the currency codes are left
        // out. An update that does not fill salePrice therefore sends a price of 0, not
        // "unchanged", so a caller has to supply the current values.
        QTest::newRow("update, nulls for none")
            << "updateProductFull"
            << "/api/products/p1"
            << ""
            << R"({"name":"Non","article":null,"unit":"dona","salePrice":0,"retailPrice":0,"buyPrice":0,
                  "groupId":null,"supplierId":null,"countryCode":null,"description":null,"minStock":0,
                  "weight":null})";
        QTest::newRow("update, every field")
            << "updateProductFull full"
            << "/api/products/p1"
            << ""
            << R"({"name":"Cola","article":"A-1","productNumber":42,"barcode":"4780000000017","unit":"kg",
                  "salePrice":12000,"retailPrice":12000,"buyPrice":0.8,"saleCurrencyCode":"UZS",
                  "retailCurrencyCode":"UZS","buyCurrencyCode":"USD","groupId":"g1","supplierId":"s1",
                  "countryCode":"UZ","description":"Sovuq ichimlik","minStock":2,"weight":1.5})";
        QTest::newRow("duplicate has no body") << "duplicateProduct"
                                               << "/api/products/p1/duplicate"
                                               << ""
                                               << "";
        QTest::newRow("delete") << "deleteProduct"
                                << "/api/products/p1"
                                << ""
                                << "";
        // Unlike the full update, a bulk edit sends just what was set: here the ids and the
        // archived flag.
        QTest::newRow("bulk archive") << "bulkUpdateProducts"
                                      << "/api/products/bulk"
                                      << ""
                                      << R"({"ids":["a","b"],"archived":true})";
        // groupId goes out as an explicit null although the edit also held "g1". Leaving the key
        // out would not say that the group is to be cleared.
        QTest::newRow("bulk clear group wins") << "bulkUpdateProducts clear group"
                                               << "/api/products/bulk"
                                               << ""
                                               << R"({"ids":["a"],"groupId":null})";
        QTest::newRow("bulk fields") << "bulkUpdateProducts fields"
                                     << "/api/products/bulk"
                                     << ""
                                     << R"({"ids":["a"],"groupId":"g2","salePrice":9900,"minStock":4})";
        // A multipart body is compared as a JSON list of its parts in order, with the file
        // described by name, type and size instead of its content.
        QTest::newRow("image upload")
            << "uploadProductImage"
            << "/api/upload"
            << ""
            << R"([{"name":"kind","body":"product-image"},{"name":"productId","body":"p1"},
                  {"name":"file","filename":"photo.png","type":"image/png","size":10}])";
        // The file is still sent, labelled application/octet-stream, rather than refused for its
        // extension.
        QTest::newRow("image upload, unknown extension")
            << "uploadProductImage unknown type"
            << "/api/upload"
            << ""
            << R"([{"name":"kind","body":"product-image"},{"name":"productId","body":"p1"},
                  {"name":"file","filename":"scan.qqzz","type":"application/octet-stream","size":10}])";
        // Path and body are empty because the call gives up on the unreadable file before it
        // reaches the upload route.
        QTest::newRow("image upload, missing file") << "uploadProductImage missing file"
                                                    << ""
                                                    << ""
                                                    << "";
        QTest::newRow("vision") << "aiVision"
                                << "/api/ai/vision"
                                << ""
                                << R"([{"name":"task","body":"single"},
                  {"name":"file","filename":"photo.png","type":"image/png","size":10}])";
        QTest::newRow("vision, missing file") << "aiVision missing file"
                                              << ""
                                              << ""
                                              << "";
        // The missing barcode is sent as null and not left out, and the count belongs to each item
        // while the sizes and scales apply to the whole job.
        QTest::newRow("label job")
            << "enqueueLabelPrint"
            << "/api/print-jobs"
            << ""
            << R"({"type":"LABEL","payload":{"items":[{"name":"Cola","barcode":"478","price":12000,"count":2},
                  {"name":"Non","barcode":null,"price":3000,"count":1}],"widthMm":40,"heightMm":30,
                  "offsetXmm":0.5,"offsetYmm":-1,"storeName":"Dokon 1","showPrice":true,"nameScale":1,
                  "priceScale":1.5,"barcodeScale":1.2}})";
    }
    void requests() { checkRequestRow(ops()); }

    void results_data()
    {
        addCallResultColumns();

        // Adds the rows shared by the write calls, from a success reply, its expected summary and
        // the call's own fallback texts. The first text stands for a refusal that gives no reason.
        // Where a second is given, it is the one for a failed transfer.
        addWriteRows("createProduct", R"(201 {"data":{"id":"p9"}})", R"({"ok":true,"error":null,"id":"p9"})",
                     {"Saqlanmadi"});
        // A 403 on create always gives this fixed text. The server's own "Taqiqlangan" is ignored,
        // and so is a body that is not JSON.
        const QString admin = failed("Mahsulot qo'shish faqat administrator uchun");
        QTest::newRow("create 403 with error") << "createProduct"
                                               << R"(403 {"error":"Taqiqlangan"})" << admin;
        QTest::newRow("create 403 with text") << "createProduct"
                                              << "403 nope" << admin;
        // Create accepts 200 as well as 201, which the update below does not.
        QTest::newRow("create 200 counts") << "createProduct"
                                           << R"(200 {"data":{"id":"p9"}})"
                                           << R"({"ok":true,"error":null,"id":"p9"})";
        // The status alone is not enough for create: a 201 without data is a failure, reported
        // with the server's error text if there is one and with "Saqlanmadi" if not.
        QTest::newRow("create without data") << "createProduct"
                                             << R"(201 {"error":"Dublikat"})" << failed("Dublikat");
        QTest::newRow("create without data or error") << "createProduct"
                                                      << "201 {}" << failed("Saqlanmadi");
        // Data of the wrong type is treated as a server fault, with a different message from data
        // that is absent.
        QTest::newRow("create data not an object") << "createProduct"
                                                   << R"(201 {"data":[1]})" << failed(WriteRule::kServer);
        // The product counts as created even when no id comes back, and the summary then has no id
        // key. Code that goes on to use the id has to check for it.
        QTest::newRow("create data without id") << "createProduct"
                                                << R"(201 {"data":{}})"
                                                << R"({"ok":true,"error":null})";

        addWriteRows("updateProductFull", "200 {}", R"({"ok":true,"error":null})", {"Saqlanmadi"});
        // The same empty object succeeds with 200 in the row group above, so here the status
        // decides.
        QTest::newRow("update 201 refused") << "updateProductFull"
                                            << "201 {}" << failed("Saqlanmadi");
        addWriteRows("duplicateProduct", R"(201 {"data":{"id":"p10"}})",
                     R"({"ok":true,"error":null,"id":"p10"})", {"Nusxa olinmadi", "Tarmoq xatosi"});
        // The success reply has no body at all, so a delete must not depend on one.
        addWriteRows("deleteProduct", "200", R"({"ok":true,"error":null})", {"O'chirilmadi"});
        addWriteRows("bulkUpdateProducts", R"(200 {"data":{"count":2}})", R"({"ok":true,"error":null})",
                     {"Bajarilmadi", "Tarmoq xatosi"});
        // The data object is handed back whole in the summary, with no fields picked out of it.
        addWriteRows("aiVision", R"(200 {"data":{"name":"Cola"}})",
                     R"({"ok":true,"error":null,"data":{"name":"Cola"}})",
                     {"AI javob bermadi", "Tarmoq xatosi yoki rasm juda katta"});
        // 503 has its own text, saying that the service is not set up, while the 500 below gets
        // the general server message.
        QTest::newRow("vision 503") << "aiVision"
                                    << "503 {}" << failed("AI hali sozlanmagan (API kalit yo'q)");
        QTest::newRow("vision 500") << "aiVision"
                                    << "500 {}" << failed(WriteRule::kServer);
        // The server is ready to answer 200, so the failure can come only from the file. It shares
        // its text with a failed transfer.
        QTest::newRow("vision missing file")
            << "aiVision missing file"
            << R"(200 {"data":{}})" << failed("Tarmoq xatosi yoki rasm juda katta");
        addWriteRows("enqueueLabelPrint", "201 {}", R"({"ok":true,"error":null})", {"Yuborilmadi"});

        // The returned url is not passed on; the caller learns just that the upload worked.
        QTest::newRow("image uploaded") << "uploadProductImage"
                                        << R"(200 {"url":"/m/p.png"})"
                                        << "true";
        QTest::newRow("image refused") << "uploadProductImage"
                                       << R"(400 {"error":"Katta"})"
                                       << "false";
        QTest::newRow("image 201 is no success") << "uploadProductImage"
                                                 << "201 {}"
                                                 << "false";
        // A dropped connection ends as false and not as an exception, so a caller cannot tell it
        // from a refusal or a missing file.
        QTest::newRow("image transport") << "uploadProductImage"
                                         << "drop"
                                         << "false";
        QTest::newRow("image missing file") << "uploadProductImage missing file"
                                            << "200 {}"
                                            << "false";
    }
    void results() { checkResultRow(ops()); }

    // 200 and 201 send the malformed bodies through the success paths, and 403 through the
    // handling of refusals.
    void malformedRepliesNeverCrash() { runCorpus(ops(), {200, 201, 403}); }
};

} // namespace test_product_endpoints

using test_product_endpoints::ProductEndpointsTest;
QTEST_MAIN(ProductEndpointsTest)
#include "test_product_endpoints.moc"
