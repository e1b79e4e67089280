/*
 * Drives the product form inside the full shell window, against a fake server that answers by
 * method and path. Each test registers its replies first, then opens the shell, then calls
 * openForm, a coroutine that stays suspended while the test clicks and types. Saving or popping
 * the form resumes it, and it fills `result`, which tells the test that the form has closed. The
 * checks compare recorded requests with what was entered, and end with the QML warnings the window
 * collected.
 */
#include "../support/shell_window.h"
#include "product_form_fixture.h"

using namespace productform_test;

namespace {

// What the shell and the form read on the way in.
void serveShellAndForm(TestContext &t)
{
    shell::serveBackground(t);
    shell::servePoints(t, {"A"});
    serveReferences(t);
}

// The form opened through its route; `result` gets what it closes with.
QCoro::Task<> openForm(TestContext &t, ProductFormArgs args, std::optional<bool> &result,
                       QString *savedId = nullptr)
{
    // Suspends here until the form's route closes. `t` and `result` are references held across
    // that wait, so callers declare them before the task and keep them until it ends.
    const ProductFormResult closed = co_await ProductRoutes::openProductFormFor(t->get<Navigator>(), args);
    if (savedId)
        *savedId = closed.productId;
    // Set last, so a test that has waited for `result` can read `savedId` at once.
    result = closed.saved;
}

} // namespace

class TestProductWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The form as a page of the window: fields, both sheets by keyboard, the
    // save and the true it closes with.
    void createThroughTheWindow()
    {
        TestContext t;
        serveShellAndForm(t);
        t.server.on("GET", "/api/counterparties",
                    FakeReply::json(obj(R"({"data":[{"id":"cp1","name":"Ali Savdo","phone":"+998901234567"},
                                                    {"id":"cp2","name":"Baraka"}]})")));
        t.server.on("POST", "/api/products", FakeReply::json(201, obj(R"({"data":{"id":"p9"}})")));
        const auto window = openShell(t);
        QVERIFY(window);
        AppWindow &w = *window;

        std::optional<bool> result;
        ProductFormArgs args;
        args.initialName = QStringLiteral("Coca-Cola 1L");
        args.initialBarcode = QStringLiteral("4780000000017");
        QString savedId;
        // The task starts at the call and runs on while the test acts; awaiting it here would
        // block before anything could be clicked.
        auto running = openForm(t, args, result, &savedId);
        QTRY_VERIFY(w.find("productCreateScreen"));
        QTRY_VERIFY(w.find("saveButton"));
        QVERIFY(w.clickNamed("addBarcode"));
        QTRY_VERIFY(w.find("barcodeRow1"));
        saveScreenshot(w.window, "form-create");

        QVERIFY(w.clickNamed("countryField"));
        QTRY_VERIFY(w.find("countrySearch"));
        // Key events go to the focused item, so typing sooner could lose the first letters.
        QTRY_VERIFY(w.find("countrySearch")->hasActiveFocus());
        for (const char key : {'k', 'o', 'r'})
            QTest::keyClick(w.window, key);
        // One step down the matches for "kor"; the choice must come out as KP in the request.
        QTest::keyClick(w.window, Qt::Key_Down);
        saveScreenshot(w.window, "country-sheet");
        QTest::keyClick(w.window, Qt::Key_Enter);
        QTRY_VERIFY(!w.find("countrySheet"));

        QVERIFY(w.clickNamed("supplierField"));
        QTRY_VERIFY(w.find("supplierList"));
        QTRY_VERIFY(w.find("supplierSearch")->hasActiveFocus());
        // One step down the served list of two reaches cp2, the id expected in the request.
        QTest::keyClick(w.window, Qt::Key_Down);
        saveScreenshot(w.window, "supplier-sheet");
        // Return here and Enter, the keypad key, in the country sheet: both have to confirm a
        // choice.
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(!w.find("supplierSheet"));

        QVERIFY(w.clickNamed("saveButton"));
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, true);
        QCOMPARE(savedId, "p9"); // the opener learns which product was made
        const QJsonObject sent = lastJson(t, "POST", "/api/products");
        QCOMPARE(sent.value("name"), QJsonValue("Coca-Cola 1L"));
        QCOMPARE(sent.value("barcode"), QJsonValue("4780000000017"));
        QCOMPARE(sent.value("countryCode"), QJsonValue("KP"));
        QCOMPARE(sent.value("supplierId"), QJsonValue("cp2"));
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // Typed barcodes stay what the form holds: a generated code replaces the
    // typed one on screen and in the request, and removing a row above keeps
    // the typed code in the row that moves up.
    void barcodeRowsShowWhatIsSent_data()
    {
        QTest::addColumn<bool>("removeAbove");
        QTest::newRow("generated over typed") << false;
        QTest::newRow("row above removed") << true;
    }
    void barcodeRowsShowWhatIsSent()
    {
        QFETCH(bool, removeAbove);
        TestContext t;
        serveShellAndForm(t);
        t.server.on("POST", "/api/products", FakeReply::json(201, obj(R"({"data":{"id":"p9"}})")));
        const auto window = openShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        std::optional<bool> result;
        ProductFormArgs args;
        args.initialName = QStringLiteral("Non");
        auto running = openForm(t, args, result);
        QTRY_VERIFY(w.find("saveButton"));
        QVERIFY(w.clickNamed("addBarcode"));
        QTRY_VERIFY(w.find("barcodeRow1"));
        // Looks the input up again on each call, because a row's number changes when one above it
        // goes. The search is limited to that row, as the rows share the name barcodeField. The
        // row must exist, since the field found is dereferenced.
        const auto box = [&](int row) {
            return w.find("barcodeField", w.find(QString("barcodeRow%1").arg(row)))
                ->property("input")
                .value<QQuickItem *>();
        };
        // Row 1 is typed into when row 0 is to be removed; otherwise row 0 is, and a code is then
        // generated over its text.
        const int typedRow = removeAbove ? 1 : 0;
        w.click(box(typedRow));
        QTRY_VERIFY(box(typedRow)->hasActiveFocus());
        QmlHarness::typeText(w.window, "111");
        QCOMPARE(box(typedRow)->property("text").toString(), "111");

        QString expected = QStringLiteral("111");
        if (removeAbove) {
            // Row 0 must be the one that goes: it was left untyped, so if row 1 went instead,
            // box(0) would not show 111 below.
            QVERIFY(w.clickNamed("removeBarcode"));
            QTRY_VERIFY(!w.find("barcodeRow1"));
        } else {
            w.click(w.find("generateBarcode", w.find("barcodeRow0")));
            // The generated code isn't known beforehand, so the test waits for the text to change
            // and takes the expected value from the screen.
            QTRY_VERIFY(box(0)->property("text").toString() != "111");
            expected = box(0)->property("text").toString();
            QCOMPARE(expected.size(), 13);
        }
        QCOMPARE(box(0)->property("text").toString(), expected);
        QVERIFY(w.clickNamed("saveButton"));
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, true);
        const QJsonObject sent = lastJson(t, "POST", "/api/products");
        QCOMPARE(sent.value("barcode"), QJsonValue(expected));
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // Edit mode, and leaving without a save gives no result.
    void editAndLeave()
    {
        TestContext t;
        serveShellAndForm(t);
        t.server.on("GET", "/api/products/p1", FakeReply::json(QJsonObject{{"data", storedProduct()}}));
        const auto window = openShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        std::optional<bool> result;
        ProductFormArgs args;
        args.productId = QStringLiteral("p1");
        auto running = openForm(t, args, result);
        QTRY_VERIFY(w.find("stockCard"));
        QVERIFY(!w.find("addBarcode"));
        saveScreenshot(w.window, "form-edit");

        // An emptied barcode is marked under its field and nothing is sent.
        QQuickItem *barcode = w.find("barcodeField");
        QVERIFY(barcode);
        auto *barcodeBox = barcode->property("input").value<QQuickItem *>();
        w.click(barcodeBox);
        QTRY_VERIFY(barcodeBox->hasActiveFocus());
        // Selecting the whole text first lets one Backspace empty the field, whatever code was
        // stored.
        QTest::keySequence(w.window, QKeySequence::SelectAll);
        QTest::keyClick(w.window, Qt::Key_Backspace);
        QCOMPARE(barcodeBox->property("text").toString(), QString());
        QVERIFY(w.clickNamed("saveButton"));
        // Looked up inside the barcode field, so that another field's helper can't satisfy the
        // check.
        QQuickItem *helper = w.find("fieldHelper", barcode);
        QTRY_COMPARE(helper->property("text").toString(), "Shtrix-kod kiriting");
        QVERIFY(helper->isVisible());
        QVERIFY(t.server.requestsTo("PUT", "/api/products/p1").isEmpty());
        QVERIFY(!result.has_value());
        // Popping without a value closes the route; openForm then resumes and stores false, so
        // `result` goes from unset to false.
        t->get<Navigator>().pop();
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, false);
        // The stored picture is not served here; its load may fail at any time.
        const QStringList shown = w.warnings.messages.filter(QRegularExpression("^(?!.*QQuickImage)"));
        // The filter keeps messages that don't mention QQuickImage, so a failed picture load
        // passes while other warnings still fail the test.
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
        // The shell's own requests end before the context does.
        shell::settle(t);
    }
};

QTEST_MAIN(TestProductWindow)
#include "test_product_window.moc"
