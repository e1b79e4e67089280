/*
 * Checks the product sheet's search without a window: the pause before asking, the stock lookup
 * that follows, picking a row, and late or broken answers. Text goes in through setQuery, a timer
 * holds it back, the products are fetched, and then, if there is a warehouse, their stock. The
 * tests read the resulting rows and count the requests on the fake server, since a wrong extra
 * request would not show in the rows. Most of them share the three products in kOils, chosen for
 * their gaps and odd values.
 */
#include "sale_edit_fixture.h"

#include <QSignalSpy>

namespace test_sale_product_sheet {
using namespace saleedit_test;

namespace {
// Follows the order in which QML makes an object: classBegin, then the properties, then
// componentComplete. The container goes in before all of these. The caller owns the sheet.
std::unique_ptr<SaleProductSheetState> openSheet(const QString &warehouseId)
{
    auto sheet = std::make_unique<SaleProductSheetState>();
    // Pure logic checks make it without any container.
    if (AppContext *c = dorvexa::testing::container())
        (*sheet).setContainer(*c);
    sheet->classBegin();
    sheet->setProperty("warehouseId", warehouseId);
    sheet->componentComplete();
    return sheet;
}

// Sends the text as a user would, one letter more each time: "moy" gives "m", "mo", "moy". An
// empty text makes no call at all.
void typeQuery(SaleProductSheetState &sheet, const QString &text)
{
    for (qsizetype i = 1; i <= text.size(); ++i)
        sheet.setQuery(text.left(i));
}

// Three oils: productNumber 15 without an article, one without stock, one
// with a text number and every code.
const char *kOils = R"({"data":[
    {"id":"p1","name":"Moy 1L","productNumber":15,"article":"","barcode":"478","salePriceBase":21000,"available":9},
    {"id":"p2","name":"Moy 5L","salePrice":15000,"available":0},
    {"id":"p3","productNumber":"A1","article":"M-3","barcode":"","salePrice":"x","available":2}]})";
} // namespace

