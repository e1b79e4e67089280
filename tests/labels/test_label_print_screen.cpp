/*
 * Checks the label printing page from its state object up to the loaded QML page. Each test builds
 * its own TestContext, and most then load a LabelPrintScreenState through screen(), change counts
 * or settings, and compare the texts, totals and print results. Printing is followed along two
 * routes: printTask(true) posts a job to the fake server, while printTask(false) goes to a
 * RecordingPrintService. Replies, the point and the recorder are set up before the page is
 * created, because the page starts loading its rows at once. The last two tests build the page in
 * a window with the same catalogue.
 */
#include "backoffice/pos_session_controller.h"
#include "core/secure_store.h"
#include "core/settings.h"
#include "core/snackbar.h"
#include "data/db/app_database.h"
#include "features/labels/label_print_screen_state.h"
#include "qml_harness.h"
#include "recording_print_service.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The thousands separator in the expected prices. An ordinary space in its place would look the
// same in a failure message but would not compare equal.
const QString kNbsp(QChar(0x00A0));

// Builds a catalogue row for point "P". The barcode is optional so that a missing one
// (std::nullopt) and an empty one can both be stored.
ProductsCompanion product(const QString &id, const QString &name, std::optional<QString> barcode, double sale,
                          double retail)
{
    ProductsCompanion p = ProductsCompanion::insert(id, "P", name);
    p.barcode = barcode;
    p.salePrice = sale;
    p.retailPrice = retail;
    return p;
}

// A selected point "Chilonzor" with three products in its local catalogue.
void selectPoint(TestContext &t)
{
    // Registered before selectPoint() below, so a shift request made during the selection already
    // finds its 404 answer.
    t.server.on("GET", "/api/retail-shifts", FakeReply::json(404, QJsonObject{{"error", "Smena yo'q"}}));
    await(t->get<AppDatabase>().upsertPoints({RetailPointsCompanion::insert("P", "Chilonzor", "W")}));
    // The prices cover the choice the page has to make: "a" has both and shows retail 45000, "b"
    // has retail 0 and falls back to sale 5000, "c" has only a retail price and an empty barcode.
    await(t->get<AppDatabase>().replaceProducts(
        "P",
        {product("a", "Moy filtri", QString("4780012345678"), 40000, 45000),
         product("b", "Salfetka", std::nullopt, 5000, 0), product("c", "Shamlar", QString(""), 0, 12000)}));
    await(t->get<PosSessionController>().selectPoint(RetailPoint{"P", "Chilonzor", "W", {}, {}, {}, {}, {}}));
}

// Four rows for 2 + 3 + 1 + 1 = 7 labels. Product "a" comes twice and "gone" is not in the
// catalogue, so the tests see both a repeated and an unknown product.
QList<LabelSourceItem> source()
{
    return {{"Moy filtri", "a", 2}, {"Salfetka", "b", 3}, {"Eski tovar", "gone", 1}, {"Moy filtri", "a", 1}};
}

// Returns the page once its rows are loaded. A timeout only logs a warning and still returns the
// state, so the failure then shows in the caller's comparisons.
std::unique_ptr<LabelPrintScreenState> screen(TestContext &t, QList<LabelSourceItem> rows = source())
{
    auto s = std::make_unique<LabelPrintScreenState>(t.ctx(), std::move(rows));
    if (!QTest::qWaitFor([&] { return !s->loading(); }))
        qWarning("the label page did not load");
    return s;
}

// Reads a cell by role name, as a QML delegate would. The cast is there because rows() is called
// on a non-const state. A misspelt name makes key() return 0, which is Qt::DisplayRole, so it
// would read another role rather than stop.
QString role(const LabelPrintScreenState &s, int row, const char *name)
{
    auto &model = *const_cast<LabelPrintScreenState &>(s).rows();
    return model.data(model.index(row), model.roleNames().key(name)).toString();
}

