/*
 * Checks the editing of a finished sale: which body a save sends, what it refuses or asks first,
 * and what happens when answers are lost or late. A test registers the PUT reply, opens an editor
 * through openEditor, changes it and calls save(), then plays the dialogs, sheet and picker itself
 * by popping the Navigator with an answer. The `finished` signal tells that the page would close,
 * the snack texts what the user was told. The TestContext is made before the editor, which takes
 * its container from it.
 */
#include "features/counterparties/customer_picker.h"
#include "sale_edit_fixture.h"

#include <QSignalSpy>

namespace test_sale_edit {
using namespace saleedit_test;

namespace {
// Gives an empty object when nothing was sent, so a comparison fails with a message instead of a
// crash.
QJsonObject lastPut(TestContext &t)
{
    const auto sent = t.server.requestsTo("PUT", "/api/retail-sales/s1");
    return sent.isEmpty() ? QJsonObject() : sent.last().json.toObject();
}

// The question saving asks, when it asks one: its text, answered with `yes`.
QString answerQuestion(TestContext &t, bool yes)
{
    // It does not wait: when another route or none is on top it returns an empty string and
    // answers nothing. Callers that count on a question wait for the dialog first.
    Navigator &nav = t->get<Navigator>();
    if (topRoute(t) != QLatin1String("ConfirmDialog.qml"))
        return QString();
    // Read before the pop, which removes the route along with its properties.
    const QString text = nav.routes().last().properties.value(QStringLiteral("text")).toString();
    nav.pop(yes);
    return text;
}

Customer customer(const char *id, const char *name)
{
    Customer c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromLatin1(name);
    return c;
}
} // namespace

class TestSaleEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fully paid sale saved as it came sends the lines, code, paid amount
    // and number, asks nothing, and closes with true.
    void unchangedSaleSendsItsBody()
    {
        TestContext t;
        SnackLog snacks(t);
        t.server.on("PUT", "/api/retail-sales/s1", FakeReply::json(obj(R"({"data":{"id":"s1"}})")));
        auto editor = openEditor(cashSale());
        QSignalSpy finished(editor.get(), &SaleEditScreenState::finished);
        QCOMPARE(editor->title(), QStringLiteral("Chek №7 — tahrir"));
        QCOMPARE(editor->customerName(), QStringLiteral("Mijoz biriktirilmagan"));
        QCOMPARE(editor->payIndex(), 0);
        // Worked out from the lines: 2 × 12 000 + 1 × 5 000. It equals the paid amount, which is
        // why this save asks nothing.
        QCOMPARE(editor->total(), 29000.0);

        editor->save();
        // The flag is already up when save() returns, before any answer could arrive.
        QVERIFY(editor->saving());
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first(), QVariant(true));
        QCOMPARE(topRoute(t), QString()); // no question was asked
        QVERIFY(!editor->saving());
        QCOMPARE(snacks.texts, QStringList{"Chek yangilandi"});
        // The whole body is compared, so an extra field fails too: names, pictures and the total
        // stay out, while a zero discount is sent explicitly.
        const QJsonObject expected = obj(R"({"items":[{"productId":"p1","quantity":2,"price":12000},
                                                      {"productId":"p2","quantity":1,"price":5000}],
                                             "paymentType":"CASH","paid":29000,"discountPercent":0,
                                             "number":7})");
        QCOMPARE(lastPut(t), expected);
    }

    // What stops a save before anything is sent, and the refusals that keep the page.
    void saveRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("snack");
        // How many requests must reach the server; -1 leaves the number unchecked.
        QTest::addColumn<int>("puts");
        // For saves stopped early this reply is never used. If one did slip through, it would
        // succeed and the test would see it.
        const FakeReply ok = FakeReply::json(obj(R"({"data":{}})"));
        QTest::newRow("every quantity 0") << "zero" << ok << "Kamida bitta mahsulot qoldiring" << 0;
        QTest::newRow("every line removed") << "remove" << ok << "Kamida bitta mahsulot qoldiring" << 0;
        QTest::newRow("debt without customer") << "debt" << ok << "Qarzga sotish uchun mijoz tanlang" << 0;
        QTest::newRow("server error text") << "" << FakeReply::json(400, obj(R"({"error":"E"})")) << "E" << 1;
        // A refusal whose body has no error text, or is not JSON at all, gets the general message.
        QTest::newRow("refused without text")
            << "" << FakeReply::json(400, QJsonObject()) << "Saqlanmadi" << 1;
        QTest::newRow("not json") << "" << FakeReply::text(400, "<html>") << "Saqlanmadi" << 1;
        // The network layer may send a dropped write again, as the same action.
        QTest::newRow("no connection") << "" << FakeReply::drop() << "Tarmoq xatosi — internet kerak" << -1;
    }
    void saveRefused()
    {
        QFETCH(QString, change);
        QFETCH(FakeReply, reply);
        QFETCH(QString, snack);
        QFETCH(int, puts);
        TestContext t;
        SnackLog snacks(t);
        t.server.on("PUT", "/api/retail-sales/s1", reply);
        auto editor = openEditor(cashSale());
        QSignalSpy finished(editor.get(), &SaleEditScreenState::finished);
        if (change == "zero") {
            // Both spellings come to zero, the second with a decimal comma. The lines stay on the
            // page but none is left to send.
            editor->setQuantityText(0, "0");
            editor->setQuantityText(1, "0,0");
        } else if (change == "remove") {
            // The last line goes first, so that index 0 still names the remaining one.
            editor->removeLine(1);
            editor->removeLine(0);
        } else if (change == "debt") {
            // Choice 4 is the debt sale. This one has no customer, which is what stops it.
            editor->choosePayment(4);
        }
        editor->save();
        if (change == "debt")
            QCOMPARE(answerQuestion(t, true), QString()); // refused before any question
        QTRY_COMPARE(snacks.texts, QStringList{snack});
        QTRY_VERIFY(!editor->saving());
        // A dropped write may still be repeating; the requests are counted only when the network
        // is quiet.
        QVERIFY(networkIdle(t));
        if (puts >= 0)
            QCOMPARE(t.server.count("PUT", "/api/retail-sales/s1"), puts);
        const auto sent = t.server.requestsTo("PUT", "/api/retail-sales/s1");
        // However often one save was sent, its first and last requests carry the same key, so a
        // server can tell that they are one action.
        if (!sent.isEmpty())
            QCOMPARE(sent.first().header("Idempotency-Key"), sent.last().header("Idempotency-Key"));
        QCOMPARE(finished.size(), 0);
        // The page keeps what was typed.
        QCOMPARE(editor->lineList().size(), change == "remove" ? 0 : 2);
        QCOMPARE(editor->payType(), change == "debt" ? QStringLiteral("DEBT") : QStringLiteral("CASH"));
    }

    // The answer to the save is lost after the server read it: the sale is
    // updated once and the page says so. Saved again after a time-out, the
    // same form is the same action; a changed form is another.
    void lostAnswerIsSavedOnce()
    {
        TestContext t;
        SnackLog snacks(t);
        // The fake server now treats a repeated key as the same action. Below, `count` is the
        // requests that arrived and `handled` those that took effect.
        t.server.honourKeys = true;
        t.server.on("PUT", "/api/retail-sales/s1", FakeReply::json(obj(R"({"data":{"id":"s1"}})")));
        // The request is read and carried out, but the connection closes without an answer, so the
        // sender cannot know that it worked.
        t.server.dropAfterRead("PUT", "/api/retail-sales/s1");
        auto editor = openEditor(cashSale());
        QSignalSpy finished(editor.get(), &SaleEditScreenState::finished);
        editor->save();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(snacks.texts, QStringList{"Chek yangilandi"});
        QCOMPARE(t.server.handled("PUT", "/api/retail-sales/s1"), 1);
        // save() ran once; the second request is the automatic repeat, and its answer is what
        // closes the page.
        QCOMPARE(t.server.count("PUT", "/api/retail-sales/s1"), 2);
    }
    void retryAfterNoAnswerKeepsTheKey()
    {
        TestContext t;
        SnackLog snacks(t);
        t.server.on("PUT", "/api/retail-sales/s1", FakeReply::drop());
        auto editor = openEditor(cashSale());
        // A set, so its size is the number of different keys, however many requests carried them.
        const auto keys = [&t] {
            QSet<QByteArray> out;
            for (const auto &r : t.server.requestsTo("PUT", "/api/retail-sales/s1"))
                out << r.header("Idempotency-Key");
            return out;
        };
        const auto sends = [&t] { return t.server.count("PUT", "/api/retail-sales/s1"); };
        editor->save();
        QTRY_VERIFY(!editor->saving());
        QCOMPARE(snacks.texts, QStringList{"Tarmoq xatosi — internet kerak"});
        // One save may send several requests by itself, so the later waits compare with this count
        // instead of a fixed number.
        const int first = sends();
        QVERIFY(first > 0);
        editor->save();
        QTRY_VERIFY(sends() > first);
        QTRY_VERIFY(!editor->saving());
        // The second save had the same form, so all requests so far share one key.
        QCOMPARE(keys().size(), 1);
        // Another form is another action.
        editor->setQuantityText(0, "1");
        editor->save();
        // With quantity 1 the total is 12 000 + 5 000 = 17 000 against 29 000 paid, so the save
        // asks before it replaces the paid amount.
        answerQuestion(t, true);
        const int second = sends();
        QTRY_VERIFY(sends() > second);
        QTRY_VERIFY(!editor->saving());
        QCOMPARE(keys().size(), 2);
    }

    // Saving would replace the discount and the paid amount: it says which
    // and sends only when confirmed.
    void replacedAmountsAskFirst_data()
    {
        QTest::addColumn<QByteArray>("sale");
        QTest::addColumn<QString>("named");
        // A save records the sale as paid in full, so 40 000 would become 100 000; the question
        // has to show both amounts.
        QTest::newRow("part-paid") << QByteArray(R"({"id":"s1","number":3,"total":100000,"paid":40000,
                "items":[{"productId":"p1","name":"Gilam","quantity":1,"price":100000}]})")
                                   << fmt::moneySpaced(40000) + " so'm → " + fmt::moneySpaced(100000) +
                                          " so'm";
        // 2 × 10 000 less 5 000 is the 15 000 paid. Saving sends no discount, so the question must
        // name the one being lost.
        QTest::newRow("discount") << QByteArray(
                                         R"({"id":"s1","total":20000,"discountAmount":5000,"paid":15000,
                "items":[{"productId":"p1","name":"Choy","quantity":2,"price":10000}]})")
                                  << "Chegirma (" + fmt::moneySpaced(5000) + " so'm)";
    }
    void replacedAmountsAskFirst()
    {
        QFETCH(QByteArray, sale);
        QFETCH(QString, named);
        TestContext t;
        t.server.on("PUT", "/api/retail-sales/s1", FakeReply::json(obj(R"({"data":{}})")));
        auto editor = openEditor(QJsonDocument::fromJson(sale).object());
        QSignalSpy finished(editor.get(), &SaleEditScreenState::finished);

        editor->save();
        QTRY_COMPARE(topRoute(t), QStringLiteral("ConfirmDialog.qml"));
        // Answered "no" first: the save must end without sending anything.
        const QString asked = answerQuestion(t, false);
        QVERIFY2(asked.contains(named), qPrintable(asked));
        // Events and network are let run out first; a request still on its way would otherwise be
        // missed by the count of 0.
        QVERIFY(eventsDrained());
        QVERIFY(networkIdle(t));
        QCOMPARE(t.server.count("PUT", "/api/retail-sales/s1"), 0);
        QVERIFY(!editor->saving());

        // A refusal is not remembered: the same editor can save again, and asks again.
        editor->save();
        QTRY_COMPARE(topRoute(t), QStringLiteral("ConfirmDialog.qml"));
        answerQuestion(t, true);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(lastPut(t).value("discountPercent"), QJsonValue(0));
    }

    // A debt sale needs a customer; with one it is sent unpaid, with the id.
    void debtWithPickedCustomer()
    {
        TestContext t;
        t.server.on("PUT", "/api/retail-sales/s1", FakeReply::json(obj(R"({"data":{}})")));
        auto editor = openEditor(cashSale());
        QSignalSpy finished(editor.get(), &SaleEditScreenState::finished);
        editor->choosePayment(4);
        QCOMPARE(editor->payType(), QStringLiteral("DEBT"));

        editor->pickCustomer();
        QCOMPARE(topRoute(t), QStringLiteral("CustomerPicker.qml"));
        t->get<Navigator>().pop(); // closed without one: nothing changes
        // The picker's result is handled through the event loop, so checking straight away would
        // pass without proving anything.
        QVERIFY(eventsDrained());
        QVERIFY(!editor->hasCustomer());
        editor->pickCustomer();
        // The picker's answer is a Customer wrapped in a QVariant, as the real picker would hand
        // it back.
        t->get<Navigator>().pop(QVariant::fromValue(customer("c1", "Aziz")));
        QTRY_COMPARE(editor->customerName(), QStringLiteral("Aziz"));

        editor->save();
        // 29 000 paid before, 0 now: asked first.
        QTRY_COMPARE(topRoute(t), QStringLiteral("ConfirmDialog.qml"));
        answerQuestion(t, true);
        QTRY_COMPARE(finished.size(), 1);
        const QJsonObject sent = lastPut(t);
        // A debt sale goes out with nothing paid, whatever was paid before, and with the picked
        // customer's id.
        QCOMPARE(sent.value("paid"), QJsonValue(0));
        QCOMPARE(sent.value("counterpartyId"), QJsonValue("c1"));
        QCOMPARE(sent.value("paymentType"), QJsonValue("DEBT"));
    }

    // Codes the selector does not offer stay until a choice is picked;
    // typed numbers read "," as ".".
    void codesAndTypedNumbers_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("sent");
        // Index -1 marks no choice in the selector, for codes that are known but not offered
        // there.
        QTest::newRow("card") << "CARD" << -1 << "CARD";
        QTest::newRow("mixed") << "MIXED" << -1 << "MIXED";
        // An unknown code shows the first choice, yet is sent back unchanged. Only a missing code
        // really becomes CASH.
        QTest::newRow("unknown") << "BARTER" << 0 << "BARTER";
        QTest::newRow("absent") << "" << 0 << "CASH";
        QTest::newRow("qr") << "QR" << 2 << "QR";
    }
    void codesAndTypedNumbers()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        QFETCH(QString, sent);
        TestContext t;
        t.server.on("PUT", "/api/retail-sales/s1", FakeReply::json(obj(R"({"data":{}})")));
        QJsonObject sale = cashSale();
        if (code.isEmpty())
            sale.remove("paymentType");
        else
            sale.insert("paymentType", code);
        // Without a number the title leaves its place empty, and the body must not contain the
        // field at all.
        sale.remove("number");
        // This equals the total after the quantities are typed, so saving has nothing to replace
        // and asks no question.
        sale.insert("paid", 30500); // 1.5 × 12 000 + 2.5 × 5 000
        // A customer without a name shows a dash, unlike a sale with no customer, which says that
        // none is attached.
        sale.insert("counterparty", obj(R"({"id":"c9"})"));
        auto editor = openEditor(sale);
        QSignalSpy finished(editor.get(), &SaleEditScreenState::finished);
        QCOMPARE(editor->payIndex(), index);
        QCOMPARE(editor->title(), QStringLiteral("Chek № — tahrir"));
        QCOMPARE(editor->customerName(), QStringLiteral("—"));
        editor->setQuantityText(0, "1,5");
        // Spaces around the number are ignored.
        editor->setQuantityText(1, " 2.5 ");
        QCOMPARE(editor->total(), 30500.0);

        editor->save();
        QTRY_COMPARE(finished.size(), 1);
        const QJsonObject body = lastPut(t);
        QCOMPARE(body.value("paymentType"), QJsonValue(sent));
        QCOMPARE(body.value("items").toArray().at(0).toObject().value("quantity"), QJsonValue(1.5));
        QCOMPARE(body.value("paid"), QJsonValue(30500));
        QCOMPARE(body.value("counterpartyId"), QJsonValue("c9"));
        QVERIFY(!body.contains("number"));
    }

    // A line typed below 0 is neither sent nor paid for; words count as 0.
    void oddQuantities()
    {
        // Made without a TestContext: these are plain calculations that need no services.
        auto editor = openEditor(cashSale());
        editor->setQuantityText(0, "-3");
        editor->setPriceText(1, "abc");
        // The line at -3 is left out, not counted as -36 000, and the other is 1 × 0 because its
        // price is no number.
        QCOMPARE(editor->total(), 0.0);
        QCOMPARE(saleedit::itemsToSend(editor->lineList()).size(), 1); // "Moy" at price 0
        QCOMPARE(saleedit::numberText(2.5), QStringLiteral("2.5"));
        QCOMPARE(saleedit::numberText(3.0), QStringLiteral("3"));
        SaleEditLine huge;
        // Too large for a double. It must count as 0, since an infinite quantity would spoil the
        // total.
        huge.qtyText = QStringLiteral("1e400");
        QCOMPARE(huge.qtyVal(), 0.0);
    }

    // The product sheet opens for the sale's warehouse; a product already
    // on the sale adds 1 to its first line, a new one comes in at 1.
    void addingProducts()
    {
        TestContext t;
        QJsonObject sale = cashSale();
        QJsonArray items = sale.value("items").toArray();
        // The same product stands on two lines at different prices, at positions 0 and 2, to show
        // which one grows.
        items.append(obj(R"({"productId":"p1","name":"Un 1kg","quantity":1,"price":11000})"));
        sale.insert("items", items);
        auto editor = openEditor(sale);
        Navigator &nav = t->get<Navigator>();

        editor->setQuantityText(0, "1,5");
        editor->addProduct();
        QCOMPARE(topRoute(t), QStringLiteral("SaleProductSheet.qml"));
        QCOMPARE(nav.routes().last().kind, Navigator::Sheet);
        QCOMPARE(nav.routes().last().properties.value("warehouseId"), QVariant("w1"));
        nav.pop(obj(R"({"id":"p1","name":"Un 1kg"})").toVariantMap());
        // 1.5 + 1 = 2.5 on the first line of that product; the later one keeps its 1.
        QTRY_COMPARE(editor->lineList().at(0).qtyText, QStringLiteral("2.5"));
        QCOMPARE(editor->lineList().at(2).qtyText, QStringLiteral("1"));

        editor->addProduct();
        // When a product carries both prices, salePriceBase is used: 3000, not 3500.
        nav.pop(obj(R"({"id":"p7","name":"Tuz","imageUrl":"/t.jpg","salePriceBase":3000,"salePrice":3500})")
                    .toVariantMap());
        QTRY_COMPARE(editor->lineList().size(), 4);
        const SaleEditLine added = editor->lineList().at(3);
        QCOMPARE(added.productId, QStringLiteral("p7"));
        QCOMPARE(added.qtyText, QStringLiteral("1"));
        QCOMPARE(added.priceText, QStringLiteral("3000"));
        QCOMPARE(added.imageUrl, QStringLiteral("/t.jpg"));

        editor->addProduct();
        // With salePrice alone, that price is used.
        nav.pop(obj(R"({"id":"p8","salePrice":15000})").toVariantMap());
        QTRY_COMPARE(editor->lineList().size(), 5);
        QCOMPARE(editor->lineList().at(4).priceText, QStringLiteral("15000"));

        editor->addProduct();
        nav.pop(); // closed without a product
        QVERIFY(eventsDrained());
        QCOMPARE(editor->lineList().size(), 5);

        // Without a warehouse on the sale the sheet gets none.
        auto bare = openEditor(obj(R"({"id":"s2","items":[]})"));
        bare->addProduct();
        // The key itself must be missing, not present with an empty value.
        QVERIFY(!nav.routes().last().properties.contains("warehouseId"));
        nav.pop();
    }

    // A page closed while its save runs drops the answer.
    void closedWhileSaving()
    {
        TestContext t;
        SnackLog snacks(t);
        FakeReply slow = FakeReply::json(obj(R"({"data":{}})"));
        // The delay leaves time to close the page before the answer comes.
        slow.delayMs = 200;
        t.server.on("PUT", "/api/retail-sales/s1", slow);
        auto editor = openEditor(cashSale());
        editor->save();
        // The request has to reach the server first; otherwise the page would close before its
        // save was under way.
        QTRY_COMPARE(t.server.count("PUT", "/api/retail-sales/s1"), 1);
        editor.reset();
        // The late answer is given time to arrive, so the empty snack list shows that it was
        // dropped and not merely still awaited.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(eventsDrained());
        QVERIFY(snacks.texts.isEmpty());
    }
};

} // namespace test_sale_edit

using test_sale_edit::TestSaleEdit;
QTEST_MAIN(TestSaleEdit)
#include "test_sale_edit.moc"
