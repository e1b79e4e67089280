/*
 * Drives ScanReceivingScreenState through whole user flows and checks its display texts together
 * with the requests a fake server recorded. A test first registers canned replies, since init()
 * reads the lists and posts the photos, then builds the page from the test context and awaits its
 * tasks. Data-driven tests feed a draft as JSON text and compare the lines in a flat text form.
 * Tasks that open a sheet or form stay pending until the test answers that route through the
 * Navigator, so they are started, answered and then awaited.
 */
#include "backoffice/pos_session_controller.h"
#include "catalogue/catalogue_routes.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "data/db/app_database.h"
#include "features/products/picker_sheet_states.h"
#include "features/receiving/scan_receiving_screen_state.h"
#include "snack_history.h"
#include "test_context.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace test_scan_receiving {
using namespace std::chrono_literals;

namespace {

// Text that does not parse gives an empty object instead of an error, so a slip in a JSON literal
// shows up as a reply without data.
QJsonObject obj(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// The four lists the page reads beside the scan.
void serveLists(TestContext &t)
{
    // w1 comes first and is the one the page falls back to when the draft names no warehouse or
    // one not in this list.
    t.server.on(
        "GET", "/api/warehouses",
        FakeReply::json(obj(R"({"data":[{"id":"w1","name":"Markaziy"},{"id":"w2","name":"Filial"}]})")));
    // UZS is marked as default and ends up in a save whose draft names no currency. KZT has no
    // symbol, so its label has to fall back to the code.
    t.server.on("GET", "/api/currencies",
                FakeReply::json(obj(R"({"data":[{"code":"UZS","symbol":"sum","rate":1,"isDefault":true},
                                                 {"code":"USD","symbol":"$","rate":12650},
                                                 {"code":"KZT","rate":25}]})")));
    // The main entity stands second, so choosing it can be told apart from just taking the first
    // of the list.
    t.server.on(
        "GET", "/api/legal-entities",
        FakeReply::json(obj(R"({"data":[{"id":"le1","name":"A"},{"id":"le2","name":"B","isMain":true}]})")));
    // The last receiving is number 12, which makes 13 the number suggested when the invoice
    // printed none that can be used.
    t.server.on("GET", "/api/receivings", FakeReply::json(obj(R"({"data":[{"id":"r","number":12}]})")));
}

// Wraps the draft in "data", as the list replies are. A later call has to win over an earlier
// reply for the same path; the retry test depends on that.
void serveDraft(TestContext &t, const QString &draft)
{
    t.server.on("POST", "/api/assistant/scan-receiving", FakeReply::json(QJsonObject{{"data", obj(draft)}}));
}

// Writes a file whose content is its own name plus " bytes", so photos differ and a swapped order
// would show. When the file cannot be opened the path is still returned, with nothing written
// there.
QString photo(TestContext &t, const QString &name)
{
    const QString path = t.dir.path() + u'/' + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(name.toUtf8() + " bytes");
    return path;
}

// A page that has read `draft`.
std::unique_ptr<ScanReceivingScreenState> scanned(TestContext &t, const QString &draft)
{
    // Replies go in before init(), which asks for them. The caller's context must outlive the
    // returned page, so tests declare it first.
    serveLists(t);
    serveDraft(t, draft);
    auto s = std::make_unique<ScanReceivingScreenState>(t.ctx());
    s->setImagePaths({photo(t, "page.jpg")});
    // Waits for the load to end, so callers can compare texts at once without polling.
    await(s->init());
    return s;
}

// Builds a bare JSON array to splice in after "items":. Matched lines come first: items(7, 3)
// gives ten lines, 0 to 9, of which 0 to 6 carry the ids p0 to p6. Each has quantity 1 and price
// 100, so unmatched lines block a save.
QString items(int matched, int unmatched)
{
    QJsonArray list;
    for (int i = 0; i < matched + unmatched; ++i) {
        QJsonObject item{{"rawName", QStringLiteral("Mahsulot %1").arg(i)}, {"quantity", 1}, {"price", 100}};
        if (i < matched)
            item.insert("matchedProductId", QStringLiteral("p%1").arg(i));
        list.append(item);
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Flattens a row to title|note|quantity|price, so one string compare covers four fields. An empty
// note leaves two bars together, as in "Choy||2|120".
QStringList lineTexts(const ScanReceivingScreenState &s)
{
    QStringList out;
    for (const ScanLineRow &r : s.lineRows())
        out << r.title + '|' + r.note + '|' + r.qtyText + '|' + r.priceText;
    return out;
}

// Puts point P and its products in the local database, then selects it. With the default argument
// the point starts with no products. Tests that expect the catalogue to be read after a product is
// created need this first.
void selectPoint(TestContext &t, const QList<ProductsCompanion> &rows = {})
{
    // Registered ahead of the selection, so a shift read started by it meets a 404 with an error
    // text.
    t.server.on("GET", "/api/retail-shifts", FakeReply::json(404, QJsonObject{{"error", "Smena yo'q"}}));
    await(t->get<AppDatabase>().upsertPoints({RetailPointsCompanion::insert("P", "Chilonzor", "w1")}));
    await(t->get<AppDatabase>().replaceProducts("P", rows));
    await(
        t->get<PosSessionController>().selectPoint(RetailPoint{"P", "Chilonzor", "w1", {}, {}, {}, {}, {}}));
}

// Stands for what the picker returns. The point id matches the one selectPoint() stores; fields
// not set here keep their defaults.
Product product(const QString &id, const QString &name, const QString &unit = QStringLiteral("dona"))
{
    Product p;
    p.id = id;
    p.pointId = "P";
    p.name = name;
    p.unit = unit;
    return p;
}

} // namespace

// The page that makes a receiving from invoice photos, against the fake
// back office: what it sends, how the draft fills it, matching its lines
// and creating the receiving.
class ScanReceivingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each photo goes whole, in order, typed by its ending; no photo sends nothing.
    void scanRequest_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("types");
        // The two lists run in parallel. "A.PNG" shows that case does not matter; "c.heic" and the
        // name without an ending both go out as image/jpeg.
        QTest::newRow("endings") << QStringList{"A.PNG", "b.jpg", "c.heic", "scan", "d.webp"}
                                 << QStringList{"image/png", "image/jpeg", "image/jpeg", "image/jpeg",
                                                "image/webp"};
        QTest::newRow("no photos") << QStringList{} << QStringList{};
    }
    void scanRequest()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, types);
        TestContext t;
        serveLists(t);
        // An empty draft is enough here, as the request is what counts, and it must still load
        // without an error.
        serveDraft(t, "{}");
        QStringList paths;
        for (const QString &n : names)
            paths << photo(t, n);
        ScanReceivingScreenState s(t.ctx());
        s.setImagePaths(paths);
        await(s.init());
        const QList<RecordedRequest> sent = t.server.requestsTo("POST", "/api/assistant/scan-receiving");
        // Leaves early, because nothing was recorded and sent.at(0) below would be out of range.
        if (names.isEmpty()) {
            QCOMPARE(sent.size(), 0);
            QCOMPARE(s.error(), "Rasm yo'q");
            return;
        }
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.at(0).hasHeader("Idempotency-Key"));
        const QJsonArray images = sent.at(0).json.toObject().value("images").toArray();
        // Guards the loop: the counts must agree before images and names are compared index by
        // index.
        QCOMPARE(images.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(images.at(i).toObject().value("mediaType").toString(), types.at(i));
            // Decoding gives back the name written by photo(), which proves both the full content
            // and the position.
            QCOMPARE(QByteArray::fromBase64(images.at(i).toObject().value("data").toString().toLatin1()),
                     names.at(i).toUtf8() + " bytes");
        }
        QCOMPARE(s.error(), "");
        QVERIFY(!s.loading());
    }

    // No answer in time: the error view; "Qayta urinish" sends the photos and
    // reads the four lists again, and a late answer to a page gone is dropped.
    void timeOutAndRetry()
    {
        TestContext t;
        serveLists(t);
        t.server.on("POST", "/api/assistant/scan-receiving", FakeReply::stall());
        ScanReceivingScreenState s(t.ctx());
        s.setImagePaths({photo(t, "page.jpg")});
        // Has to be set before init(), so the wait ends after 300 ms instead of the page's own
        // limit.
        s.setScanWait(300ms);
        await(s.init());
        QCOMPARE(s.error(), "AI javob bermadi (juda uzoq). Qayta urinib ko'ring.");
        QVERIFY(!s.loading());
        // Takes the place of the stalled reply, so the second attempt gets an answer.
        serveDraft(t, R"({"items":[{"rawName":"Choy","matchedProductId":"p1"}]})");
        s.retry();
        // Checked right after retry() without running the event loop: the page must switch to
        // loading and drop the old error before it returns.
        QVERIFY(s.loading());
        QVERIFY(s.error().isEmpty());
        QTRY_VERIFY(!s.loading());
        QCOMPARE(s.error(), "");
        QCOMPARE(s.lineRows().size(), 1);
        // One read from init() and one from retry() make two for each list.
        for (const char *path :
             {"/api/warehouses", "/api/currencies", "/api/legal-entities", "/api/receivings"})
            QCOMPARE(t.server.count("GET", path), 2);
        QCOMPARE(t.server.count("POST", "/api/assistant/scan-receiving"), 2);
        settleNetwork(t);
    }

    void draftMapping_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("lines"); // title|note|qty|price of the first two
        // "INV-42" is not a whole number, so the field takes the next one, 12 + 1 = 13. With 7
        // matched and 3 not, the banner names both counts; with none unmatched it uses the other
        // sentence.
        QTest::newRow("ten lines, three unmatched")
            << R"({"invoiceNumber":"INV-42","items":)" + items(7, 3) + "}"
            << "7 ta moslandi, 3 ta mos kelmadi — tanlang yoki o'chiring."
            << "13" << QStringList{"Mahsulot 0||1|100", "Mahsulot 1||1|100"};
        // A number given as 42.0 must appear as "42", without a decimal part.
        QTest::newRow("four matched, number 42.0")
            << R"({"invoiceNumber":42.0,"items":)" + items(4, 0) + "}"
            << "4 ta mahsulot moslandi. Tekshirib tasdiqlang."
            << "42" << QStringList{"Mahsulot 0||1|100", "Mahsulot 1||1|100"};
        QTest::newRow("no items, no number") << "{}"
                                             << "0 ta mahsulot moslandi. Tekshirib tasdiqlang."
                                             << "13" << QStringList{};
        // The bare 5 is not an object and is dropped, leaving three lines, two of them matched.
        // Numbers sent as strings are not read: price "9" becomes 0 and quantity "3" becomes the
        // default 1. The invoice number is read from a string, though, with its spaces trimmed. A
        // line without any name shows a dash.
        QTest::newRow("values missing or of another form")
            << R"({"invoiceNumber":" 7 ","items":[
                   {"matchedProductId":"p1","rawName":"Choy 1kg","matchedName":"Choy","quantity":2.5,"price":"9"},
                   5,
                   {"quantity":"3"},
                   {"matchedProductId":"p2","matchedName":"Non","rawName":"Non"}]})"
            << "2 ta moslandi, 1 ta mos kelmadi — tanlang yoki o'chiring."
            << "7"
            << QStringList{"Choy|Hujjatda: Choy 1kg|2.50|0", "—|Mahsulot mos kelmadi — bosib tanlang|1|0"};
    }
    void draftMapping()
    {
        QFETCH(QString, draft);
        QFETCH(QString, banner);
        QFETCH(QString, number);
        QFETCH(QStringList, lines);
        TestContext t;
        const auto s = scanned(t, draft);
        QCOMPARE(s->error(), "");
        QCOMPARE(s->bannerText(), banner);
        QCOMPARE(s->number(), number);
        // mid() on a shorter list returns what there is, so a draft without items compares equal
        // to the empty list. The heading below covers the full count.
        QCOMPARE(lineTexts(*s).mid(0, 2), lines);
        QCOMPARE(s->linesHeading(), "Mahsulotlar (" + QString::number(s->lineRows().size()) + ")");
        settleNetwork(t);
    }

    // The number the invoice printed, else the next one; when that cannot
    // be read the field stays empty and says why, as the editor's does.
    void numberWithoutTheNextOne_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<int>("status"); // of the receivings read
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("note");
        const QString unread = "Keyingi raqamni o'qib bo'lmadi";
        // The rows pair a draft with a status: a printed number makes a failed read harmless, so
        // the last row expects 42 and no note.
        QTest::newRow("next one read") << "{}" << 200 << "13"
                                       << "";
        QTest::newRow("next one failed") << "{}" << 500 << "" << unread;
        // Status 200 alone is not enough: the test then sends an object under "data" where a list
        // is needed, and the page must treat it like a failed read.
        QTest::newRow("next one not a list") << "{}" << 200 << "" << unread;
        QTest::newRow("printed, next one failed") << R"({"invoiceNumber":42})" << 500 << "42"
                                                  << "";
    }
    void numberWithoutTheNextOne()
    {
        QFETCH(QString, draft);
        QFETCH(int, status);
        TestContext t;
        serveLists(t);
        // The row's name picks the reply body, so renaming "next one not a list" would change what
        // that row tests.
        const QString tag = QTest::currentDataTag();
        // Must follow serveLists(), whose reply for the same path it replaces.
        t.server.on("GET", "/api/receivings",
                    FakeReply::json(status, tag.contains("not a list") ? obj(R"({"data":{"number":4}})")
                                                                       : obj(R"({"data":[{"number":12}]})")));
        serveDraft(t, draft);
        ScanReceivingScreenState s(t.ctx());
        s.setImagePaths({photo(t, "page.jpg")});
        await(s.init());
        // Failing to get the next number must not put the whole page in its error view.
        QCOMPARE(s.error(), "");
        QTEST(s.number(), "number");
        QTEST(s.numberNote(), "note");
        // Typing a number answers the complaint, so the note goes away.
        s.setNumber("20");
        QCOMPARE(s.numberNote(), "");
        settleNetwork(t);
    }

    // The header: a printed supplier the server did not know, the sheet
    // searched for it, the fallbacks of the warehouse, currency, legal
    // entity and date, and a currency change that keeps every price.
    void header()
    {
        TestContext t;
        // The supplier has names but no id, so it counts as not chosen, and its printed name is
        // kept as a hint. Warehouse w9 is not in the served list, which forces the fallback to w1.
        // The date has no time and shows as 00:00.
        const auto s = scanned(t, R"({"supplier":{"rawName":"OOO Alfa","name":"Alfa"},
            "warehouse":{"id":"w9"},"currency":{"code":"KZT"},"date":"2024-03-05","grandTotal":1500.5,
            "notes":"Demo","items":[{"matchedProductId":"p1","rawName":"Choy","quantity":2,"price":120}]})");
        QVERIFY(!s->hasSupplier());
        QCOMPARE(s->supplierName(), "Yetkazib beruvchi tanlang");
        QCOMPARE(s->printedText(), "Hujjatda: OOO Alfa");
        QCOMPARE(s->warehouseId(), "w1");
        QCOMPARE(s->currencyCode(), "KZT");
        QCOMPARE(s->currencyLabel(), "KZT");
        QCOMPARE(s->legalEntityId(), "le2");
        QCOMPARE(s->dateText(), "05.03.2024 00:00");
        QCOMPARE(s->invoiceTotalText(), "Hujjatdagi jami: 1 500,50 KZT");
        QCOMPARE(s->comment(), "Demo");

        // Changing from KZT to USD swaps the label and does not convert by rate: the price stays
        // 120 and the total is 2 × 120 = 240.
        s->chooseCurrency("USD");
        QCOMPARE(s->currencyLabel(), "$");
        QCOMPARE(lineTexts(*s), QStringList{"Choy||2|120"});
        QCOMPARE(s->lineRows().at(0).totalText, "240 $");
        QCOMPARE(s->grandTotalText(), "240 $");

        // The task cannot finish until the sheet is popped with a value, so it is held here and
        // awaited after the pop.
        auto pick = s->pickSupplierTask();
        auto &nav = t->get<Navigator>();
        QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::SupplierSheet));
        // Copied while the sheet is still on top; these are the values the page hands over, and
        // they feed the sheet built below.
        const QVariantMap options = nav.routes().last().properties;
        QCOMPARE(options.value("initialQuery").toString(), "OOO Alfa");
        t.server.on("GET", "/api/counterparties",
                    FakeReply::json(obj(R"({"data":[{"id":"cp1","name":"OOO Alfa","balance":-1500000}]})")));
        // No QML engine creates this sheet, so the test gives it the container and makes the life
        // cycle calls itself. The query and filter are set before componentComplete(), so that the
        // first search already uses them.
        SupplierSheetState sheet;
        dorvexa::testing::handContainer(sheet);
        sheet.setInitialQuery(options.value("initialQuery").toString());
        sheet.setSuppliersOnly(options.value("suppliersOnly").toBool());
        sheet.classBegin();
        sheet.componentComplete();
        QTRY_COMPARE(sheet.results().size(), 1);
        // The first request must already carry the invoice's words, with the space encoded as %20.
        QVERIFY(t.server.requestsTo("GET", "/api/counterparties")
                    .at(0)
                    .rawPathAndQuery.endsWith("?q=OOO%20Alfa&lite=1"));
        // Hands the sheet's own result type back to the pending pick, which shows that the two
        // sides agree on it.
        nav.pop(QVariant::fromValue(sheet.results().at(0)));
        await(std::move(pick));
        QCOMPARE(s->supplierName(), "OOO Alfa");
        QCOMPARE(s->printedText(), "");
        // The balance is shown in so'm even though the document is now in USD.
        QCOMPARE(s->supplierBalanceText(), "−1 500 000 so'm");
        settleNetwork(t);
    }

    // Matching lines: a line priced 0 takes the product's cost; a product
    // made for a line is found by the id the form gave, not by the
    // invoice's words; "Qo'shish" refuses a product already on the document.
    void matchingLines()
    {
        TestContext t;
        // Needed for the create step further down, which reads the point's catalogue after the
        // form closes.
        selectPoint(t);
        const auto s = scanned(t, R"({"currency":{"code":"USD","label":"USD"},"items":[
            {"rawName":"Choy qora","quantity":3},
            {"rawName":"Shakar","quantity":1,"price":120},
            {"rawName":"Choy qora 100g","quantity":2}]})");
        t.server.on("GET", "/api/products/p1/cost", FakeReply::json(obj(R"({"cost":850})")));
        t.server.on("GET", "/api/products/p2/cost", FakeReply::json(obj(R"({"cost":999})")));
        auto &nav = t->get<Navigator>();
        const QUrl picker = Routes::url(Routes::ProductPicker);

        auto first = s->pickFromCatalogTask(0);
        QVERIFY(answer(t, picker, QVariant::fromValue(product("p1", "Choy", "kg"))));
        await(std::move(first));
        QCOMPARE(nav.routes().size(), 1);
        QCOMPARE(lineTexts(*s).at(0), "Choy|Hujjatda: Choy qora|3|850");
        QCOMPARE(s->lineRows().at(0).qtyLabel, "Soni (kg)");
        // The cost is asked for in the document's currency, so it can be used as the price without
        // conversion.
        QCOMPARE(t.server.requestsTo("GET", "/api/products/p1/cost").at(0).queryValue("currency"), "USD");
        auto second = s->pickFromCatalogTask(1);
        QVERIFY(answer(t, picker, QVariant::fromValue(product("p2", "Shakar"))));
        await(std::move(second));
        QCOMPARE(lineTexts(*s).at(1), "Shakar||1|120"); // the invoice's price stays
        // A line that already has a price must not even ask for the cost; the reply of 999 would
        // show if it did.
        QCOMPARE(t.server.count("GET", "/api/products/p2/cost"), 0);

        // The catalogue after the save holds an older product the invoice's
        // words find first.
        t.server.on("GET", "/api/retail-pos/products", FakeReply::json(obj(R"({"data":[
            {"id":"p-old","name":"Choy qora 100g eski"},{"id":"p-new","name":"Qora choy","unit":"pachka"}]})")));
        // A cost of 0 leaves the new line's price at 0.
        t.server.on("GET", "/api/products/p-new/cost", FakeReply::json(obj(R"({"cost":0})")));
        // The form opens with the words printed on the invoice as the suggested name. Its answer
        // is a map holding the id, so the line ends as "Qora choy" and not as the older product
        // whose name begins with the same words.
        auto create = s->createForLineTask(2);
        QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::ProductForm));
        QCOMPARE(nav.routes().last().properties.value("initialName").toString(), "Choy qora 100g");
        nav.pop(QVariantMap{{"saved", true}, {"productId", "p-new"}});
        await(std::move(create));
        QCOMPARE(lineTexts(*s).at(2), "Qora choy|Hujjatda: Choy qora 100g|2|0");
        QVERIFY(s->allMatched());

        // A form that tells no id: the user is asked to pick.
        s->removeLine(2);
        auto manual = s->addManualLineTask();
        QVERIFY(answer(t, picker, QVariant::fromValue(product("p1", "Choy", "kg"))));
        await(std::move(manual));
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Bu mahsulot allaqachon qo'shilgan");
        QCOMPARE(s->lineRows().size(), 2);
        t.server.on("GET", "/api/products/p3/cost", FakeReply::json(obj(R"({"cost":4500})")));
        // The task was moved from above; assigning a new one makes the variable usable again. p3
        // is new to the document, so it is added with quantity 1, price 4500 and no invoice note.
        manual = s->addManualLineTask();
        QVERIFY(answer(t, picker, QVariant::fromValue(product("p3", "Tuz"))));
        await(std::move(manual));
        QCOMPARE(lineTexts(*s).at(2), "Tuz||1|4500");
        settleNetwork(t);
    }

    // A cost answer fills the price only of a line still there, still
    // priced 0 and still matched to that product.
    void costAnswer_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing changed") << "" << QStringList{"Choy|Hujjatda: Choy qora|3|850", "Tuz||1|0"};
        QTest::newRow("price typed") << "type" << QStringList{"Choy|Hujjatda: Choy qora|3|5", "Tuz||1|0"};
        QTest::newRow("line removed") << "remove" << QStringList{"Tuz||1|0"};
        QTest::newRow("matched again") << "rematch" << QStringList{"Tuz|Hujjatda: Choy qora|3|0", "Tuz||1|0"};
    }
    void costAnswer()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, lines);
        TestContext t;
        const auto s = scanned(t, R"({"items":[{"rawName":"Choy qora","quantity":3},
                                              {"rawName":"Tuz","matchedProductId":"p9","quantity":1}]})");
        t.server.on("GET", "/api/products/p1/cost", FakeReply::json(obj(R"({"cost":850})")));
        t.server.on("GET", "/api/products/p9/cost", FakeReply::json(obj(R"({"cost":0})")));
        // The serial belongs to the line, not to its position. After the first line is removed,
        // index 0 is "Tuz", and an answer tied to the index would fill the wrong row.
        const int serial = s->lineList().at(0).serial;
        // Started but not awaited, so the change below happens while the cost request is open.
        auto assign = s->assignProduct(serial, product("p1", "Choy"));
        // Before the answer can come.
        if (meanwhile == "type")
            s->editPrice(0, "5");
        else if (meanwhile == "remove")
            s->removeLine(0);
        else if (meanwhile == "rematch")
            await(s->assignProduct(serial, product("p9", "Tuz")));
        // Lets the late answer arrive before the lines are compared.
        await(std::move(assign));
        QCOMPARE(lineTexts(*s), lines);
        settleNetwork(t);
    }

    // A product made while the form tells no id, or with no point selected.
    void createdProductNotFound_data()
    {
        QTest::addColumn<bool>("point");
        QTest::addColumn<QString>("snack");
        QTest::newRow("no id told") << true << "Mahsulot yaratildi — ro'yxatdan tanlang";
        QTest::newRow("no point") << false << "";
    }
    void createdProductNotFound()
    {
        QFETCH(bool, point);
        QFETCH(QString, snack);
        TestContext t;
        if (point)
            selectPoint(t);
        // The product's name contains the invoice's words, so matching by name would find it; the
        // line must stay unmatched all the same.
        t.server.on("GET", "/api/retail-pos/products",
                    FakeReply::json(obj(R"({"data":[{"id":"p-old","name":"Choy qora eski"}]})")));
        const auto s = scanned(t, R"({"items":[{"rawName":"Choy qora","quantity":3}]})");
        auto create = s->createForLineTask(0);
        // The form answers with a plain true instead of a map, so there is no id to look for.
        QVERIFY(answer(t, Routes::url(Routes::ProductForm), true));
        await(std::move(create));
        QCOMPARE(lastSnack(t->get<Snackbar>()), snack);
        QVERIFY(!s->allMatched());
        // With a point the catalogue is read once after the form; without one there is nothing to
        // read and no message appears.
        QCOMPARE(t.server.count("GET", "/api/retail-pos/products"), point ? 1 : 0);
        settleNetwork(t);
    }

    void save_data()
    {
        QTest::addColumn<QString>("draft");
        // The status serves both as the server's answer and as the sign that a request is expected
        // at all.
        QTest::addColumn<int>("status"); // 0: nothing is sent
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QString>("sentItems");
        // Ends in a comma so that it can be put in front of "items" in the drafts below.
        const QString supplier = R"("supplier":{"id":"cp1","name":"Alfa","rawName":"OOO Alfa"},)";
        QTest::newRow("no supplier") << R"({"items":[{"matchedProductId":"p1","quantity":1}]})" << 0
                                     << "Yetkazib beruvchini tanlang"
                                     << "";
        // The three unmatched lines have quantity 1 and so stop the save; the message counts them.
        QTest::newRow("three unmatched with quantities")
            << "{" + supplier + R"("items":)" + items(1, 3) + "}" << 0
            << "3 ta mahsulot mos kelmadi — tanlang yoki o'chiring"
            << "";
        // Neither line has a quantity: the unmatched one does not block, the matched one is not
        // sent, and so no items remain.
        QTest::newRow("nothing left to send")
            << "{" + supplier +
                   R"("items":[{"matchedProductId":"p1","quantity":0},{"rawName":"X","quantity":0}]})"
            << 0 << "Kamida bitta mahsulot qo'shing"
            << "";
        QTest::newRow("created, unmatched at 0 skipped")
            << "{" + supplier +
                   R"("items":[{"matchedProductId":"p1","quantity":2,"price":1.5},{"rawName":"X","quantity":0}]})"
            << 201 << "Kirim #57 yaratildi — qoldiq oshdi"
            << R"([{"price":1.5,"productId":"p1","quantity":2}])";
        // The server's own error text is "Ruxsat berilmagan", but for a 403 the page shows its own
        // message.
        QTest::newRow("refused")
            << "{" + supplier +
                   R"("invoiceNumber":5,"items":[{"matchedProductId":"p1","quantity":2,"price":3}]})"
            << 403 << "Kirim faqat administrator uchun"
            << R"([{"price":3,"productId":"p1","quantity":2}])";
    }
    void save()
    {
        QFETCH(QString, draft);
        QFETCH(int, status);
        QFETCH(QString, snack);
        QFETCH(QString, sentItems);
        TestContext t;
        // For the rows with status 0 this reply is never used, since the test requires that no
        // request is sent.
        t.server.on("POST", "/api/receivings",
                    status == 201
                        ? FakeReply::json(201, obj(R"({"data":{"id":"r57","number":57,"total":3}})"))
                        : FakeReply::json(status, obj(R"({"error":"Ruxsat berilmagan"})")));
        const auto s = scanned(t, draft);
        // Attached before the save, as a spy misses signals sent earlier.
        QSignalSpy finished(s.get(), &ScanReceivingScreenState::finished);
        // Kept to show that a save, done, refused or stopped early, leaves the lines as they were.
        const QStringList before = lineTexts(*s);
        if (status == 201)
            s->setNumber("12a"); // not a whole number: none is sent
        await(s->saveTask());
        QCOMPARE(lastSnack(t->get<Snackbar>()), snack);
        const QList<RecordedRequest> sent = t.server.requestsTo("POST", "/api/receivings");
        QCOMPARE(sent.size(), status ? 1 : 0);
        QCOMPARE(finished.size(), status == 201 ? 1 : 0);
        QVERIFY(!s->saving());
        QCOMPARE(lineTexts(*s), before);
        if (!status)
            return;
        const QJsonObject body = sent.at(0).json.toObject();
        // QJsonObject keeps its keys sorted, so the compact text has a fixed order: price,
        // productId, quantity.
        QCOMPARE(QJsonDocument(body.value("items").toArray()).toJson(QJsonDocument::Compact),
                 sentItems.toUtf8());
        QCOMPARE(body.value("counterpartyId").toString(), "cp1");
        // The drafts name no warehouse, entity or currency, so these are the defaults the page
        // took from the served lists.
        QCOMPARE(body.value("warehouseId").toString(), "w1");
        QCOMPARE(body.value("legalEntityId").toString(), "le2");
        QCOMPARE(body.value("currency").toString(), "UZS");
        // The refused row printed number 5 and sends it; the created row had "12a" typed, so the
        // key must be left out altogether.
        QCOMPARE(body.contains("number"), status == 403);
        QVERIFY(sent.at(0).hasHeader("Idempotency-Key"));
        if (status == 201)
            QCOMPARE(finished.at(0).at(0), QVariant(true));
    }
};

} // namespace test_scan_receiving

using test_scan_receiving::ScanReceivingTest;
// The macro needs the class name without its namespace, hence the using line above. The moc file
// is included below because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(ScanReceivingTest)
#include "test_scan_receiving.moc"
