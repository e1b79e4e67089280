/*
 * Tests the receiving editor in a real window against a fake server, except for the first test,
 * which uses the state object alone. `openEditorShell` scripts the replies, opens the window and
 * waits for the local catalogue; a test registers its own replies before calling it. The test then
 * pushes the Receiving route, with a document under "initial" or without one for a new receiving.
 * Items are found by name and driven by keys, clicks or the state object. Because replies, focus
 * and layout arrive later, checks wait with `QTRY_` macros, `networkIdle` or `nextFrame`.
 */
#include "../support/accessibility_tree.h"
#include "../support/shell_window.h"
#include "backoffice/records/customer.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/receiving/receiving_screen_state.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace test_receiving_editor {
namespace {

// Malformed text gives an empty object rather than an error, so a typing mistake in a reply shows
// up only as missing data.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The window with point "A" (warehouse "w-A") whose catalogue holds "Oq non".
std::unique_ptr<AppWindow> openEditorShell(TestContext &t)
{
    // All replies are scripted before the window opens, since the shell may start reading as soon
    // as it runs.
    shell::serveBackground(t);
    shell::servePoints(t, {"A"});
    t.server.on("GET", "/api/retail-pos/products",
                FakeReply::json(obj(R"({"data":[{"id":"p1","name":"Oq non","available":24}]})")));
    t.server.on("GET", "/api/warehouses", FakeReply::json(obj(R"({"data":[{"id":"w-A","name":"Asosiy"}]})")));
    t.server.on("GET", "/api/currencies",
                FakeReply::json(obj(R"({"data":[{"code":"UZS","rate":1,"isDefault":true}]})")));
    // This cost becomes the price of a line added from the search: `enterAfterSavePays` waits for
    // "4500".
    t.server.on("GET", "/api/products/p1/cost", FakeReply::json(obj(R"({"cost":4500})")));
    auto window = openShell(t);
    // An open window does not mean that the products have been stored yet, and the searches in the
    // tests need "Oq non". A timeout gives null, as does a window that failed to open, so callers
    // check the result first.
    if (window && !QTest::qWaitFor([&] { return shell::localProducts(t, "A").size() == 1; }, kTryTimeoutMs))
        return nullptr;
    return window;
}

// Gives null while the editor is not on screen. The state belongs to the page now shown, so it is
// looked up again for each page.
ReceivingScreenState *editorState(AppWindow &w)
{
    QQuickItem *page = w.find("receivingScreen");
    return page ? page->property("screenState").value<ReceivingScreenState *>() : nullptr;
}

// Puts items with different parents into one coordinate system, so that their edges can be
// compared.
QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// A stored receiving with `lines` lines of products that are not in the catalogue.
QJsonObject stored(int lines)
{
    // Lines get the products "s0", "s1" and so on, each one unit at 100. The total is a fixed 1000
    // whatever the number of lines, and the payment test counts its remainder from that total, not
    // from the lines.
    QJsonArray items;
    for (int i = 0; i < lines; ++i)
        items << QJsonObject{
            {"productId", QString("s%1").arg(i)},
            {"product", QJsonObject{{"name", QString("Mahsulot %1").arg(i)}, {"unit", "kg"}}},
            {"quantity", 1},
            {"price", 100}};
    return QJsonObject{{"id", "r1"},
                       {"number", 5},
                       {"total", 1000},
                       {"warehouseId", "w-A"},
                       {"counterpartyId", "s1"},
                       {"counterparty", QJsonObject{{"name", "Baraka"}}},
                       {"items", items}};
}

} // namespace