// Puts a recording print service into the context and returns it for inspection. The downcast
// holds because the object handed over on the same line is a RecordingPrintService. Tests call
// this before they create the page.
RecordingPrintService &recorder(TestContext &t)
{
    return static_cast<RecordingPrintService &>(
        t->provide<PrintService>(std::make_unique<RecordingPrintService>(t.ctx())));
}

} // namespace

class LabelPrintScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsFromTheLocalCatalogue()
    {
        TestContext t;
        selectPoint(t);
        auto s = screen(t);
        // The repeated product keeps its own row: four source items give four rows, not three
        // merged ones.
        QCOMPARE(s->rows()->rowCount(), 4);
        // Retail price first, else the sale price; unknown products have no barcode and cost 0.
        QCOMPARE(role(*s, 0, "subtitle"), "4780012345678 · 45" + kNbsp + "000 so'm");
        // Without a barcode the subtitle is the price alone, with no leading dot separator.
        QCOMPARE(role(*s, 1, "subtitle"), "5" + kNbsp + "000 so'm");
        QCOMPARE(role(*s, 2, "subtitle"), QString("0 so'm"));
        QCOMPARE(role(*s, 3, "name"), QString("Moy filtri"));
        QCOMPARE(s->total(), 7);
        QCOMPARE(s->summary(), QString("Jami: 7 yorliq · 58x40 mm"));
        QCOMPARE(s->toggleText(), QString("Belgini olish"));
        QCOMPARE(s->printerText(), QString("Yorliq printeri: tanlanmagan (dialog)"));

        // Count texts: digits only, at most three; anything not a number counts 0.
        s->setCountText(1, "");
        // An empty count takes the row's 3 labels out of the total: 7 - 3 = 4.
        QCOMPARE(s->total(), 4);
        s->setCountText(1, "12a");
        QCOMPARE(role(*s, 1, "countText"), QString("12"));
        s->setCountText(1, "100000");
        // The text is cut to its first three digits, giving 100. It is not lowered to the largest
        // count, 999.
        QCOMPARE(role(*s, 1, "countText"), QString("100"));
        s->setSelected(0, false);
        // Row 0 and its 2 labels no longer count, which leaves 100 + 1 + 1 = 102.
        QCOMPARE(s->total(), 102);
        QCOMPARE(s->toggleText(), QString("Hammasi"));

        // The quick bar.
        s->setAllToOne();
        // Four rows at one label each. Row 0 was switched off above, so this also shows that
        // setAllToOne() selects rows again.
        QCOMPARE(s->total(), 4);
        // With every row selected, toggleAll() clears the selection; called again below, with none
        // selected, it selects them all.
        s->toggleAll();
        QCOMPARE(s->total(), 0);
        QVERIFY(!s->canPrint());
        QCOMPARE(s->toggleText(), QString("Hammasi"));
        s->toggleAll();
        // Brings back the opener's quantities, 2 + 3 + 1 + 1, whatever was typed or set since.
        s->resetToReceived();
        QCOMPARE(s->total(), 7);
    }

    // An empty source still finishes loading. print() then refuses with a message, which is
    // already in the history when the call returns.
    void noRowsAndNoPoint()
    {
        TestContext t;
        auto s = screen(t, {});
        QCOMPARE(s->toggleText(), QString("Belgini olish"));
        QCOMPARE(s->total(), 0);
        QVERIFY(!s->canPrint());
        s->print();
        QCOMPARE(lastSnack(t->get<Snackbar>()), QString("Chop etish uchun mahsulot tanlang"));
    }

    // Changes the label settings through the page's buttons and through SettingsController, and
    // expects the page's texts to follow both. The page's own calls return before the new value
    // shows, hence the QTRY checks after them.
    void settingsRows()
    {
        TestContext t;
        auto s = screen(t, source());
        auto &settings = t->get<SettingsController>();
        QSignalSpy changed(s.get(), &LabelPrintScreenState::settingsChanged);
        // One nudge moves the offset by half a millimetre, so -1 gives -0.5. The second argument,
        // 0, leaves Y alone.
        s->nudge(-1, 0);
        QTRY_COMPARE(s->offsetXText(), QString("X -0.5"));
        // The offset is also written to the secure store as text, not only held in memory.
        QCOMPARE(await(t->secureStore().readString("labelOffsetXmm")), QString("-0.5"));
        s->nudge(0, 1);
        QTRY_COMPARE(s->offsetYText(), QString("Y 0.5"));
        QCOMPARE(s->offsetXText(), QString("X -0.5"));
        // Each round reads the current scale and adds 0.1, so each write must be finished before
        // the next round starts. The loop asks for 2.5 in all, and one more step up must still
        // read ×3.0.
        for (int i = 0; i < 25; ++i)
            await(settings.setLabelScales(settings.value().labelNameScale + 0.1, std::nullopt, std::nullopt));
        s->stepScale("name", 1);
        QTRY_COMPARE(s->nameScaleText(), QString("×3.0"));
        s->stepScale("price", -1);
        QTRY_COMPARE(s->priceScaleText(), QString("×0.9"));
        // The fraction of the height is dropped in the summary, not rounded: 30.7 reads 30. The
        // write has been awaited, so a plain QCOMPARE is enough.
        await(settings.setLabelSize(60, 30.7));
        QCOMPARE(s->summary(), QString("Jami: 7 yorliq · 60x30 mm"));
        s->resetSize();
        QTRY_COMPARE(s->summary(), QString("Jami: 7 yorliq · 58x40 mm"));
        s->setShowPrice(true);
        QTRY_VERIFY(s->showPrice());
        s->choosePrinter("TSC_TE200", "TSC TE200");
        QTRY_COMPARE(s->printerText(), QString("Yorliq printeri: TSC TE200"));
        // A lower bound, since the loop of scale writes above can add further signals.
        QVERIFY(changed.count() >= 7);
    }

    // The central route posts one LABEL job and tells how it went.
    void serverRoute_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("snack");
        QTest::newRow("accepted") << 201 << QJsonObject{{"data", QJsonObject{{"id", "job1"}}}}
                                  << "Markaziy printerga yuborildi";
        // The server's own "error" text is shown unchanged; the next row has no such text and gets
        // the page's general message.
        QTest::newRow("refused with a reason")
            << 400 << QJsonObject{{"error", "Printer band"}} << "Printer band";
        QTest::newRow("refused") << 403 << QJsonObject{} << "Yuborilmadi";
        // A 5xx status gets its own wording, different from the 403 above, although both bodies
        // are empty.
        QTest::newRow("server down") << 500 << QJsonObject{} << "Server xatosi — keyinroq urinib ko'ring";
    }
    void serverRoute()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, snack);
        TestContext t;
        selectPoint(t);
        t.server.on("POST", "/api/print-jobs", FakeReply::json(status, reply));
        auto s = screen(t);
        // Switches off the second "Moy filtri" row, so three of the four rows should reach the
        // job.
        s->setSelected(3, false);
        await(s->printTask(true));
        // Checked for refused jobs too: whatever the status, the page must leave its busy state
        // and allow another try.
        QVERIFY(!s->printing());
        QVERIFY(s->canPrint());
        QCOMPARE(lastSnack(t->get<Snackbar>()), snack);
        const QJsonObject body = t.server.last().json.toObject();
        QCOMPARE(body.value("type").toString(), QString("LABEL"));
        const QJsonObject payload = body.value("payload").toObject();
        QCOMPARE(payload.value("storeName").toString(), QString("Chilonzor"));
        QCOMPARE(payload.value("widthMm").toDouble(), 58.0);
        QCOMPARE(payload.value("showPrice").toBool(), false);
        const QJsonArray items = payload.value("items").toArray();
        QCOMPARE(items.size(), 3);
        // The whole object is compared, so an extra or missing member fails as well. The price is
        // the retail 45000, not the sale price 40000.
        QCOMPARE(items.at(0).toObject(),
                 (QJsonObject{
                     {"name", "Moy filtri"}, {"barcode", "4780012345678"}, {"price", 45000}, {"count", 2}}));
        // The unknown product is sent with an explicit null barcode. A member left out would be
        // undefined, for which isNull() is false.
        QVERIFY(items.at(2).toObject().value("barcode").isNull());
        QCOMPARE(items.at(2).toObject().value("price").toDouble(), 0.0);
    }

    // The answer to the job is lost after the server read it: the labels
    // are queued once and the page says they were sent.
    void lostAnswerQueuesOnce()
    {
        TestContext t;
        selectPoint(t);
        // Set so that the fake server can recognise a repeated request by its key, which is what
        // keeps the second POST from counting as a new job.
        t.server.honourKeys = true;
        t.server.on("POST", "/api/print-jobs",
                    FakeReply::json(201, QJsonObject{{"data", QJsonObject{{"id", "job1"}}}}));
        t.server.dropAfterRead("POST", "/api/print-jobs");
        auto s = screen(t);
        await(s->printTask(true));
        QCOMPARE(lastSnack(t->get<Snackbar>()), QString("Markaziy printerga yuborildi"));
        // Two requests arrive but only one is handled: the first is read and its answer dropped,
        // the second is the retry. handled() and count() therefore differ.
        QCOMPARE(t.server.handled("POST", "/api/print-jobs"), 1);
        QCOMPARE(t.server.count("POST", "/api/print-jobs"), 2);
    }

    // A job can be posted without a selected point; the store name in its payload is then empty.
    void serverJobWithoutPoint()
    {
        TestContext t;
        t.server.on("POST", "/api/print-jobs", FakeReply::json(201, QJsonObject{{"data", QJsonObject{}}}));
        auto s = screen(t);
        await(s->printTask(true));
        QCOMPARE(t.server.last().json.toObject().value("payload").toObject().value("storeName").toString(),
                 QString(""));
    }

    // The local route: the saved label printer, else the dialog; the screen
    // is usable again whatever happened.
    void localRoute()
    {
        TestContext t;
        selectPoint(t);
        // Installed before the page exists, so the jobs below are recorded instead of reaching a
        // real printer.
        auto &printer = recorder(t);
        auto s = screen(t);
        s->setCountText(1, "");
        await(s->printTask(false));
        QCOMPARE(printer.routes(), QStringList{"dialog"});
        QCOMPARE(printer.jobs.last().doc.pageCount(), 4); // 2 + 0 + 1 + 1
        // The page size comes from the label size in the settings, 58 by 40 mm, converted to the
        // document's units by print::mm().
        QCOMPARE(printer.jobs.last().doc.pages.first().size, QSizeF(print::mm(58), print::mm(40)));
        QVERIFY(!s->printing());

        await(t->get<SettingsController>().setLabelPrinter("TSC_TE200", "TSC TE200"));
        // The saved printer is tried first and reports that nothing was sent, so the dialog has to
        // open as the fallback, and there the user cancels.
        printer.direct = RecordingPrintService::Direct::NotSent;
        printer.dialog = RecordingPrintService::Dialog::Cancelled;
        await(s->printTask(false));
        // The recorder keeps the first job, so the second print adds "direct" and "dialog" behind
        // the earlier "dialog".
        QCOMPARE(printer.routes(), (QStringList{"dialog", "direct", "dialog"}));
        QCOMPARE(printer.jobs.at(1).printerUrl, QString("TSC_TE200"));
        QCOMPARE(lastSnack(t->get<Snackbar>()), QString(print::kNotPrintedText));
        QVERIFY(s->canPrint());
    }

    // Six rows are needed to pass the limit of 5000: five at 999 make 4995, six make 5994. Both
    // routes must refuse before a job is recorded or a request is sent.
    void largeJobsRefused()
    {
        TestContext t;
        auto &printer = recorder(t);
        QList<LabelSourceItem> many;
        for (int i = 0; i < 6; ++i)
            many << LabelSourceItem{"Tovar", QString::number(i), 999};
        auto s = screen(t, many);
        QCOMPARE(s->total(), 5994);
        await(s->printTask(false));
        await(s->printTask(true));
        QVERIFY(printer.jobs.isEmpty());
        QVERIFY(t.server.requestsTo("POST", "/api/print-jobs").isEmpty());
        QCOMPARE(lastSnack(t->get<Snackbar>()),
                 QString("Bir martada ko'pi bilan 5000 ta yorliq chop etiladi"));
        QVERIFY(!s->printing());
        // An opener's quantity above a row's limit starts at the limit.
        auto big = screen(t, {{"Tovar", "x", 100000}});
        QCOMPARE(big->total(), 999);
    }

    // Loads the real QML page and checks that its rows, summary and buttons are bound to the
    // state. The opener passes plain JavaScript objects here, not LabelSourceItem values.
    void pageInTheWindow()
    {
        TestContext t;
        selectPoint(t);
        recorder(t);
        QmlWarnings warnings;
        QmlHarness qml;
        auto window = qml.show(R"(
            import QtQuick
            import QtQuick.Controls
            import Dorvexa.Labels
            ApplicationWindow {
                width: 1024; height: 700
                LabelPrintScreen {
                    anchors.fill: parent
                    rows: [{name: "Moy filtri", productId: "a", quantity: 2},
                           {name: "Salfetka", productId: "b", quantity: 3}]
                }
            })");
        QVERIFY(window);
        auto *summary = window->findChild<QObject *>("summary");
        QVERIFY(summary);
        QTRY_COMPARE(summary->property("text").toString(), QString("Jami: 5 yorliq · 58x40 mm"));
        QQuickItem *row = nullptr;
        // The row delegate may not exist yet when the window appears, so the search is repeated
        // until it does. The number in the object name is the row index, so this is "Salfetka"
        // with quantity 3.
        QTRY_VERIFY((row = findItem(window->contentItem(), "labelRow_1")));
        QQuickItem *field = findItem(row, "countField");
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QString("3"));
        auto *print = window->findChild<QObject *>("printButton");
        QVERIFY(print->property("enabled").toBool());
        // Emits the button's signal directly, so the step does not depend on where the button lies
        // in the window.
        QMetaObject::invokeMethod(window->findChild<QObject *>("oneEachButton"), "clicked");
        QTRY_COMPARE(summary->property("text").toString(), QString("Jami: 2 yorliq · 58x40 mm"));
        // The field must follow the model when the count changes from outside, here from 3 to 1.
        QCOMPARE(field->property("text").toString(), QString("1"));
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join('\n')));
    }

    // Pictures of the page in both themes for people to look at:
    // DORVEXA_SCREENSHOTS=<folder> writes labels-light.png and labels-dark.png.
    void screenshots()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DORVEXA_SCREENSHOTS not set");
        TestContext t;
        selectPoint(t);
        await(t->get<SettingsController>().setLabelPrinter("TSC_TE200", "TSC TE200"));
        await(t->get<SettingsController>().setLabelShowPrice(true));
        QmlHarness qml;
        const QString page = QStringLiteral(R"(
            LabelPrintScreen {
                anchors.fill: parent
                rows: [{name: "Moy filtri MANN W 712/75", productId: "a", quantity: 2},
                       {name: "Salfetka mikrofibra", productId: "b", quantity: 3},
                       {name: "Svecha NGK BKR6E", productId: "c", quantity: 4},
                       {name: "Eski tovar", productId: "gone", quantity: 1}]
            })");
        // Waits until all four rows are counted, 2 + 3 + 4 + 1 = 10. A failed QTRY_COMPARE inside
        // the lambda returns from the lambda only, not from the test function.
        screenshotsInBothThemes(qml, "import Dorvexa.Labels", page, "labels", [](QQuickWindow *window) {
            auto *summary = window->findChild<QObject *>("summary");
            QTRY_COMPARE(summary->property("text").toString(), QString("Jami: 10 yorliq · 58x40 mm"));
        });
    }
};

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// at the end of this same file.
QTEST_MAIN(LabelPrintScreenTest)
#include "test_label_print_screen.moc"
