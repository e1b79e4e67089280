/*
 * Runs the product form against a fake HTTP server and checks what the user sees and what is sent.
 * A test builds a TestContext, queues replies with server.on, opens a form, types through its
 * setters and awaits saveTask; the recorded request, the snack texts and the finished signal then
 * tell the result. Replies must be in place before the form opens, because opening an edit already
 * reads the product. Spies and snack logs come before the save, since they catch only what happens
 * after they are made. Two tests at the top need no server and check the barcode and number
 * helpers alone.
 */
#include "features/products/product_form_values.h"
#include "product_form_fixture.h"

#include <QSignalSpy>
#include <QTemporaryFile>

using namespace productform_test;

// Qt Test calls the private slots one after another. A slot named like another with _data at the
// end is not a test itself: it fills the table, and the matching slot runs once for each row.
// State is not shared between slots, so every test that opens a form makes its own context first.
class TestProductForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generatedBarcodes()
    {
        // The check digit weights the twelve digits 1, 3, 1, 3 and so on, and fills the sum up to
        // the next ten. For 400638133393 the sum is 20 + 3 * 23 = 89, so the digit is 1; for
        // 590123412345 it is 17 + 3 * 22 = 83, which gives 7.
        QCOMPARE(productform::ean13Check(QStringLiteral("400638133393")), 1);
        QCOMPARE(productform::ean13Check(QStringLiteral("590123412345")), 7);
        // One good code proves little when the digits differ from call to call: a wrong check
        // digit or a lost leading zero in the number part may show up only now and then, so the
        // shape is checked on many codes.
        for (int i = 0; i < 1000; ++i) {
            const QString code = productform::generateBarcode();
            QCOMPARE(code.size(), 13);
            // EAN-13 numbers that begin with 2 are set aside for use inside a shop, so a generated
            // code does not take a manufacturer's number.
            QVERIFY(code.startsWith(u'2'));
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{13}$")).match(code).hasMatch());
            // The last digit must equal the check computed again from the first twelve, which ties
            // the generator to the function tested above.
            QCOMPARE(code.at(12).digitValue(), productform::ean13Check(code.left(12)));
        }
    }

    void numberTexts()
    {
        QCOMPARE(productform::formatNumber(std::nullopt), QString());
        // Zero gives the same empty text as no value, so an input for an unset amount stays blank
        // instead of showing 0. The edit test below relies on this kind of blank for weight and
        // minimum stock.
        QCOMPARE(productform::formatNumber(0.0), QString());
        QCOMPARE(productform::formatNumber(1500.0), QStringLiteral("1500"));
        QCOMPARE(productform::formatNumber(12.5), QStringLiteral("12.5"));
        // 0.1 has no exact binary form; the text must be the short one a user would type, without
        // trailing digits from the conversion.
        QCOMPARE(productform::formatNumber(0.1), QStringLiteral("0.1"));
    }

    // What the create request carries for the barcode rows and the currencies.
    void createRequest_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QJsonArray>("currencies");
        QTest::addColumn<QJsonObject>("expected"); // keys that must match; null: key absent
        // The blank first row is dropped and the rest move up: "111" becomes the main barcode and
        // " 222 ", trimmed, the only extra one. The empty currency array leaves the choice to
        // serveReferences, whose list leads to USD here.
        QTest::newRow("three rows, first blank")
            << QStringList{"", "111", " 222 "} << QJsonArray()
            << obj(R"({"barcode":"111","autoBarcode":false,"extraBarcodes":["222"],
                       "saleCurrencyCode":"USD","retailCurrencyCode":"USD","buyCurrencyCode":"USD"})");
        QTest::newRow("one code") << QStringList{"111"} << QJsonArray()
                                  << obj(R"({"barcode":"111","autoBarcode":false,"extraBarcodes":null})");
        // Rows holding only blanks count as no code at all, so no barcode key is sent and
        // autoBarcode turns true. Of the two currencies the first, EUR, is taken.
        QTest::newRow("no code") << QStringList{"", " "}
                                 << QJsonArray{obj(R"({"code":"EUR"})"), obj(R"({"code":"RUB"})")}
                                 << obj(R"({"barcode":null,"autoBarcode":true,"extraBarcodes":null,
                       "saleCurrencyCode":"EUR","buyCurrencyCode":"EUR"})");
        // Codes that are empty or blank are passed over, so the third entry supplies the currency
        // and not the first.
        QTest::newRow("currency rows with an empty code")
            << QStringList{"111"}
            << QJsonArray{obj(R"({"code":""})"), obj(R"({"code":" "})"), obj(R"({"code":"EUR"})")}
            << obj(R"({"saleCurrencyCode":"EUR","retailCurrencyCode":"EUR","buyCurrencyCode":"EUR"})");
        // An array holding one null is a marker for "the server has no currencies". A plain empty
        // array could not say this, as the rows above use it for the usual list. The form must
        // then fall back to UZS.
        QTest::newRow("no currency rows")
            << QStringList{} << QJsonArray{QJsonValue(QJsonValue::Null)}
            << obj(R"({"saleCurrencyCode":"UZS","retailCurrencyCode":"UZS","buyCurrencyCode":"UZS"})");
    }
    void createRequest()
    {
        QFETCH(QStringList, rows);
        QFETCH(QJsonArray, currencies);
        QFETCH(QJsonObject, expected);
        TestContext t;
        serveReferences(t, currencies);
        // This has to follow serveReferences, because it takes the place of the currency reply set
        // there.
        if (currencies == QJsonArray{QJsonValue(QJsonValue::Null)}) // the server has none
            t.server.on("GET", "/api/currencies", FakeReply::json(obj(R"({"data":[]})")));
        t.server.on("POST", "/api/products", FakeReply::json(201, obj(R"({"data":{"id":"p9"}})")));
        SnackLog snacks(t);
        auto form = openForm({}, QStringLiteral("  Cola "));
        QSignalSpy finished(form.get(), &ProductCreateScreenState::finished);
        // A new form starts with one barcode row, so the loop begins at 1 and adds only the
        // missing ones: three texts need two calls. With no texts neither loop runs and the first
        // row stays untouched.
        for (int i = 1; i < rows.size(); ++i)
            form->addBarcode();
        for (int i = 0; i < rows.size(); ++i)
            form->setBarcode(i, rows.at(i));
        // The blank between thousands is dropped and the comma read as the decimal point, so
        // 12000.5 is expected below.
        form->setSalePrice(QStringLiteral("12 000,5"));
        form->setWeight(QStringLiteral("0"));
        form->setDescription(QStringLiteral(" Sovuq "));
        await(form->saveTask());

        const QJsonObject sent = lastJson(t, "POST", "/api/products");
        QCOMPARE(sent.value("name"), QJsonValue("Cola"));
        QCOMPARE(sent.value("salePrice"), QJsonValue(12000.5));
        // The test never sets a retail price or retail currency; both must come from the sale
        // side.
        QCOMPARE(sent.value("retailPrice"), sent.value("salePrice"));
        QCOMPARE(sent.value("retailCurrencyCode"), sent.value("saleCurrencyCode"));
        QCOMPARE(sent.value("description"), QJsonValue("Sovuq"));
        QCOMPARE(sent.value("unit"), QJsonValue("dona"));
        // A weight typed as "0" counts as not given. On a create such a field is left out, while
        // on an update it is sent as null, as updateRequest checks.
        QVERIFY(!sent.contains("weight"));
        QVERIFY(!sent.contains("article"));
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // A null in the table asks for a missing key, not for a key sent with null. The key is
            // passed as the message so that a failure names it.
            if (it.value().isNull())
                QVERIFY2(!sent.contains(it.key()), qPrintable(it.key()));
            else
                QCOMPARE(sent.value(it.key()), it.value());
        }
        QCOMPARE(finished.size(), 1);
        // The signal's argument is true after a successful save.
        QCOMPARE(finished.first().first(), QVariant(true));
        QCOMPARE(snacks.texts, QStringList{"Mahsulot qo'shildi"});
    }

    // The values of a stored product as the inputs show them, and the update
    // that goes back.
    void editShowsStoredValues()
    {
        TestContext t;
        serveReferences(t);
        // The product must be served before openForm, since the values compared below come from
        // this answer.
        t.server.on("GET", "/api/products/p1", FakeReply::json(QJsonObject{{"data", storedProduct()}}));
        auto form = openForm(QStringLiteral("p1"));
        QCOMPARE(form->title(), QStringLiteral("Mahsulotni tahrirlash"));
        QCOMPARE(form->name(), QStringLiteral("Cola 1L"));
        QCOMPARE(form->productNumber(), QStringLiteral("7"));
        QCOMPARE(form->salePrice(), QStringLiteral("12.5"));
        QCOMPARE(form->buyPrice(), QStringLiteral("1500"));
        // These two inputs have nothing to show and must be blank, not "0".
        QCOMPARE(form->minStock(), QString());
        QCOMPARE(form->weight(), QString());
        QCOMPARE(form->barcodeTexts(), QStringList{"4780000000017"});
        QCOMPARE(form->saleCurrency(), QStringLiteral("UZS"));
        QCOMPARE(form->buyCurrency(), QStringLiteral("USD"));
        QCOMPARE(form->buyCurrencyIndex(), 1);
        QCOMPARE(form->groupIndex(), 1);
        QCOMPARE(form->countryText(), QStringLiteral("Germaniya"));
        QCOMPARE(form->supplierName(), QStringLiteral("Ali"));
        QCOMPARE(form->description(), QStringLiteral("Sovuq"));
        QVERIFY(form->hasStock());
        QCOMPARE(form->stockText(), QStringLiteral(" dona"));
        // One barcode goes out on an update: no rows to add or remove.
        form->addBarcode();
        QCOMPARE(form->barcodeTexts().size(), 1);
        // Generating still works on an edit, as it rewrites the text of the existing row and adds
        // none.
        form->generateBarcode(0);
        QVERIFY(form->barcodeTexts().first().startsWith(u'2'));
        // A stored picture can be replaced, not removed.
        QVERIFY(!form->imageRemovable());
        // Calling removeImage directly, past the removable flag, must leave the stored picture
        // where it was.
        form->removeImage();
        QCOMPARE(form->imageUrl(), QStringLiteral("/media/uploads/a.jpg"));
    }

    void updateRequest_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("number");
        QTest::addColumn<double>("sentPrice");
        QTest::addColumn<QJsonValue>("sentNumber"); // undefined: left out
        // Leading zeros go when the number is read: "0042" is sent as the number 42, not as text.
        QTest::newRow("decimal comma, padded number") << "12,5"
                                                      << "0042" << 12.5 << QJsonValue(42);
        // An empty product number leaves the key out. Reading a missing key from a QJsonObject
        // gives Undefined, so the same comparison covers both a number and its absence.
        QTest::newRow("blank between thousands") << "1 000"
                                                 << "" << 1000.0 << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty price") << ""
                                     << " 7 " << 0.0 << QJsonValue(7);
    }
    void updateRequest()
    {
        QFETCH(QString, price);
        QFETCH(QString, number);
        QFETCH(double, sentPrice);
        QFETCH(QJsonValue, sentNumber);
        TestContext t;
        serveReferences(t);
        QJsonObject product = storedProduct();
        // With these keys gone from the stored product the form opens with the matching fields
        // unset. The supplier object goes along with supplierId, so that no trace of a supplier is
        // left.
        for (const char *key : {"article", "groupId", "supplierId", "countryCode", "weight", "supplier"})
            product.remove(QLatin1String(key));
        t.server.on("GET", "/api/products/p1", FakeReply::json(QJsonObject{{"data", product}}));
        t.server.on("PUT", "/api/products/p1", FakeReply::json(obj(R"({"data":{"id":"p1"}})")));
        SnackLog snacks(t);
        auto form = openForm(QStringLiteral("p1"));
        QSignalSpy finished(form.get(), &ProductCreateScreenState::finished);
        form->setSalePrice(price);
        form->setProductNumber(number);
        form->setWeight(QStringLiteral("0"));
        await(form->saveTask());

        const QJsonObject sent = lastJson(t, "PUT", "/api/products/p1");
        // An update has to name the unset fields with null instead of leaving them out as a create
        // does. The weight gets there another way: it was typed as "0" above.
        for (const char *key : {"article", "groupId", "supplierId", "countryCode", "weight"})
            QVERIFY2(sent.contains(QLatin1String(key)) && sent.value(QLatin1String(key)).isNull(), key);
        QCOMPARE(sent.value("salePrice").toDouble(), sentPrice);
        QCOMPARE(sent.value("productNumber"), sentNumber);
        // Fields nobody touched go back with their stored values.
        QCOMPARE(sent.value("barcode"), QJsonValue("4780000000017"));
        QCOMPARE(sent.value("description"), QJsonValue("Sovuq"));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(snacks.texts, QStringList{"Saqlandi"});
    }

    // An update without a barcode would leave the stored one: an emptied
    // field is refused and marked, nothing is sent.
    void emptiedBarcodeIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        // Blanks are not a code, so they must be refused just like an empty field.
        QTest::newRow("blanks") << "   ";
    }
    void emptiedBarcodeIsRefused()
    {
        QFETCH(QString, typed);
        TestContext t;
        serveReferences(t);
        t.server.on("GET", "/api/products/p1", FakeReply::json(QJsonObject{{"data", storedProduct()}}));
        // The server would accept the update, so when no PUT arrives the form itself has held it
        // back.
        t.server.on("PUT", "/api/products/p1", FakeReply::json(obj(R"({"data":{"id":"p1"}})")));
        SnackLog snacks(t);
        auto form = openForm(QStringLiteral("p1"));
        QSignalSpy finished(form.get(), &ProductCreateScreenState::finished);
        form->setBarcode(0, typed);
        await(form->saveTask());
        QVERIFY(t.server.requestsTo("PUT", "/api/products/p1").isEmpty());
        QCOMPARE(form->badFields(), QStringList{"barcode"});
        QCOMPARE(snacks.texts, QStringList{"Shtrix-kod kiriting"});
        QCOMPARE(finished.size(), 0);
        // The refusal has to end the saving state as well, or the second attempt below could not
        // run on the same form.
        QVERIFY(!form->saving());

        // With a code again the update goes, carrying it.
        form->setBarcode(0, QStringLiteral("4780000000024"));
        await(form->saveTask());
        QCOMPARE(lastJson(t, "PUT", "/api/products/p1").value("barcode"), QJsonValue("4780000000024"));
        // The good save clears the mark left by the refused one, and finished has fired once over
        // both attempts.
        QVERIFY(form->badFields().isEmpty());
        QCOMPARE(finished.size(), 1);
    }

    // A stored product with an empty currency code: no empty code goes back.
    void emptyCurrencyCodeNotSent()
    {
        TestContext t;
        serveReferences(t);
        QJsonObject product = storedProduct();
        // Only the sale currency is emptied. The retail one follows it and must be missing too,
        // while the stored USD for buying still goes out.
        product.insert("saleCurrencyCode", "");
        t.server.on("GET", "/api/products/p1", FakeReply::json(QJsonObject{{"data", product}}));
        t.server.on("PUT", "/api/products/p1", FakeReply::json(obj(R"({"data":{"id":"p1"}})")));
        auto form = openForm(QStringLiteral("p1"));
        await(form->saveTask());
        const QJsonObject sent = lastJson(t, "PUT", "/api/products/p1");
        QVERIFY(!sent.isEmpty());
        QVERIFY(!sent.contains("saleCurrencyCode"));
        QVERIFY(!sent.contains("retailCurrencyCode"));
        QCOMPARE(sent.value("buyCurrencyCode"), QJsonValue("USD"));
    }

    // A product that could not be read is never written over.
    void editOfUnreadableProduct_data()
    {
        QTest::addColumn<FakeReply>("reply");
        // This row and the next answer with readable JSON that is still no usable product: an
        // array where an object belongs, then an object without an id. They must count as failed
        // loads just like the error replies after them.
        QTest::newRow("no data object") << FakeReply::json(obj(R"({"data":[1]})"));
        QTest::newRow("a product without an id") << FakeReply::json(obj(R"({"data":{"name":"Cola"}})"));
        QTest::newRow("refused") << FakeReply::json(404, obj(R"({"error":"Topilmadi"})"));
        QTest::newRow("server fault") << FakeReply::json(500, obj("{}"));
        QTest::newRow("connection dropped") << FakeReply::drop();
    }
    void editOfUnreadableProduct()
    {
        QFETCH(FakeReply, reply);
        TestContext t;
        serveReferences(t);
        t.server.on("GET", "/api/products/p1", reply);
        t.server.on("PUT", "/api/products/p1", FakeReply::json(obj(R"({"data":{}})")));
        SnackLog snacks(t);
        // The opener passes a name, so the form is not empty even though the load failed. Saving
        // it now would put "Boshqa" over the real product.
        auto form = openForm(QStringLiteral("p1"), QStringLiteral("Boshqa"));
        QCOMPARE(form->loadError(), QStringLiteral("Mahsulot yuklanmadi"));
        QSignalSpy finished(form.get(), &ProductCreateScreenState::finished);
        await(form->saveTask());
        QVERIFY(t.server.requestsTo("PUT", "/api/products/p1").isEmpty());
        QCOMPARE(finished.size(), 0);
        // The load error may already have been shown once before the save, so the text is looked
        // for among the snacks and not compared as the whole list.
        QVERIFY(snacks.texts.contains("Mahsulot yuklanmadi"));

        // "Qayta urinish" reads it again; once read, the form holds it.
        t.server.on("GET", "/api/products/p1", FakeReply::json(obj(R"({"data":{"id":"p1","name":"Cola"}})")));
        form->retry();
        // loading must be true as soon as retry returns. The wait on the next line would otherwise
        // pass at once, before the new answer had come.
        QVERIFY(form->loading());
        QTRY_VERIFY(!form->loading());
        QCOMPARE(form->loadError(), QString());
        // The name read from the server replaces the "Boshqa" given at opening.
        QCOMPARE(form->name(), QStringLiteral("Cola"));
    }

    // The answer to the create is lost after the server read it: one
    // product is made and the form says so.
    void lostAnswerMakesOneProduct()
    {
        TestContext t;
        serveReferences(t);
        t.server.honourKeys = true;
        t.server.on("POST", "/api/products", FakeReply::json(201, obj(R"({"data":{"id":"p9"}})")));
        // The first POST is read by the server but its connection drops before an answer, so the
        // form cannot know whether the product was made. It sends the request again, and the
        // server recognises the repeat.
        t.server.dropAfterRead("POST", "/api/products");
        SnackLog snacks(t);
        auto form = openForm({}, QStringLiteral("Cola"));
        QSignalSpy finished(form.get(), &ProductCreateScreenState::finished);
        form->setSalePrice(QStringLiteral("5"));
        await(form->saveTask());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(snacks.texts, QStringList{"Mahsulot qo'shildi"});
        // Two requests arrive but only one is carried out, and the user sees the usual success
        // text once.
        QCOMPARE(t.server.handled("POST", "/api/products"), 1);
        QCOMPARE(t.server.count("POST", "/api/products"), 2);
    }

    void refusedSaves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("posts");
        // In the two rows with 0 posts the server would answer 201, so a refusal there can come
        // only from the form's own check.
        QTest::newRow("blank name") << "  "
                                    << "5" << FakeReply::empty(201) << "Mahsulot nomini kiriting" << 0;
        QTest::newRow("price not a number")
            << "Non"
            << "1.2.3" << FakeReply::empty(201) << "Son noto'g'ri kiritilgan" << 0;
        // A 403 without a text gets the form's own message; in the next row the server's error
        // text is shown unchanged.
        QTest::newRow("administrators only")
            << "Non"
            << "5" << FakeReply::json(403, obj("{}")) << "Mahsulot qo'shish faqat administrator uchun" << 1;
        QTest::newRow("server text") << "Non"
                                     << "5" << FakeReply::json(400, obj(R"({"error":"Shtrix-kod band"})"))
                                     << "Shtrix-kod band" << 1;
    }
    void refusedSaves()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(FakeReply, reply);
        QFETCH(QString, snack);
        QFETCH(int, posts);
        TestContext t;
        serveReferences(t);
        t.server.on("POST", "/api/products", reply);
        SnackLog snacks(t);
        auto form = openForm({}, name);
        QSignalSpy finished(form.get(), &ProductCreateScreenState::finished);
        form->setSalePrice(price);
        await(form->saveTask());
        QCOMPARE(t.server.requestsTo("POST", "/api/products").size(), posts);
        QCOMPARE(snacks.texts, QStringList{snack});
        QCOMPARE(finished.size(), 0);
        QVERIFY(!form->saving());
        // What the user typed stays.
        QCOMPARE(form->name(), name);
        QCOMPARE(form->salePrice(), price);
        // Comparing two booleans checks both directions: the price is marked in the row with
        // "1.2.3" and must not be marked in the others.
        QCOMPARE(form->badFields().contains("salePrice"), price == QLatin1String("1.2.3"));
    }

    void doubleClickSendsOnce()
    {
        TestContext t;
        serveReferences(t);
        FakeReply slow = FakeReply::json(201, obj(R"({"data":{"id":"p9"}})"));
        // The delay keeps the first request open, so the second save surely falls within it.
        // Without the delay a repeat might go unnoticed or the two could follow each other.
        slow.delayMs = 200;
        t.server.on("POST", "/api/products", slow);
        auto form = openForm({}, QStringLiteral("Non"));
        QSignalSpy finished(form.get(), &ProductCreateScreenState::finished);
        form->save();
        form->save();
        QVERIFY(finished.wait());
        QCOMPARE(t.server.requestsTo("POST", "/api/products").size(), 1);
    }

    // The picture goes after the save, under the product's id.
    void pictureUpload_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<bool>("fromOpener");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<QString>("snack");
        QTest::newRow("edit, picked") << "p1" << false << false << 200 << "Saqlandi";
        // The product itself is already saved when the picture fails, so finished still carries
        // true and only the snack differs.
        QTest::newRow("edit, upload fails") << "p1" << false << false << 500 << "Rasm yuklanmadi";
        QTest::newRow("create, opener's photo") << "" << true << false << 200 << "Mahsulot qo'shildi";
        QTest::newRow("create, photo removed") << "" << true << true << 200 << "Mahsulot qo'shildi";
    }
    void pictureUpload()
    {
        QFETCH(QString, productId);
        QFETCH(bool, fromOpener);
        QFETCH(bool, removed);
        QFETCH(int, uploadStatus);
        QFETCH(QString, snack);
        TestContext t;
        serveReferences(t);
        // Replies for both the edit and the create are set up; the row's productId decides which
        // of them are used.
        t.server.on("GET", "/api/products/p1", FakeReply::json(QJsonObject{{"data", storedProduct()}}));
        t.server.on("PUT", "/api/products/p1", FakeReply::json(obj(R"({"data":{"id":"p1"}})")));
        t.server.on("POST", "/api/products", FakeReply::json(201, obj(R"({"data":{"id":"p9"}})")));
        t.server.on("POST", "/api/upload",
                    FakeReply::json(uploadStatus, obj(R"({"url":"/media/uploads/x.jpg"})")));
        const QString photo = t.dir.filePath(QStringLiteral("photo.jpg"));
        // A real file is written, so the form has a picture to read when it uploads.
        QImage(8, 8, QImage::Format_RGB32).save(photo);
        ScriptedPicks &images = scriptImages(t);
        images.next = ImagePicker::Picked{photo};
        SnackLog snacks(t);

        // The photo reaches the form in one of two ways: handed over by the opener, or through the
        // scripted picker below.
        auto form = openForm(productId, QStringLiteral("Non"), {}, fromOpener ? photo : QString());
        QSignalSpy finished(form.get(), &ProductCreateScreenState::finished);
        if (!fromOpener) {
            await(form->pickImageTask());
            QCOMPARE(images.asked, QStringList{"1 80 1600"});
        }
        QCOMPARE(form->pickedImage(), photo);
        // A picture that was just picked can be removed on an edit too, unlike the stored one in
        // editShowsStoredValues.
        QVERIFY(form->imageRemovable());
        if (removed)
            form->removeImage();
        await(form->saveTask());

        const auto uploads = t.server.requestsTo("POST", "/api/upload");
        QCOMPARE(uploads.size(), removed ? 0 : 1);
        if (!removed) {
            // A create has no id until its answer comes, so the upload must carry the server's
            // "p9"; an edit uses the id it was opened with.
            const QString id = productId.isEmpty() ? QStringLiteral("p9") : productId;
            // In a multipart body the value follows the part's headers after an empty line, so
            // this text ties the id to the productId field and not to some other place in the
            // body.
            QVERIFY(uploads.first().body.contains("name=\"productId\"\r\n\r\n" + id.toUtf8()));
            // The upload follows the save.
            const auto &all = t.server.requests;
            QCOMPARE(all.last().path, QStringLiteral("/api/upload"));
        }
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first(), QVariant(true));
        QCOMPARE(snacks.texts, QStringList{snack});
    }

    void barcodeRows()
    {
        TestContext t;
        serveReferences(t);
        auto form = openForm({}, {}, QStringLiteral("478123"));
        auto *rows = form->barcodes();
        QCOMPARE(rows->count(), 1);
        // A single row has a plain label and cannot be removed. From two rows on the labels are
        // numbered, so adding or removing a row must also refresh the labels of the others.
        QCOMPARE(rows->get(0).value<BarcodeRow>().label, QStringLiteral("Shtrix-kod"));
        QVERIFY(!rows->get(0).value<BarcodeRow>().removable);
        QCOMPARE(form->barcodeTexts(), QStringList{"478123"});
        form->addBarcode();
        form->setBarcode(1, QStringLiteral("222"));
        QCOMPARE(rows->get(0).value<BarcodeRow>().label, QStringLiteral("Shtrix-kod 1"));
        QCOMPARE(rows->get(1).value<BarcodeRow>().label, QStringLiteral("Shtrix-kod 2"));
        QVERIFY(rows->get(1).value<BarcodeRow>().removable);
        form->generateBarcode(1);
        const QString first = form->barcodeTexts().at(1);
        // Generating for row 1 must not touch the code typed in row 0.
        QCOMPARE(form->barcodeTexts().at(0), QStringLiteral("478123"));
        QCOMPARE(first.size(), 13);
        // Removing row 0 moves the generated code up to its place, and as it is now alone its
        // label loses the number.
        form->removeBarcode(0);
        QCOMPARE(form->barcodeTexts(), QStringList{first});
        QCOMPARE(rows->get(0).value<BarcodeRow>().label, QStringLiteral("Shtrix-kod"));
        form->removeBarcode(0); // the last row stays
        QCOMPARE(rows->count(), 1);
    }
};

// moc's output is included below because the Q_OBJECT class is defined in this .cpp; without it
// the class's meta-object code would be missing at link time.
QTEST_MAIN(TestProductForm)
#include "test_product_form.moc"