// The receiving editor in the real window, and what it shows when its reads fail.
class ReceivingEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A stored line's stock is unknown until read: no figure stands in for
    // it, and a failed read says so.
    void storedLineStock_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QStringList>("shown");
        // Only "s0" is in the answer. A product missing from an answer that has other figures
        // counts as 0, while an answer with no figures at all counts as a failed read, as in the
        // last row. A fraction is shown with two decimals, a zero with none.
        QTest::newRow("read") << FakeReply::json(obj(R"({"data":{"s0":12.5}})"))
                              << QStringList{"Qoldiq: 12.50 kg", "Qoldiq: 0 kg"};
        QTest::newRow("server error")
            << FakeReply::json(500, QJsonObject{}) << QStringList{"Qoldiq o'qilmadi", "Qoldiq o'qilmadi"};
        QTest::newRow("empty answer")
            << FakeReply::json(obj(R"({"data":{}})")) << QStringList{"Qoldiq o'qilmadi", "Qoldiq o'qilmadi"};
    }
    void storedLineStock()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QStringList, shown);
        TestContext t;
        t.server.on("GET", "/api/warehouses", FakeReply::json(obj(R"({"data":[{"id":"w-A","name":"A"}]})")));
        // Holds the answer back long enough for the test to see the line before its stock is
        // known.
        reply.delayMs = 300;
        t.server.on("GET", "/api/retail-pos/stock", reply);
        ReceivingScreenState s(t.ctx());
        s.setInitial(stored(2).toVariantMap());
        await(s.init());
        // The request has arrived but its reply is still held, so the dash checked next is the
        // unknown state and not a result.
        QTRY_COMPARE(t.server.heldBack(), 1);
        QCOMPARE(s.lineRows().at(0).stockText, "Qoldiq: —");
        const QString asked =
            t.server.requestsTo("GET", "/api/retail-pos/stock").at(0).queryValue("productIds");
        // The stock of both lines is asked for in a single request, with the ids joined by a
        // comma.
        QCOMPARE(asked, "s0,s1");
        QTRY_VERIFY(networkIdle(t));
        QStringList texts;
        for (const ReceivingLineRow &row : s.lineRows())
            texts << row.stockText;
        QCOMPARE(texts, shown);
    }

    // A line added from the search below a long document scrolls into view,
    // its quantity focused above the bottom bar; the title bar's buttons are
    // named by their tooltips.
    void addedLineScrollsIntoView()
    {
        TestContext t;
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(obj(R"({"data":{"p1":3}})")));
        const auto window = openEditorShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        auto &nav = t->get<Navigator>();
        // Fourteen lines are numbered 0 to 13, so the line added later is "receivingLine_14".
        nav.push(Routes::url(Routes::Receiving), {{"initial", stored(14).toVariantMap()}});
        QTRY_VERIFY(w.find("receivingLine_13"));
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(w.find("labelsButton")->property("label").toString(), "Yorliq (shtrix-kod) chop etish");
        QCOMPARE(w.find("deleteButton")->property("label").toString(), "O'chirish");
        QQuickItem *scroll = w.find("receivingScroll");
        QQuickItem *bar = w.find("receivingBottomBar");
        // The new line's place lies below what shows.
        QVERIFY(sceneRect(w.find("receivingLine_13")).bottom() > sceneRect(bar).top());

        // Typed keys go to the item that has the focus, so the search field must take it first.
        w.find("receivingSearch")->forceActiveFocus();
        QmlHarness::typeText(w.window, "Oq non");
        QTRY_VERIFY(w.find("receivingHit_0"));
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(w.find("receivingLine_14"));
        // The named field is a wrapper; the item that really takes the focus is in its `input`
        // property.
        QQuickItem *qty =
            findItem(w.find("receivingLine_14"), "qtyField")->property("input").value<QQuickItem *>();
        QTRY_VERIFY(qty->hasActiveFocus());
        // Focus can arrive before the scrolling has reached the layout. Positions are read only
        // after another frame.
        QVERIFY(nextFrame(w.window));
        const QRectF field = sceneRect(qty);
        // Both edges are checked, so a field hidden above the scroll area fails just like one
        // under the bottom bar. The message prints the measured position.
        QVERIFY2(field.top() >= sceneRect(scroll).top(), qPrintable(QString::number(field.top())));
        QVERIFY2(field.bottom() <= sceneRect(bar).top(),
                 qPrintable(QString("%1 > %2").arg(field.bottom()).arg(sceneRect(bar).top())));
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // The selected hit, and the create entry once the keys reach it, are
    // tinted with the primary container colour at 40 %.
    void selectionTint()
    {
        TestContext t;
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(obj(R"({"data":{"p1":3}})")));
        const auto window = openEditorShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        t->get<Navigator>().push(Routes::url(Routes::Receiving));
        QTRY_VERIFY(w.find("receivingSearch"));
        // One search: no answer to an earlier keystroke comes after the key below.
        editorState(w)->setSearch("Oq non");
        QTRY_VERIFY(w.find("receivingHit_0"));
        w.find("receivingSearch")->forceActiveFocus();
        // Looks the item up at each call, so a repeated `QTRY_COMPARE` sees the present colour and
        // not one read earlier.
        const auto tint = [&w](const char *name) {
            return w.find(name)->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        };
        QColor selected(0xCB, 0xE6, 0xFF); // the light look's primary container
        selected.setAlphaF(0.4f);
        // Compared as text with eight bits per channel: 0.4 of 255 is 102, or 66 in hex, which
        // gives "#66cbe6ff". This keeps finer rounding differences inside `QColor` out of the
        // comparison.
        QTRY_COMPARE(tint("receivingHit_0").name(QColor::HexArgb), selected.name(QColor::HexArgb));
        QCOMPARE(tint("receivingCreate").alpha(), 0); // not selected: no tint
        // There is a single hit, so one step down leads straight from it to the create entry.
        QTest::keyClick(w.window, Qt::Key_Down);
        QTRY_COMPARE(tint("receivingCreate").name(QColor::HexArgb), selected.name(QColor::HexArgb));
        QCOMPARE(tint("receivingHit_0").alpha(), 0);
        QTRY_VERIFY(networkIdle(t));
    }

    // A screen reader finds the title bar's buttons by their tooltips; the
    // label button leaves with the last line.
    void titleButtonsReadByTheirTooltips()
    {
        TestContext t;
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(obj(R"({"data":{"s0":3}})")));
        const auto window = openEditorShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        const a11y::Reader reader;
        t->get<Navigator>().push(Routes::url(Routes::Receiving), {{"initial", stored(1).toVariantMap()}});
        QTRY_VERIFY(w.find("receivingLine_0"));
        QTRY_VERIFY(networkIdle(t));
        const QString labels = QStringLiteral("Yorliq (shtrix-kod) chop etish");
        QTRY_COMPARE(a11y::named(w.window, labels).size(), 1);
        QCOMPARE(a11y::named(w.window, labels).first().object.data(), w.find("labelsButton"));
        // The lines' bins carry the same name as the title bar's button, so several nodes can
        // match. The test looks for the right object among them instead of expecting exactly one.
        bool deleteNamed = false;
        for (const a11y::Node &n : a11y::named(w.window, QStringLiteral("O'chirish")))
            deleteNamed = deleteNamed || n.object.data() == w.find("deleteButton");
        QVERIFY(deleteNamed);
        // Removing the only line must take the button out of the window and its name out of the
        // accessibility tree; both are checked.
        editorState(w)->removeLine(0);
        QTRY_VERIFY(!w.find("labelsButton"));
        QCOMPARE(a11y::named(w.window, labels).size(), 0);
        QTRY_VERIFY(networkIdle(t));
    }

    // Each line's bin is read by its tooltip, "O'chirish".
    void lineBinReadByItsTooltip()
    {
        TestContext t;
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(obj(R"({"data":{}})")));
        const auto window = openEditorShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        const a11y::Reader reader;
        t->get<Navigator>().push(Routes::url(Routes::Receiving), {{"initial", stored(2).toVariantMap()}});
        QTRY_VERIFY(w.find("receivingLine_1"));
        QTRY_VERIFY(networkIdle(t));
        // The title bar's delete button may be in this list as well, so each bin is checked by
        // identity and not by a count.
        QList<QObject *> named;
        for (const a11y::Node &n : a11y::named(w.window, QStringLiteral("O'chirish")))
            named << n.object.data();
        for (const char *line : {"receivingLine_0", "receivingLine_1"}) {
            // Searched for inside its own line, because each line has an item called "lineRemove".
            QQuickItem *bin = findItem(w.find(line), "lineRemove");
            QVERIFY(bin);
            QCOMPARE(bin->property("label").toString(), "O'chirish"); // the tooltip's text
            QVERIFY(named.contains(bin));
        }
    }

    // The label button shows once a line exists. After a save, Enter answers
    // "To'lov" with "Ha, to'lash": the payment page opens; "Ha, yorliq" then
    // holds the focus too.
    void enterAfterSavePays()
    {
        TestContext t;
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(obj(R"({"data":{"p1":3}})")));
        t.server.on("POST", "/api/receivings",
                    FakeReply::json(201, obj(R"({"data":{"id":"r9","number":12,"total":4500}})")));
        const auto window = openEditorShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        auto &nav = t->get<Navigator>();
        nav.push(Routes::url(Routes::Receiving));
        QTRY_VERIFY(w.find("receivingSearch"));
        // The editor's own reads must end before the test changes the document.
        QTRY_VERIFY(!editorState(w)->loading());
        ReceivingScreenState *s = editorState(w);
        // A new receiving has no lines to print labels for and nothing stored to delete, so
        // neither button exists.
        QVERIFY(!w.find("labelsButton"));
        QVERIFY(!w.find("deleteButton"));
        Customer supplier;
        supplier.id = "s1";
        supplier.name = "Baraka";
        s->pickSupplier();
        QVERIFY(answer(t, Routes::url(Routes::SupplierSheet), QVariant::fromValue(supplier)));
        QTRY_VERIFY(s->hasSupplier());
        w.find("receivingSearch")->forceActiveFocus();
        QmlHarness::typeText(w.window, "Oq non");
        QTRY_VERIFY(w.find("receivingHit_0"));
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(w.find("labelsButton"));
        // The price comes with a separate read of the cost. Saving waits for it, so that the line
        // goes out with its price of 4500.
        QTRY_COMPARE(s->lineRows().at(0).priceText, "4500");

        QVERIFY(w.clickNamed("saveButton"));
        QTRY_VERIFY(w.find("confirmTitle"));
        QCOMPARE(w.find("confirmTitle")->property("text").toString(), "To'lov");
        // Return must reach the dialog's button. Sent before the button has the focus, the key
        // would go to another item.
        QTRY_VERIFY(w.find("confirmButton")->hasActiveFocus());
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(w.find("supplierPaymentScreen"));
        // The id comes from the reply to the save, so the payment is tied to the receiving just
        // created.
        QCOMPARE(nav.routes().last().properties.value("receivingId").toString(), "r9");
        // Left without a result, as if the user went back without paying. The label question must
        // follow all the same.
        nav.pop();
        // Both questions use the name "confirmTitle", so finding the item is not enough: the text
        // tells the second from the first.
        QTRY_VERIFY(w.find("confirmTitle") &&
                    w.find("confirmTitle")->property("text").toString() == "Kirim saqlandi");
        QTRY_VERIFY(w.find("confirmButton")->hasActiveFocus());
        QCOMPARE(w.find("confirmButton")->property("text").toString(), "Ha, yorliq");
        // Escape declines the labels, and the editor then closes. The count below shows that the
        // whole conversation saved the document only once.
        QTest::keyClick(w.window, Qt::Key_Escape);
        QTRY_VERIFY(!w.find("receivingScreen"));
        QCOMPARE(t.server.count("POST", "/api/receivings"), 1);
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // While a payment is on its way the card's button waits with a spinner
    // and the rows' menus rest; a refused payment opens its dialog again
    // with what was typed and why.
    void paymentInFlightAndRefused()
    {
        TestContext t;
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(obj(R"({"data":{}})")));
        FakeReply refused = FakeReply::json(400, obj(R"({"error":"Kassa yopiq"})"));
        // Keeps the payment under way long enough to check the waiting button and the resting menu
        // before the refusal arrives.
        refused.delayMs = 400;
        t.server.on("POST", "/api/payments", refused);
        const auto window = openEditorShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        auto &nav = t->get<Navigator>();
        // The stored total is 1000 and one payment of 250 is already allocated, so 750 is left.
        // The button's text and the dialog's first amount both show it.
        QJsonObject doc = stored(1);
        doc.insert("allocations",
                   QJsonArray{QJsonObject{
                       {"id", "a1"},
                       {"amount", 250},
                       {"payment", QJsonObject{{"id", "pay1"}, {"number", 3}, {"amount", 250}}}}});
        nav.push(Routes::url(Routes::Receiving), {{"initial", doc.toVariantMap()}});
        QTRY_VERIFY(w.find("addPaymentButton"));
        QQuickItem *button = w.find("addPaymentButton");
        QCOMPARE(button->property("text").toString(), "To'lov qilish (qoldiq 750)");
        QVERIFY(w.clickNamed("addPaymentButton"));
        QTRY_VERIFY(w.find("paymentDialog"));
        QCOMPARE(w.find("paymentAmount")->property("text").toString(), "750");
        // A fresh dialog shows no error. The item's later appearance therefore marks the reopened
        // dialog and not this one.
        QVERIFY(!w.find("paymentError"));
        w.find("paymentComment")->forceActiveFocus();
        QmlHarness::typeText(w.window, "naqd");
        QVERIFY(w.clickNamed("confirmButton"));

        QTRY_COMPARE(t.server.heldBack(), 1);
        QVERIFY(!button->isEnabled());
        QVERIFY(button->property("busy").toBool());
        QVERIFY(!w.find("paymentMenu0")->isEnabled());
        ReceivingScreenState *s = editorState(w);
        s->addPayment(); // nothing while one is on its way
        // Lets a dialog that was wrongly queued open before the depth is read. A depth of 2 leaves
        // room for the editor above the first route, and a dialog would make it 3.
        QVERIFY(eventsDrained());
        QCOMPARE(nav.depth(), 2);

        // The dialog again, once the refusal came.
        QTRY_VERIFY(w.find("paymentError"));
        QVERIFY(!button->property("busy").toBool());
        QCOMPARE(w.find("paymentAmount")->property("text").toString(), "750");
        QCOMPARE(w.find("paymentComment")->property("text").toString(), "naqd");
        QCOMPARE(w.find("paymentError")->property("text").toString(), "Kassa yopiq");
        // The reason is shown twice, in the snack bar and in the reopened dialog.
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Kassa yopiq");
        QVERIFY(w.clickNamed("cancelButton"));
        QTRY_VERIFY(!w.find("paymentDialog"));
        // Cancelling the reopened dialog sends nothing, so the refused payment stays the only
        // request. Afterwards the button and the row's menu can be used again.
        QCOMPARE(t.server.count("POST", "/api/payments"), 1);
        QTRY_VERIFY(button->isEnabled());
        QVERIFY(w.find("paymentMenu0")->isEnabled());
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }
};

} // namespace test_receiving_editor

using test_receiving_editor::ReceivingEditorTest;
QTEST_MAIN(ReceivingEditorTest)
#include "test_receiving_editor.moc"
