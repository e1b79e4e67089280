/*
 * Runs the actions behind the sale sheet from start to end and checks four things: the message
 * shown, the requests sent, the number of change callbacks and the route left on top. A test sets
 * the server's reply, opens the sheet through OpenSheet, starts an action, answers its dialog by
 * popping the route with a value, and only then awaits the action. An action that succeeds in
 * changing the sale closes the sheet and calls back once; a refused or cancelled one leaves the
 * sheet open and does not call back. Printing never counts as a change. The last test does a void
 * by clicks in the real window.
 */
#include "../demo/demo_fixture.h"
#include "../support/app_window.h"
#include "core/settings.h"
#include "features/sales/return_lines.h"
#include "features/sales/sale_actions.h"
#include "features/sales/sales_history_screen_state.h"
#include "recording_print_service.h"
#include "sale_sheet_fixture.h"
#include "sales_fixture.h"
#include "snack_history.h"

// What the sale sheet's buttons do: print, return, void and edit, against
// the fake back office and, for a void, the demo one in the window.
namespace test_sale_sheet_actions {
using salesheettest::sale;
using salestest::obj;
using salestest::selectPoint;
using salestest::Snacks;
using salestest::topFile;

namespace {
// Replaces the context's print service with one that records jobs. The context owns it, so the
// returned reference is valid only as long as the context. The cast holds because the object
// provided is the one created here.
RecordingPrintService &recorder(TestContext &t)
{
    return static_cast<RecordingPrintService &>(
        t->provide<PrintService>(std::make_unique<RecordingPrintService>(t.ctx())));
}

// The sale actions of an opener with the sheet of sale() on top.
struct OpenSheet
{
    explicit OpenSheet(TestContext &t, bool canEdit = true)
        : actions(t.ctx())
    {
        // The callback holds a pointer to this object, so an OpenSheet must stay where it was
        // made, not be copied or moved, and outlive the actions it starts.
        actions.openSheet(sale(), canEdit, [this] { ++changes; });
    }
    SaleActions actions;
    int changes = 0;
};
} // namespace

class TestSaleSheetActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void printToServer_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("201") << FakeReply::json(201, obj(R"({"data":{"id":"j1"}})"))
                             << "Chek markaziy printerga yuborildi";
        QTest::newRow("200") << FakeReply::json(obj(R"({"data":{"id":"j1"}})"))
                             << "Chek markaziy printerga yuborildi";
        QTest::newRow("refused") << FakeReply::json(400, obj(R"({"error":"Navbat to\u0027la"})"))
                                 << "Navbat to'la";
        QTest::newRow("offline") << FakeReply::drop() << "Tarmoq xatosi — internet kerak";
    }

    void printToServer()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, text);
        TestContext t;
        Snacks snacks(t);
        RecordingPrintService &printer = recorder(t);
        // The setting decides where a receipt goes: with "server" it is posted as a print job and
        // the local printer gets nothing.
        await(t->get<SettingsController>().setPrintTarget("server"));
        t.server.on("POST", "/api/print-jobs", reply);
        OpenSheet open(t);
        await(open.actions.printSale(sale()));
        const auto sent = t.server.requestsTo("POST", "/api/print-jobs");
        // The network layer sends a dropped write again, as the same action.
        QCOMPARE(sent.size(), reply.mode == FakeReply::Mode::Drop ? 2 : 1);
        // Both sends must carry one key, so that the server can tell a repeat from a second order.
        // With a single request, first and last are the same one and the check holds by itself.
        QCOMPARE(sent.first().header("Idempotency-Key"), sent.last().header("Idempotency-Key"));
        QCOMPARE(sent.first().json.toObject(), obj(R"({"saleId":"s1"})"));
        QCOMPARE(snacks.texts, QStringList{text});
        QVERIFY(printer.jobs.isEmpty());
        QCOMPARE(topFile(t), "SaleSheet.qml");
        QCOMPARE(open.changes, 0);
    }

    void printLocally()
    {
        TestContext t;
        RecordingPrintService &printer = recorder(t);
        OpenSheet open(t);
        await(open.actions.printSale(sale()));
        // No print target is set here, so the receipt goes to the local printer and the server is
        // not asked at all.
        QVERIFY(t.server.requests.isEmpty());
        QCOMPARE(printer.routes(), QStringList{"dialog"}); // no saved printer
        // With a saved printer the same call skips the dialog and prints straight to that address.
        await(t->get<SettingsController>().setPrinter("ipp://kassa", "Kassa"));
        await(open.actions.printSale(sale()));
        QCOMPARE(printer.jobs.last().route, "direct");
        QCOMPARE(printer.jobs.last().printerUrl, "ipp://kassa");
        QCOMPARE(topFile(t), "SaleSheet.qml");
        QCOMPARE(open.changes, 0);
    }

    void returnNeedsAnOpenShift()
    {
        TestContext t;
        Snacks snacks(t);
        // The point is selected but has no open shift. The refusal comes before the return sheet
        // opens, so no quantities are chosen in vain.
        selectPoint(t, false);
        OpenSheet open(t);
        await(open.actions.returnDialog(sale()));
        QCOMPARE(snacks.texts, QStringList{"Qaytarish uchun ochiq smena kerak"});
        QCOMPARE(topFile(t), "SaleSheet.qml");
        QVERIFY(t.server.requestsTo("POST", "/api/retail-returns").isEmpty());
    }

    void returnFlow_data()
    {
        QTest::addColumn<QVariant>("answer"); // how the return sheet closes
        QTest::addColumn<bool>("zeroAll");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("changes");
        const FakeReply created = FakeReply::json(201, obj(R"({"data":{"id":"r1","number":12}})"));
        QTest::newRow("created") << QVariant(true) << false << created << "Qaytarma №12 yaratildi" << 1;
        // The return was made even though the reply has no number, so it counts as a success and
        // the message leaves the number blank.
        QTest::newRow("no number") << QVariant(true) << false << FakeReply::json(201, obj(R"({"data":{}})"))
                                   << "Qaytarma № yaratildi" << 1;
        QTest::newRow("refused") << QVariant(true) << false
                                 << FakeReply::json(400, obj(R"({"error":"Juda ko\u0027p"})")) << "Juda ko'p"
                                 << 0;
        // Without an error text from the server a general message is shown.
        QTest::newRow("refused bare")
            << QVariant(true) << false << FakeReply::json(400, QJsonObject{}) << "Qaytarma xatosi" << 0;
        QTest::newRow("offline") << QVariant(true) << false << FakeReply::drop()
                                 << "Tarmoq xatosi — internet kerak" << 0;
        // The sheet is confirmed, but no line has a quantity left. The user gets a message and
        // nothing is sent.
        QTest::newRow("nothing left")
            << QVariant(true) << true << created << "Qaytariladigan mahsulot tanlanmagan" << 0;
        QTest::newRow("cancelled") << QVariant(false) << false << created << "" << 0;
        // Closing the sheet without an answer gives an empty QVariant, which reads as false and so
        // works like cancelling.
        QTest::newRow("dragged away") << QVariant() << false << created << "" << 0;
    }

    void returnFlow()
    {
        QFETCH(QVariant, answer);
        QFETCH(bool, zeroAll);
        QFETCH(FakeReply, reply);
        QFETCH(QString, text);
        QFETCH(int, changes);
        TestContext t;
        Snacks snacks(t);
        selectPoint(t, true);
        t.server.on("POST", "/api/retail-returns", reply);
        OpenSheet open(t);
        // The call runs up to the point where it waits for the sheet's answer, so the sheet is
        // already on top when it returns.
        auto running = open.actions.returnDialog(sale());
        QCOMPARE(topFile(t), "ReturnSheet.qml");
        // Takes the very object the action will read when the sheet closes, so the steps below act
        // like presses of the sheet's buttons.
        auto *lines = qobject_cast<ReturnLines *>(
            t->get<Navigator>().routes().last().properties.value("lines").value<QObject *>());
        QVERIFY(lines);
        // Brings the first line from 3 to 0, which is why the expected request below holds only p2
        // and p3.
        lines->minus(0);
        lines->minus(0);
        lines->minus(0);
        if (zeroAll) {
            lines->remove(2);
            lines->remove(1);
        }
        // The popped value is the sheet's answer. The action goes on from here, and awaiting it
        // before the pop would wait for an answer that cannot come.
        t->get<Navigator>().pop(answer);
        await(std::move(running));
        QCOMPARE(snacks.texts, text.isEmpty() ? QStringList{} : QStringList{text});
        QCOMPARE(open.changes, changes);
        // After a success the sale's sheet is closed too, and topFile() is empty for the route
        // below it. After a failure the sheet stays, so the user can try again.
        QCOMPARE(topFile(t), changes ? QString() : QStringLiteral("SaleSheet.qml"));
        const auto sent = t.server.requestsTo("POST", "/api/retail-returns");
        // Only a confirmed return with something left in it may reach the server. A dropped one is
        // sent twice, and its lines must be those chosen in the sheet.
        if (answer.toBool() && !zeroAll) {
            QCOMPARE(sent.size(), reply.mode == FakeReply::Mode::Drop ? 2 : 1);
            QCOMPARE(sent.first().header("Idempotency-Key"), sent.last().header("Idempotency-Key"));
            QCOMPARE(
                sent.first().json.toObject(),
                obj(R"({"shiftId":"sh1","saleId":"s1","items":[{"productId":"p2","quantity":1,"price":5000},
                              {"productId":"p3","quantity":2.5,"price":12000}]})"));
        } else {
            QVERIFY(sent.isEmpty());
        }
    }

    void voidFlow_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("changes");
        QTest::newRow("204") << true << FakeReply::empty(204) << "Chek o'chirildi" << 1;
        QTest::newRow("200") << true << FakeReply::json(obj(R"({"data":{"id":"s1"}})")) << "Chek o'chirildi"
                             << 1;
        // A JSON reply without an error text and a reply that is not JSON give two different
        // messages, "Xato" here and "Bekor qilinmadi" below.
        QTest::newRow("400 bare") << true << FakeReply::json(400, QJsonObject{}) << "Xato" << 0;
        QTest::newRow("400 error") << true << FakeReply::json(400, obj(R"({"error":"Yopilgan"})"))
                                   << "Yopilgan" << 0;
        QTest::newRow("400 text") << true << FakeReply::text(400, "bad") << "Bekor qilinmadi" << 0;
        QTest::newRow("offline") << true << FakeReply::drop() << "Tarmoq xatosi — internet kerak" << 0;
        QTest::newRow("no") << false << FakeReply::empty(204) << "" << 0;
    }

    void voidFlow()
    {
        QFETCH(bool, confirmed);
        QFETCH(FakeReply, reply);
        QFETCH(QString, text);
        QFETCH(int, changes);
        TestContext t;
        Snacks snacks(t);
        t.server.on("DELETE", "/api/retail-sales/s1", reply);
        OpenSheet open(t);
        auto running = open.actions.voidSale("s1");
        // The question is the top route as soon as the call returns. It must be marked
        // destructive, and nothing is deleted before it is answered.
        const Navigator::Route question = t->get<Navigator>().routes().last();
        QCOMPARE(question.properties.value("title").toString(), "Chekni o'chirish");
        QCOMPARE(question.properties.value("confirmText").toString(), "Ha, o'chirish");
        QCOMPARE(question.properties.value("cancelText").toString(), "Yo'q");
        QVERIFY(question.properties.value("destructive").toBool());
        t->get<Navigator>().pop(confirmed);
        await(std::move(running));
        QCOMPARE(snacks.texts, text.isEmpty() ? QStringList{} : QStringList{text});
        QCOMPARE(open.changes, changes);
        const int tries = reply.mode == FakeReply::Mode::Drop ? 2 : 1;
        // Answering no sends nothing at all. A confirmed void is sent once, or twice when the
        // connection drops.
        QCOMPARE(t.server.requestsTo("DELETE", "/api/retail-sales/s1").size(), confirmed ? tries : 0);
        QCOMPARE(topFile(t), changes ? QString() : QStringLiteral("SaleSheet.qml"));
    }

    // The answer to a write is lost after the server read it: the network
    // layer sends it again with the same key, the server applies it once and
    // the user is told it was done.
    void lostAnswerIsAppliedOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("return") << "return" << QByteArray("POST") << "/api/retail-returns"
                                << FakeReply::json(201, obj(R"({"data":{"id":"r1","number":12}})"))
                                << "Qaytarma №12 yaratildi";
        QTest::newRow("void") << "void" << QByteArray("DELETE") << "/api/retail-sales/s1"
                              << FakeReply::empty(204) << "Chek o'chirildi";
        QTest::newRow("receipt print")
            << "print" << QByteArray("POST") << "/api/print-jobs"
            << FakeReply::json(201, obj(R"({"data":{"id":"j1"}})")) << "Chek markaziy printerga yuborildi";
    }

    void lostAnswerIsAppliedOnce()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        QFETCH(QString, text);
        TestContext t;
        Snacks snacks(t);
        // One setup serves all three actions: the return needs the open shift, and the receipt
        // needs the server as its print target.
        selectPoint(t, true);
        recorder(t);
        await(t->get<SettingsController>().setPrintTarget("server"));
        // Makes the fake server remember keys, so a request repeated with a known key is answered
        // without being carried out again.
        t.server.honourKeys = true;
        t.server.on(method, path, reply);
        // The server reads the first request but its answer is lost. Seen from the application
        // this is the same as a request that never arrived.
        t.server.dropAfterRead(method, path);
        OpenSheet open(t);
        if (action == "return") {
            auto running = open.actions.returnDialog(sale());
            auto *lines = qobject_cast<ReturnLines *>(
                t->get<Navigator>().routes().last().properties.value("lines").value<QObject *>());
            QVERIFY(lines);
            lines->minus(0);
            t->get<Navigator>().pop(true);
            await(std::move(running));
        } else if (action == "void") {
            auto running = open.actions.voidSale("s1");
            t->get<Navigator>().pop(true);
            await(std::move(running));
        } else {
            await(open.actions.printSale(sale()));
        }
        QCOMPARE(snacks.texts, QStringList{text});
        // Two requests came in, yet the server carried out only one of them.
        QCOMPARE(t.server.handled(method, path), 1);
        const auto sent = t.server.requestsTo(method, path);
        QCOMPARE(sent.size(), 2);
        // Checked first, because two requests without any key would also compare as equal.
        QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
        QCOMPARE(sent.first().header("Idempotency-Key"), sent.last().header("Idempotency-Key"));
    }

    // A server that does not honour the key voids the sale on the first send
    // and answers the second with 404: the sale is read again, and a voided
    // sale is reported as voided.
    void voidAnsweredNotFound_data()
    {
        QTest::addColumn<FakeReply>("reread");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("changes");
        QTest::newRow("gone") << FakeReply::json(404, obj(R"({"error":"Sotuv topilmadi"})"))
                              << "Chek o'chirildi" << 1;
        QTest::newRow("marked voided")
            << FakeReply::json(obj(R"({"data":{"id":"s1","voided":true}})")) << "Chek o'chirildi" << 1;
        // The sale can still be read and is not marked voided, so the 404 is taken as a real
        // refusal and its text is shown.
        QTest::newRow("still live") << FakeReply::json(obj(R"({"data":{"id":"s1"}})")) << "Sotuv topilmadi"
                                    << 0;
        // When the second look fails too, nothing proves the void. The message is the one from the
        // 404, not the network error of the re-read, and the opener is not told of a change.
        QTest::newRow("re-read fails") << FakeReply::drop() << "Sotuv topilmadi" << 0;
    }

    void voidAnsweredNotFound()
    {
        QFETCH(FakeReply, reread);
        QFETCH(QString, text);
        QFETCH(int, changes);
        TestContext t;
        Snacks snacks(t);
        t.server.on("DELETE", "/api/retail-sales/s1",
                    FakeReply::json(404, obj(R"({"error":"Sotuv topilmadi"})")));
        t.server.on("GET", "/api/retail-sales/s1", reread);
        OpenSheet open(t);
        auto running = open.actions.voidSale("s1");
        t->get<Navigator>().pop(true);
        await(std::move(running));
        QCOMPARE(snacks.texts, QStringList{text});
        QCOMPARE(open.changes, changes);
    }

    // Closed by the user while the void ran: the opener's page stays.
    void changeAfterTheSheetClosed()
    {
        TestContext t;
        t.server.on("DELETE", "/api/retail-sales/s1", FakeReply::empty(204));
        // A page under the sheet, there to show if the action closes one route too many.
        t->get<Navigator>().push(QUrl("qrc:/qt/qml/Dorvexa/Ui/PlaceholderScreen.qml"));
        OpenSheet open(t);
        auto running = open.actions.voidSale("s1");
        // The first pop answers the question and the next one closes the sheet, both before the
        // action is awaited. The void still succeeds and calls back once, but it must not pop
        // again, since the route on top is now the opener's page.
        t->get<Navigator>().pop(true);
        t->get<Navigator>().pop(); // the sheet
        await(std::move(running));
        QCOMPARE(open.changes, 1);
        QCOMPARE(topFile(t), "PlaceholderScreen.qml");
    }

    // The editor opens over the sheet; a saved edit closes the sheet and
    // calls back, leaving the editor does neither.
    void editFlow_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("left") << false;
        QTest::newRow("saved") << true;
    }

    void editFlow()
    {
        QFETCH(bool, saved);
        TestContext t;
        OpenSheet open(t);
        // The call returns with the editor already on top and ends only when the editor is closed.
        auto leaving = open.actions.editSale(sale());
        QCOMPARE(topFile(t), "SaleEditScreen.qml");
        // A saved edit answers true; leaving the editor answers with an empty value, as a back
        // button would.
        t->get<Navigator>().pop(saved ? QVariant(true) : QVariant());
        await(std::move(leaving));
        QCOMPARE(open.changes, saved ? 1 : 0);
        QCOMPARE(topFile(t), saved ? QString() : QStringLiteral("SaleSheet.qml"));
    }

    // A void from the window: the question with its confirming button
    // focused, then the sheet closes and the list no longer holds the sale.
    void voidThroughTheWindow()
    {
        DemoFixture d;
        QVERIFY(await(d.app->get<AuthController>().login(DemoFixture::kOwner, "demo1234")).ok);
        {
            AppWindow w;
            QVERIFY(w.window);
            QTRY_VERIFY_WITH_TIMEOUT(w.find("dorvexaShell"), DemoFixture::kWaitMs);
            d.app->get<Navigator>().push(QUrl("qrc:/qt/qml/Dorvexa/Sales/SalesHistoryScreen.qml"));
            QTRY_VERIFY(w.find("salesHistoryScreen"));
            auto *state =
                w.find("salesHistoryScreen")->property("screenState").value<SalesHistoryScreenState *>();
            QTRY_VERIFY_WITH_TIMEOUT(!state->loading() && state->pointsLoaded() &&
                                         state->saleRows().count() > 0,
                                     DemoFixture::kWaitMs);
            // Kept to tell later whether the list was read again: once the sale is gone, another
            // one takes the first row.
            const QString first = state->saleRows().at(0).id;
            QVERIFY(w.clickNamed("saleRow0"));
            QTRY_VERIFY_WITH_TIMEOUT(w.find("voidButton"), DemoFixture::kWaitMs);
            QVERIFY(w.clickNamed("voidButton"));
            QTRY_VERIFY(w.find("confirmButton"));
            // The red button never holds the focus: Enter keeps the sale.
            QTRY_VERIFY(w.find("cancelButton")->hasActiveFocus());
            QCOMPARE(w.find("confirmTitle")->property("text").toString(), "Chekni o'chirish");
            // The first round declines: Return presses the focused cancel button, the question
            // closes and the sheet stays. The second round below confirms with a click.
            QTest::keyClick(w.window, Qt::Key_Return);
            QTRY_VERIFY(!w.find("confirmTitle"));
            QVERIFY(w.find("saleSheet"));
            QVERIFY(w.clickNamed("voidButton"));
            QTRY_VERIFY(w.find("confirmButton"));
            QVERIFY(w.clickNamed("confirmButton"));
            QTRY_VERIFY_WITH_TIMEOUT(!w.find("saleSheet"), DemoFixture::kWaitMs);
            QTRY_COMPARE(lastSnack(d.app->get<Snackbar>()), "Chek o'chirildi");
            // The reload runs after the sheet has closed, so the check waits until loading has
            // ended and the first row holds a different sale.
            QTRY_VERIFY_WITH_TIMEOUT(!state->loading() && state->saleRows().at(0).id != first,
                                     DemoFixture::kWaitMs);
            QVERIFY(w.find("salesHistoryScreen"));
            // Messages about QQuickImage are let through; any other one fails the test.
            const QStringList shown = w.warnings.messages.filter(QRegularExpression("^(?!.*QQuickImage)"));
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
        }
    }
};

} // namespace test_sale_sheet_actions

using test_sale_sheet_actions::TestSaleSheetActions;
QTEST_MAIN(TestSaleSheetActions)
#include "test_sale_sheet_actions.moc"