// Each test makes its own TestContext, so replies and request counts do not carry over from one to
// the next.
class TestSaleProductSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Typing quickly asks once after the pause, then the stock of what was
    // found in the sale's warehouse, ids in the answer's order.
    void searchesAfterThePauseWithStock()
    {
        TestContext t;
        t.server.on("GET", "/api/products", FakeReply::json(obj(kOils)));
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(obj(R"({"data":{"p1":3,"p2":0}})")));
        auto sheet = openSheet("w1");
        QCOMPARE(SaleProductSheetState::kSearchMs, 300);
        typeQuery(*sheet, "moy");
        // Lets anything already queued run, so a request sent straight from a key press would be
        // counted here. The 300 ms pause is not over yet.
        QVERIFY(eventsDrained());
        QCOMPARE(t.server.count("GET", "/api/products"), 0);
        QTRY_COMPARE(sheet->results().size(), 3);
        QVERIFY(!sheet->loading());
        // Waiting for the network to settle before counting lets a late second search show up as a
        // 2.
        QVERIFY(networkIdle(t));
        QCOMPARE(t.server.count("GET", "/api/products"), 1);
        const auto searched = t.server.requestsTo("GET", "/api/products").first();
        QCOMPARE(searched.queryValue("q"), QStringLiteral("moy"));
        QCOMPARE(searched.queryValue("type"), QStringLiteral("PRODUCT"));
        const auto stock = t.server.requestsTo("GET", "/api/retail-pos/stock");
        QCOMPARE(stock.size(), 1);
        QCOMPARE(stock.first().queryValue("warehouseId"), QStringLiteral("w1"));
        // All three ids are asked for, even p2, whose own "available" is 0: the product's figure
        // does not decide whether the warehouse is asked.
        QCOMPARE(stock.first().queryValue("productIds"), QStringLiteral("p1,p2,p3"));

        const auto rows = sheet->results();
        // Codes that are empty or missing leave out their label too: p1 has an empty article, so
        // only its number and barcode are joined. p2 has none, which gives an empty string below.
        QCOMPARE(rows.at(0).codes, QStringLiteral("kod: 15 · shtrix: 478"));
        QCOMPARE(rows.at(0).price, 21000.0);
        // The warehouse's 3 wins over the product's own "available" of 9.
        QCOMPARE(rows.at(0).stock, 3.0);
        QCOMPARE(rows.at(1).codes, QString());
        QCOMPARE(rows.at(1).price, 15000.0);
        QVERIFY(!rows.at(1).inStock());
        // p3 has no name, so a dash stands in, and its price is the text "x", which reads as 0
        // instead of dropping the row.
        QCOMPARE(rows.at(2).name, QStringLiteral("—"));
        QCOMPARE(rows.at(2).codes, QStringLiteral("kod: A1 · art: M-3"));
        QCOMPARE(rows.at(2).price, 0.0);
        QCOMPARE(rows.at(2).stock, 0.0); // missing from the warehouse's answer
    }

    // A row with stock closes the sheet with its map; one without says so
    // for 900 ms and stays.
    void pickingNeedsStock()
    {
        TestContext t;
        // Made before the picks so that it catches the message, which is expected as soon as
        // choose() returns.
        SnackLog snacks(t);
        t.server.on("GET", "/api/products", FakeReply::json(obj(kOils)));
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(obj(R"({"data":{"p1":3,"p2":0}})")));
        auto sheet = openSheet("w1");
        QSignalSpy chosen(sheet.get(), &SaleProductSheetState::chosen);
        sheet->setQuery("moy");
        QTRY_COMPARE(sheet->results().size(), 3);
        // Row 1 is p2, with 0 in stock.
        sheet->choose(1);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(snacks.texts, QStringList{"Bu mahsulot shu omborda yo'q"});
        QCOMPARE(snacks.bar.shownMs(), 900);
        sheet->choose(0);
        QCOMPARE(chosen.size(), 1);
        // What the signal carries must turn back into a ProductHit, as the editor takes the
        // product in that form.
        const std::optional<ProductHit> picked = ProductHit::fromVariant(chosen.first().first());
        QVERIFY(picked);
        QCOMPARE(picked->id, QStringLiteral("p1"));
        QCOMPARE(picked->price(), 21000.0);
        // Only rows 0 to 2 exist; an index past the end is ignored, with no signal and no crash.
        sheet->choose(7); // no such row
        QCOMPARE(chosen.size(), 1);
    }

    // Without a warehouse the stock is each product's own "available" and
    // nothing more is asked; a failed stock read leaves nothing to pick.
    void stockSources_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<FakeReply>("stockReply");
        QTest::addColumn<QList<double>>("stock");
        QTest::addColumn<int>("stockGets");
        // The figures 9, 0 and 2 are the "available" values from kOils, and the count of 0 shows
        // that the stock address was not called.
        QTest::newRow("no warehouse") << "" << FakeReply::json(QJsonObject()) << QList<double>{9, 0, 2} << 0;
        QTest::newRow("stock read fails") << "w1" << FakeReply::json(500, QJsonObject()) << QList<double>{0, 0, 0}
                                          << 1;
        // Text "3" and null are not numbers and p2 is missing, so all three read as 0. The sheet
        // does not fall back on "available" once a warehouse is set.
        QTest::newRow("stock of wrong kind") << "w1" << FakeReply::json(obj(R"({"data":{"p1":"3","p3":null}})"))
                                             << QList<double>{0, 0, 0} << 1;
    }
    void stockSources()
    {
        QFETCH(QString, warehouse);
        QFETCH(FakeReply, stockReply);
        QFETCH(QList<double>, stock);
        QFETCH(int, stockGets);
        TestContext t;
        t.server.on("GET", "/api/products", FakeReply::json(obj(kOils)));
        t.server.on("GET", "/api/retail-pos/stock", stockReply);
        auto sheet = openSheet(warehouse);
        sheet->setQuery("moy");
        // The rows are expected even when the stock read fails: the products stay listed, only
        // with nothing to pick.
        QTRY_COMPARE(sheet->results().size(), 3);
        QVERIFY(networkIdle(t));
        QList<double> shown;
        for (const SaleProductRow &row : sheet->results())
            shown << row.stock;
        QCOMPARE(shown, stock);
        QCOMPARE(t.server.count("GET", "/api/retail-pos/stock"), stockGets);
    }

    // Clearing the text empties the list without asking; a failed search
    // shows the same as finding nothing.
    void clearingAndFailures()
    {
        TestContext t;
        t.server.on("GET", "/api/products", FakeReply::json(obj(kOils)));
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(obj(R"({"data":{"p1":3}})")));
        auto sheet = openSheet("w1");
        sheet->setQuery("moy");
        QTRY_COMPARE(sheet->results().size(), 3);
        typeQuery(*sheet, QString());
        // Blanks alone count as no text, so this empties the list and the request count stays at
        // 1.
        sheet->setQuery(QStringLiteral("  "));
        QTRY_COMPARE(sheet->results().size(), 0);
        QVERIFY(networkIdle(t));
        QCOMPARE(t.server.count("GET", "/api/products"), 1);

        // The status is 200 but the body is not valid JSON, so the failure comes from reading the
        // answer and not from its status.
        t.server.on("GET", "/api/products", FakeReply::text(200, "{not json"));
        sheet->setQuery("moy");
        // The list is already empty, so its size cannot tell when the search is over. The test
        // waits for the request to go out and then for loading to end.
        QTRY_COMPARE(t.server.count("GET", "/api/products"), 2);
        QTRY_VERIFY(!sheet->loading());
        QCOMPARE(sheet->results().size(), 0);
    }

    // Only the newest search is shown, whatever order the answers come in.
    void olderAnswersDropped()
    {
        TestContext t;
        // The answer depends on the text asked for, and only "moy" is held back by 400 ms. "moyka"
        // goes out about 300 ms after it and is answered at once, so the older answer comes in
        // last.
        t.server.on("GET", "/api/products", [](const RecordedRequest &r) {
            FakeReply reply = FakeReply::json(r.queryValue("q") == "moy"
                                                  ? obj(R"({"data":[{"id":"old","name":"Old","available":1}]})")
                                                  : obj(R"({"data":[{"id":"new","name":"New","available":1}]})"));
            if (r.queryValue("q") == "moy")
                reply.delayMs = 400;
            return reply;
        });
        // No warehouse means no stock requests, which leaves the product answers as the only ones
        // racing.
        auto sheet = openSheet(QString());
        sheet->setQuery("moy");
        // The first search must have gone out before the text changes; otherwise the pause would
        // start again and only "moyka" would be asked.
        QTRY_COMPARE(t.server.count("GET", "/api/products"), 1);
        sheet->setQuery("moyka");
        QTRY_COMPARE(t.server.count("GET", "/api/products"), 2);
        // Idle means the held back answer has come in too, and draining the events gives the sheet
        // its chance to handle it. Checking earlier would pass without testing anything.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(eventsDrained());
        QCOMPARE(sheet->results().size(), 1);
        QCOMPARE(sheet->results().first().id, QStringLiteral("new"));

        // Clearing while an answer is on its way keeps the list empty.
        sheet->setQuery("moy");
        QTRY_COMPARE(t.server.count("GET", "/api/products"), 3);
        // The "moy" answer is still up to 400 ms away, so clearing has to make the sheet drop it,
        // not just empty the rows.
        sheet->setQuery(QString());
        QTRY_VERIFY(networkIdle(t));
        QTRY_COMPARE(sheet->results().size(), 0);
        // Checked once more after the queue has run, in case the late answer fills the list again
        // after it was seen empty.
        QVERIFY(eventsDrained());
        QCOMPARE(sheet->results().size(), 0);
    }
};

} // namespace test_sale_product_sheet

using test_sale_product_sheet::TestSaleProductSheet;
QTEST_MAIN(TestSaleProductSheet)
#include "test_sale_product_sheet.moc"
