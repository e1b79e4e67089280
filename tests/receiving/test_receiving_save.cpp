/*
 * Follows ReceivingScreenState, the editor of one receiving, from filled fields to the requests it
 * sends and the pages it opens afterwards. Each test has its own TestContext with scripted
 * replies; a stored document goes in through setInitial() before init(), a new one is built with
 * pickSupplier() and addLines(). Saving, deleting and payments run as tasks that stop at every
 * dialog, so the test pops the dialogs in order and awaits the task last. The requests the server
 * recorded are then compared with the snack, the dirty flag and the payments card.
 */
#include "../sales/sales_fixture.h"
#include "backoffice/records/customer.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/receiving/receiving_screen_state.h"
#include "snack_history.h"
#include "test_context.h"
#include "ui/kit_dialogs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace test_receiving_save {
namespace {

// Takes UTF-8 text. A QByteArray passes too, as it converts to const char * and lives until the
// call is over; malformed JSON gives an empty object.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// To be called before init(), so that the lists can be loaded. An empty list of ids leaves the
// editor with no warehouse to choose, which the refusal test uses. So'm is the default currency at
// rate 1; USD is there for the stored dollar document.
void serveLists(TestContext &t, const QStringList &warehouses)
{
    QJsonArray list;
    for (const QString &id : warehouses)
        list.append(QJsonObject{{"id", id}, {"name", "Ombor " + id}});
    t.server.on("GET", "/api/warehouses", FakeReply::json(QJsonObject{{"data", list}}));
    t.server.on("GET", "/api/currencies",
                FakeReply::json(obj("{\"data\":[{\"code\":\"UZS\",\"rate\":1,\"symbol\":\"so'm\","
                                    "\"isDefault\":true},{\"code\":\"USD\",\"rate\":12650}]}")));
}

// The sign of the balance matters: below zero we owe the supplier, above zero the supplier owes
// us.
Customer supplier(double balance)
{
    Customer c;
    c.id = "s1";
    c.name = "Baraka";
    c.balance = balance;
    return c;
}

// Goes through the real sheet: the task opens it and waits, answer() returns the supplier as its
// result, and only then can the task be awaited to the end.
void pickSupplier(TestContext &t, ReceivingScreenState &s, const Customer &c)
{
    auto task = s.pickSupplierTask();
    QVERIFY(answer(t, Routes::url(Routes::SupplierSheet), QVariant::fromValue(c)));
    await(std::move(task));
}

// A new document with one line per quantity text.
void addLines(TestContext &t, ReceivingScreenState &s, const QStringList &qtys)
{
    for (int i = 0; i < qtys.size(); ++i) {
        Product p;
        p.id = QStringLiteral("p%1").arg(i);
        p.name = QStringLiteral("Mahsulot %1").arg(i);
        // Registered before addLine(), so a question about the product's cost finds an answer. A
        // cost of 0 is enough, since the price is typed right after.
        t.server.on("GET", "/api/products/" + p.id + "/cost", FakeReply::json(obj(R"({"cost":0})")));
        await(s.addLine(p));
        // Lines are edited by index, which matches the loop counter only while the document starts
        // without lines.
        s.editQty(i, qtys.at(i));
        // With a price of 10, a line's total is ten times its quantity.
        s.editPrice(i, "10");
    }
}

// What was sent to change something, in the order sent; the GET requests made while loading are
// left out.
QList<RecordedRequest> writes(TestContext &t)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : t.server.requests)
        if (r.method != "GET")
            out << r;
    return out;
}

} // namespace

class ReceivingSaveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The refusals, in order; none sends anything.
    void refusals_data()
    {
        // Every row lacks something different, and the row lacking both supplier and warehouse
        // shows which is asked for first.
        QTest::addColumn<bool>("withSupplier");
        QTest::addColumn<QStringList>("warehouses");
        QTest::addColumn<QStringList>("qtys");
        QTest::addColumn<QString>("said");
        QTest::newRow("neither") << false << QStringList{} << QStringList{"1"}
                                 << "Yetkazib beruvchini tanlang";
        QTest::newRow("no warehouse") << true << QStringList{} << QStringList{"1"} << "Omborni tanlang";
        // Neither a zero nor an empty quantity counts as goods, so two such lines are the same as
        // none.
        QTest::newRow("only zero") << true << QStringList{"w1"} << QStringList{"0", ""}
                                   << "Kamida bitta mahsulot qo'shing";
    }
    void refusals()
    {
        QFETCH(bool, withSupplier);
        QFETCH(QStringList, warehouses);
        QFETCH(QStringList, qtys);
        TestContext t;
        serveLists(t, warehouses);
        ReceivingScreenState s(t.ctx());
        await(s.init());
        if (withSupplier)
            pickSupplier(t, s, supplier(0));
        addLines(t, s, qtys);
        // Can be awaited at once, because a refused save opens no dialog to answer.
        await(s.saveTask());
        QTEST(lastSnack(t->get<Snackbar>()), "said");
        QCOMPARE(writes(t).size(), 0);
        // The input is still unsaved, so the editor must go on guarding it.
        QVERIFY(s.dirty());
        settleNetwork(t);
    }

    // A new document: the body, then "To'lov" opening the payment page with
    // the balance after it, then the labels with rounded counts; the editor closes.
    void createAndFollowUps_data()
    {
        QTest::addColumn<QStringList>("qtys");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QJsonValue>("sentNumber");
        QTest::addColumn<QList<int>>("labels");
        // Blanks around the number are dropped and it goes out as the number 15. Lines with 0 or
        // an empty quantity are neither sent nor labelled.
        QTest::newRow("2, 0, empty; number with blanks")
            << QStringList{"2", "0", ""} << " 15 " << QJsonValue(15) << QList<int>{2};
        // A number that is not all digits is left out of the body; Undefined is what value() gives
        // for a missing key. Counts round to 2, 3 and 0, so the 0.3 line is saved and still
        // reaches the label page, with no labels.
        QTest::newRow("fractions; number with a letter")
            << QStringList{"2.4", "2.5", "0.3"} << "15a" << QJsonValue(QJsonValue::Undefined)
            << QList<int>{2, 3, 0};
    }
    void createAndFollowUps()
    {
        QFETCH(QStringList, qtys);
        QFETCH(QString, number);
        QFETCH(QJsonValue, sentNumber);
        QFETCH(QList<int>, labels);
        TestContext t;
        serveLists(t, {"w1"});
        // The total of 50 is the server's own and matches neither table row, whose lines come to
        // 20 and 52. The payment page below must use it, which shows that its amount comes from
        // the reply.
        t.server.on("POST", "/api/receivings",
                    FakeReply::json(201, obj(R"({"data":{"id":"r1","number":57,"total":50}})")));
        ReceivingScreenState s(t.ctx());
        await(s.init());
        pickSupplier(t, s, supplier(-200));
        addLines(t, s, qtys);
        s.setNumber(number);
        // One task asks for the date and then for the time, so both answers are needed before it
        // ends.
        auto pick = s.pickDateTimeTask();
        QVERIFY(answer(t, KitDialogs::datePickerUrl(), QDate(2024, 3, 5).startOfDay()));
        QVERIFY(answer(t, KitDialogs::timePickerUrl(), QString("10:00")));
        await(std::move(pick));

        auto &nav = t->get<Navigator>();
        // Not awaited yet: after the save it stops at the payment question, the payment page, the
        // label question and the label page in turn.
        auto save = s.saveTask();
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), "Kirim #57 saqlandi — qoldiq oshdi");
        const QList<RecordedRequest> sent = writes(t);
        QCOMPARE(sent.size(), 1);
        // The key lets the server recognise a repeated request as the same save.
        QVERIFY(sent.at(0).hasHeader("Idempotency-Key"));
        const QJsonObject body = sent.at(0).json.toObject();
        // A new document states that nothing is paid; the money follows separately from the
        // payment page.
        QCOMPARE(body.value("paid"), QJsonValue(0));
        QCOMPARE(body.value("counterpartyId"), QJsonValue("s1"));
        QCOMPARE(body.value("warehouseId"), QJsonValue("w1"));
        QCOMPARE(body.value("number"), sentNumber);
        // 10:00 in a UTC+5 zone is 05:00 UTC. The first 19 characters stop after the seconds, so a
        // fraction in the text does not matter.
        QCOMPARE(body.value("date").toString().left(19), "2024-03-05T05:00:00");
        QVERIFY(body.value("date").toString().endsWith('Z'));
        // Counts the lines the save should keep. An empty text reads as 0 and is skipped: "2",
        // "0", "" keeps 1, and the fractions keep all 3.
        int kept = 0;
        for (const QString &q : qtys)
            kept += q.toDouble() > 0 ? 1 : 0;
        QCOMPARE(body.value("items").toArray().size(), kept);
        // Already clean while the task is still running, so the follow-up pages do not depend on
        // unsaved input.
        QVERIFY(!s.dirty());

        // Asked first, then the payment page with what the supplier's balance becomes.
        QTRY_COMPARE(nav.routes().last().properties.value("title").toString(), "To'lov");
        nav.pop(true);
        QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::SupplierPayment));
        const QVariantMap args = nav.routes().last().properties;
        // The balance after this receiving: -200 before, less the 50 just received, is -250.
        QCOMPARE(args.value("balance").toDouble(), -250.0);
        QCOMPARE(args.value("receivingId").toString(), "r1");
        QCOMPARE(args.value("amount").toDouble(), 50.0);
        QCOMPARE(Customer::fromVariant(args.value("supplier"))->id, "s1");
        nav.pop(true);

        QTRY_COMPARE(nav.routes().last().properties.value("title").toString(), "Kirim saqlandi");
        QVERIFY(answer(t, Routes::url(Routes::ConfirmDialog), true));
        QTRY_COMPARE(nav.routes().last().url, Routes::url(Routes::LabelPrint));
        QList<int> counts;
        for (const QVariant &row : nav.routes().last().properties.value("rows").toList())
            counts << row.toMap().value("quantity").toInt();
        // The rows on the label page keep the order of the saved lines.
        QCOMPARE(counts, labels);
        // The label page closes without a result, after which the save task has nothing left to
        // wait for.
        nav.pop(QVariant());
        await(std::move(save));
        settleNetwork(t);
    }

    // The payment question's texts, and "Keyinroq" going straight to labels.
    void paymentQuestion()
    {
        TestContext t;
        serveLists(t, {"w1"});
        t.server.on("POST", "/api/receivings",
                    FakeReply::json(201, obj(R"({"data":{"id":"r1","number":3}})")));
        ReceivingScreenState s(t.ctx());
        await(s.init());
        pickSupplier(t, s, supplier(0));
        addLines(t, s, {"1"});
        auto &nav = t->get<Navigator>();
        auto save = s.saveTask();
        // The question comes only after the request is answered, so its page has to be waited for.
        QTRY_VERIFY(nav.depth() > 1);
        const QVariantMap asked = nav.routes().last().properties;
        QCOMPARE(asked.value("title").toString(), "To'lov");
        // The ending "ga" is joined to the supplier's name without a space.
        QCOMPARE(asked.value("text").toString(), "Barakaga to'lov qilasizmi?");
        QCOMPARE(asked.value("confirmText").toString(), "Ha, to'lash");
        QCOMPARE(asked.value("cancelText").toString(), "Keyinroq");
        // The confirm button has the focus, so the keyboard accepts the offer.
        QVERIFY(asked.value("confirmFocused").toBool());
        // "Keyinroq" passes over the payment page alone; the label question follows just as after
        // a payment.
        nav.pop(false);
        QTRY_COMPARE(nav.routes().last().properties.value("title").toString(), "Kirim saqlandi");
        QCOMPARE(nav.routes().last().properties.value("confirmText").toString(), "Ha, yorliq");
        QVERIFY(nav.routes().last().properties.value("confirmFocused").toBool());
        QCOMPARE(nav.routes().last().properties.value("cancelText").toString(), "Yo'q");
        nav.pop(false);
        await(std::move(save));
        // Both questions were declined, so no payment or label page may be left on top of the
        // start page.
        QCOMPARE(nav.depth(), 1);
        settleNetwork(t);
    }

    // A stored USD document: a PUT without "paid", the exact price, no payment question.
    void updateStored()
    {
        TestContext t;
        serveLists(t, {"w1"});
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        t.server.on("PUT", "/api/receivings/r1", FakeReply::json(obj(R"({"data":{"id":"r1","number":57}})")));
        ReceivingScreenState s(t.ctx());
        // A stored document has an id, which turns the save into a PUT to that id. The line's
        // price is in so'm, although the document is in USD.
        s.setInitial(obj(R"({"id":"r1","number":57,"date":"2024-03-05T07:30:00Z","warehouseId":"w1",
            "counterpartyId":"s1","counterparty":{"name":"Baraka"},"currency":"USD","rate":12650,
            "comment":"eski","items":[{"productId":"p1","product":{"name":"Choy"},"quantity":3,"price":24000}]})")
                         .toVariantMap());
        await(s.init());
        // Blanks count as an empty comment, and the empty text is sent so that the stored "eski"
        // is overwritten; leaving the key out could not say that.
        s.setComment("  ");
        auto &nav = t->get<Navigator>();
        auto save = s.saveTask();
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), "Kirim #57 yangilandi");
        // value(0) gives an empty request if nothing was sent, so the checks below fail without
        // reading past the end of the list.
        const RecordedRequest put = writes(t).value(0);
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.path, "/api/receivings/r1");
        const QJsonObject body = put.json.toObject();
        // Leaving the key out, unlike the 0 of a new document, avoids stating a paid amount for a
        // receiving that may already have payments.
        QVERIFY(!body.contains("paid"));
        QCOMPARE(body.value("comment"), QJsonValue("")); // the stored one cleared
        QCOMPARE(body.value("currency"), QJsonValue("USD"));
        // 24000 / 12650 is about 1.8972. Sending the rounded 1.90 would turn the price into 24035
        // so'm when read back.
        QCOMPARE(body.value("items").toArray().at(0).toObject().value("price").toDouble(), 24000.0 / 12650.0);
        // The first dialog after an update is the label question; the payment question belongs to
        // new documents only.
        QTRY_COMPARE(nav.routes().last().properties.value("title").toString(), "Kirim saqlandi");
        nav.pop(false);
        await(std::move(save));
        QCOMPARE(writes(t).size(), 1);
        settleNetwork(t);
    }

    // Refusals keep the editor open and dirty.
    void createRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("said");
        // An error text in the body makes the save fail even with status 200, and the text is
        // shown as it is.
        QTest::newRow("200 with error") << 200 << R"({"error":"Ombor yopiq"})"
                                        << "Ombor yopiq";
        // An id in the reply is not enough here for the save to count as done, and with no error
        // text to quote the general message is shown.
        QTest::newRow("200 without") << 200 << R"({"data":{"id":"r1"}})"
                                     << "Kirim saqlanmadi";
        // This status has a message of its own, although the body says nothing.
        QTest::newRow("403") << 403 << R"({})"
                             << "Kirim faqat administrator uchun";
    }
    void createRefused()
    {
        QFETCH(int, status);
        QFETCH(QString, reply);
        TestContext t;
        serveLists(t, {"w1"});
        t.server.on("POST", "/api/receivings", FakeReply::json(status, obj(reply.toUtf8())));
        ReceivingScreenState s(t.ctx());
        await(s.init());
        pickSupplier(t, s, supplier(0));
        addLines(t, s, {"1"});
        // No question follows a refused save, so the task ends by itself.
        await(s.saveTask());
        QTEST(lastSnack(t->get<Snackbar>()), "said");
        QVERIFY(s.dirty());
        // No longer busy, so the user can correct the document and save again.
        QVERIFY(!s.busy());
        QCOMPARE(t->get<Navigator>().depth(), 1);
        settleNetwork(t);
    }

    void remove_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("closed");
        QTest::newRow("done") << 200 << "Kirim o'chirildi" << true;
        QTest::newRow("refused") << 400 << "O'chirilmadi" << false;
    }
    void remove()
    {
        QFETCH(int, status);
        QFETCH(bool, closed);
        TestContext t;
        serveLists(t, {"w1"});
        t.server.on("GET", "/api/retail-pos/stock", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        t.server.on("DELETE", "/api/receivings/r1", FakeReply::json(status, QJsonObject{}));
        ReceivingScreenState s(t.ctx());
        // Only a stored document can be deleted on the server; the id goes into the path of the
        // request.
        s.setInitial(obj(R"({"id":"r1","warehouseId":"w1","counterpartyId":"s1"})").toVariantMap());
        await(s.init());
        // Makes the editor dirty first, so that the flag shows afterwards whether the delete
        // cleared it.
        s.setComment("o'zgardi");
        auto &nav = t->get<Navigator>();
        auto task = s.removeTask();
        QTRY_VERIFY(nav.depth() > 1);
        QCOMPARE(nav.routes().last().properties.value("title").toString(), "Kirimni o'chirish");
        QCOMPARE(nav.routes().last().properties.value("confirmText").toString(), "O'chirish");
        // Nothing is sent before this answer; the delete waits for the confirmation.
        nav.pop(true);
        await(std::move(task));
        QTEST(lastSnack(t->get<Snackbar>()), "said");
        // One request in all: the delete does not save the changed comment first.
        QCOMPARE(writes(t).size(), 1);
        QVERIFY(writes(t).at(0).hasHeader("Idempotency-Key"));
        // Done: the editor closes past its guard; refused: it stays as it was.
        QCOMPARE(s.dirty(), !closed);
        QVERIFY(!s.busy());
        settleNetwork(t);
    }

    // The payments card: remaining, heading and button from the allocations.
    void paymentsCard_data()
    {
        // "offered" is the amount the payment dialog starts with, which is not always what the
        // heading says remains.
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("offered");
        // 1000 - 250.5 leaves 749.5. The heading and the button show it exactly, while the dialog
        // offers it rounded to 750.
        QTest::newRow("part paid") << R"({"total":1000,"allocations":[{"id":"a1","amount":250.5,
            "payment":{"id":"pay1","number":3,"type":"OUTGOING","amount":250.5}}]})"
                                   << "Qoldiq: 749,50 so'm" << false << "To'lov qilish (qoldiq 749,50)" << 1
                                   << "750";
        // 400 + 600 covers the total, so nothing remains and a further payment starts from the
        // full 1000.
        QTest::newRow("paid") << R"({"total":1000,"allocations":[
            {"id":"a1","amount":400,"payment":{"id":"pay1","number":1,"amount":400}},
            {"id":"a2","amount":600,"payment":{"id":"pay2","number":2,"amount":600}}]})"
                              << "To'langan" << true << "To'lov qo'shish" << 2 << "1000";
        // Nothing remains of a total of 0, yet it does not count as settled, and the dialog starts
        // with an empty amount.
        QTest::newRow("total 0") << R"({"total":0})"
                                 << "Qoldiq: 0 so'm" << false << "To'lov qo'shish" << 0 << "";
        // The allocation counts towards what is paid but gives no row, since it has no payment to
        // show. The 50 paid too much does not turn into a negative remainder; the dialog offers
        // the full total.
        QTest::newRow("over paid, one without payment")
            << R"({"total":100,"allocations":[{"id":"a1","amount":150}]})"
            << "To'langan" << true << "To'lov qo'shish" << 0 << "100";
    }
    void paymentsCard()
    {
        QFETCH(QString, doc);
        QFETCH(QString, offered);
        TestContext t;
        serveLists(t, {"w1"});
        QJsonObject initial = obj(doc.toUtf8());
        // Common to all cases, so the table holds just the total and the allocations. The id makes
        // it a stored receiving, which can take payments.
        initial.insert("id", "r1");
        initial.insert("warehouseId", "w1");
        initial.insert("counterpartyId", "s1");
        ReceivingScreenState s(t.ctx());
        s.setInitial(initial.toVariantMap());
        await(s.init());
        QTEST(s.paymentsHeading(), "heading");
        QTEST(s.settled(), "settled");
        QTEST(s.payButtonText(), "button");
        QTEST(int(s.paymentRows().size()), "rows");
        // Holds for settled receivings too: a payment can still be added after the total is
        // covered.
        QVERIFY(s.canPay());
        auto task = s.addPaymentTask();
        QVERIFY(QTest::qWaitFor([&] { return t->get<Navigator>().depth() > 1; }));
        QCOMPARE(t->get<Navigator>().routes().last().properties.value("amount").toString(), offered);
        // Closing the dialog with false cancels it, which lets the task end without sending a
        // payment.
        t->get<Navigator>().pop(false);
        await(std::move(task));
        settleNetwork(t);
    }

    // Adding sends the typed amount as payment and allocation, then reloads.
    void addPayment()
    {
        TestContext t;
        serveLists(t, {"w1"});
        t.server.on("POST", "/api/payments", FakeReply::json(201, obj(R"({"data":{"id":"pay9"}})")));
        // The answer to the reload after the payment. It has no total, so the heading checked
        // below shows that the 3000 from before is kept.
        t.server.on("GET", "/api/receivings/r1",
                    FakeReply::json(obj(R"({"data":{"id":"r1","allocations":[{"id":"a9","amount":1500.5,
                        "payment":{"id":"pay9","number":9,"type":"OUTGOING","amount":1500.5,
                        "date":"2024-03-05T07:30:00Z","comment":"naqd"}}]}})")));
        ReceivingScreenState s(t.ctx());
        s.setInitial(
            obj(R"({"id":"r1","total":3000,"warehouseId":"w1","counterpartyId":"s1"})").toVariantMap());
        await(s.init());
        auto task = s.addPaymentTask();
        // The amount is typed as people write it, with a space between thousands and a decimal
        // comma, and must be read as 1500.5. The comment loses its outer blanks.
        QVERIFY(answer(t, ReceivingScreenState::paymentDialogUrl(),
                       QVariantMap{{"amount", "1 500,5"}, {"comment", " naqd "}}));
        await(std::move(task));
        QCOMPARE(lastSnack(t->get<Snackbar>()), "To'lov qo'shildi");
        const RecordedRequest post = writes(t).value(0);
        const QJsonObject body = post.json.toObject();
        QCOMPARE(body.value("amount").toDouble(), 1500.5);
        QCOMPARE(body.value("comment"), QJsonValue("naqd"));
        // The whole payment is allocated to this receiving, so both amounts are the same.
        const QJsonArray allocations{QJsonObject{{"receivingId", "r1"}, {"amount", 1500.5}}};
        QCOMPARE(body.value("allocations").toArray(), allocations);
        // Currency and date are left out of the body, not sent empty.
        QVERIFY(!body.contains("currency"));
        QVERIFY(!body.contains("date"));
        // The row comes from the reloaded allocations, not from what was typed.
        QCOMPARE(s.paymentRows().size(), 1);
        QCOMPARE(s.paymentRows().at(0).title, "To'lov #9 · 1 500,50 so'm");
        QCOMPARE(s.paymentRows().at(0).subtitle.endsWith(" · naqd"), true);
        // 3000 - 1500.5 = 1499.5, with the new allocation already counted.
        QCOMPARE(s.paymentsHeading(), "Qoldiq: 1 499,50 so'm");

        // Nothing typed: nothing sent.
        auto again = s.addPaymentTask();
        // An amount of 0 is treated like no amount: the user is asked for one.
        QVERIFY(answer(t, ReceivingScreenState::paymentDialogUrl(), QVariantMap{{"amount", "0"}}));
        await(std::move(again));
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Summani kiriting");
        // Still the one request from the first payment.
        QCOMPARE(writes(t).size(), 1);
        settleNetwork(t);
    }

    // An edit sends the amount only when it was changed; the field starts
    // from the payment's own amount, not this receiving's share.
    void editPayment_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QJsonValue>("amount");
        // 1000 is the amount the payment already has, so it counts as unchanged and only the
        // comment is sent.
        QTest::newRow("comment only") << "1000" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("changed") << "1 200,5" << QJsonValue(1200.5);
        // Text that is no number leaves the amount as it was; the edit still goes through with the
        // new comment.
        QTest::newRow("unreadable") << "abc" << QJsonValue(QJsonValue::Undefined);
    }
    void editPayment()
    {
        QFETCH(QString, typed);
        QFETCH(QJsonValue, amount);
        TestContext t;
        serveLists(t, {"w1"});
        t.server.on("PUT", "/api/payments/pay1", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        // The reloaded receiving has no allocations, so an empty list of rows afterwards proves
        // that the reload took place.
        t.server.on("GET", "/api/receivings/r1", FakeReply::json(obj(R"({"data":{"id":"r1"}})")));
        ReceivingScreenState s(t.ctx());
        // The payment is 1000, of which 400 belongs to this receiving. Starting the field from 400
        // would make an edit of the comment look like a change of the amount.
        s.setInitial(obj(R"({"id":"r1","total":400,"warehouseId":"w1","counterpartyId":"s1","allocations":[
            {"id":"a1","amount":400,"payment":{"id":"pay1","number":4,"amount":1000,"comment":"eski"}}]})")
                         .toVariantMap());
        await(s.init());
        auto &nav = t->get<Navigator>();
        auto task = s.editPaymentTask(0);
        QVERIFY(QTest::qWaitFor([&] { return nav.depth() > 1; }));
        QCOMPARE(nav.routes().last().properties.value("title").toString(), "To'lov #4 — tahrir");
        QCOMPARE(nav.routes().last().properties.value("amount").toString(), "1000");
        QCOMPARE(nav.routes().last().properties.value("comment").toString(), "eski");
        // The pop returns the dialog's fields as a map; false, by contrast, is how a test cancels
        // it.
        nav.pop(QVariantMap{{"amount", typed}, {"comment", "yangi"}});
        await(std::move(task));
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Saqlandi");
        const QJsonObject body = writes(t).value(0).json.toObject();
        // For the rows that expect Undefined this checks that the key is missing, since value()
        // gives Undefined for an absent key.
        QCOMPARE(body.value("amount"), amount);
        QCOMPARE(body.value("comment"), QJsonValue("yangi"));
        QCOMPARE(s.paymentRows().size(), 0); // the reload took the allocations
        settleNetwork(t);
    }

    // A payment refused, or whose answer was lost, opens its dialog again as
    // typed and with why; sent again after a lost answer it is the same
    // action (one key), after a refusal a new one.
    void paymentTriedAgain_data()
    {
        // "keys" is how many different idempotency keys the server sees over both tries: 1 when
        // they are the same action, 2 when the second is a new one.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<int>("keys");
        QTest::newRow("add, refused") << false << false << 2;
        QTest::newRow("add, answer lost") << false << true << 1;
        QTest::newRow("edit, refused") << true << false << 2;
    }
    void paymentTriedAgain()
    {
        QFETCH(bool, edit);
        QFETCH(bool, lost);
        TestContext t;
        serveLists(t, {"w1"});
        const QByteArray method = edit ? "PUT" : "POST";
        const QString path = edit ? "/api/payments/pay1" : "/api/payments";
        t.server.on("GET", "/api/receivings/r1", FakeReply::json(obj(R"({"data":{"id":"r1"}})")));
        // drop() stands for a lost answer: the request is recorded, but the app cannot know
        // whether it was carried out. The 400 is a definite no.
        t.server.on(method, path,
                    lost ? FakeReply::drop() : FakeReply::json(400, obj(R"({"error":"Kassa yopiq"})")));
        ReceivingScreenState s(t.ctx());
        s.setInitial(obj(R"({"id":"r1","total":400,"warehouseId":"w1","counterpartyId":"s1","allocations":[
            {"id":"a1","amount":100,"payment":{"id":"pay1","number":4,"amount":100}}]})")
                         .toVariantMap());
        await(s.init());
        auto &nav = t->get<Navigator>();
        auto task = edit ? s.editPaymentTask(0) : s.addPaymentTask();
        const QVariantMap typed{{"amount", "250"}, {"comment", "naqd"}};
        QVERIFY(answer(t, ReceivingScreenState::paymentDialogUrl(), typed));
        // The request is waited for first, so the dialog looked for next is the reopened one and
        // not the one just answered.
        QTRY_VERIFY(t.server.count(method, path) > 0);
        QTRY_VERIFY(nav.depth() > 1);
        const QVariantMap again = nav.routes().last().properties;
        QCOMPARE(nav.routes().last().url, ReceivingScreenState::paymentDialogUrl());
        QCOMPARE(again.value("amount").toString(), "250");
        QCOMPARE(again.value("comment").toString(), "naqd");
        // The reason stands in the dialog in the same words as in the snack. The lost case has no
        // server text, so only this equality is checked for it.
        QCOMPARE(again.value("error").toString(), lastSnack(t->get<Snackbar>()));
        if (!lost)
            QCOMPARE(again.value("error").toString(), "Kassa yopiq");
        // The flag must be down while the dialog is open again, or the second try could be held
        // back.
        QVERIFY(!s.paying());

        // From here on the server accepts, so the second try with the same input ends the task.
        t.server.on(method, path, FakeReply::json(edit ? 200 : 201, obj(R"({"data":{"id":"pay1"}})")));
        QVERIFY(answer(t, ReceivingScreenState::paymentDialogUrl(), typed));
        await(std::move(task));
        QCOMPARE(lastSnack(t->get<Snackbar>()), edit ? "Saqlandi" : "To'lov qo'shildi");
        // A set keeps equal keys once, so its size is the number of separate actions, however many
        // requests were sent.
        QSet<QByteArray> keys;
        for (const RecordedRequest &r : t.server.requestsTo(method, path))
            keys << r.header("Idempotency-Key");
        QTEST(int(keys.size()), "keys");
        // An empty entry would come from a request without a key, and the size alone would not
        // reveal it.
        QVERIFY(!keys.contains(QByteArray()));
        QCOMPARE(nav.depth(), 1);
        settleNetwork(t);
    }

    // A refused unlink still deletes the payment, then reloads.
    void removePayment()
    {
        TestContext t;
        serveLists(t, {"w1"});
        // The unlink is refused on purpose; the delete registered next still succeeds, and its
        // outcome decides the message.
        t.server.on("DELETE", "/api/payments/pay1/allocations/a1", FakeReply::json(400, QJsonObject{}));
        t.server.on("DELETE", "/api/payments/pay1", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        t.server.on("GET", "/api/receivings/r1", FakeReply::json(obj(R"({"data":{"id":"r1"}})")));
        ReceivingScreenState s(t.ctx());
        s.setInitial(obj(R"({"id":"r1","total":400,"warehouseId":"w1","counterpartyId":"s1","allocations":[
            {"id":"a1","amount":400,"payment":{"id":"pay1","number":4,"amount":400}}]})")
                         .toVariantMap());
        await(s.init());
        auto &nav = t->get<Navigator>();
        auto task = s.removePaymentTask(0);
        QVERIFY(QTest::qWaitFor([&] { return nav.depth() > 1; }));
        QCOMPARE(nav.routes().last().properties.value("title").toString(), "To'lovni o'chirish");
        QCOMPARE(nav.routes().last().properties.value("text").toString(),
                 "To'lov #4 kirimdan ajratilib, butunlay o'chiriladi. Davom etamizmi?");
        // A single confirmation covers both requests, the unlink and the delete.
        nav.pop(true);
        await(std::move(task));
        QCOMPARE(lastSnack(t->get<Snackbar>()), "To'lov o'chirildi");
        QStringList calls;
        // Leaves out the lists loaded by init() but keeps the reload of the receiving, so that its
        // place after the deletes can be checked.
        for (const RecordedRequest &r : t.server.requests)
            if (r.method != "GET" || r.path == "/api/receivings/r1")
                calls << r.method + ' ' + r.path;
        // The order matters: the allocation is removed before the payment it belongs to, and the
        // reload comes last to show the result of both.
        QCOMPARE(calls, QStringList({"DELETE /api/payments/pay1/allocations/a1", "DELETE /api/payments/pay1",
                                     "GET /api/receivings/r1"}));
        // With the allocation of 400 gone, the whole total is open again.
        QCOMPARE(s.paymentsHeading(), "Qoldiq: 400 so'm");
        settleNetwork(t);
    }

    // The supplier card's balance text.
    void supplierCard_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("text");
        // The sign is the typographic minus, U+2212, not a hyphen. A whole amount has no decimals,
        // while 2500.5 below gets two.
        QTest::newRow("we owe") << -1500.0 << QString::fromUtf8("\u22121 500 so'm");
        QTest::newRow("they owe") << 2500.5 << "+2 500,50 so'm";
        // A balance of 0 gives no text at all, the same as when no supplier is chosen.
        QTest::newRow("even") << 0.0 << "";
    }
    void supplierCard()
    {
        QFETCH(double, balance);
        TestContext t;
        serveLists(t, {"w1"});
        ReceivingScreenState s(t.ctx());
        await(s.init());
        // Before a choice the name holds a prompt and the balance text is empty.
        QCOMPARE(s.supplierName(), "Yetkazib beruvchi tanlang");
        QCOMPARE(s.supplierBalanceText(), "");
        // Done step by step and not with pickSupplier(), because the sheet's properties are
        // checked while it is open.
        auto task = s.pickSupplierTask();
        auto &nav = t->get<Navigator>();
        QVERIFY(QTest::qWaitFor([&] { return nav.depth() > 1; }));
        QCOMPARE(nav.routes().last().properties.value("suppliersOnly").toBool(), true);
        QCOMPARE(nav.routes().last().properties.value("placeholderText").toString(),
                 "Yetkazib beruvchi — qidirish...");
        // The picked record carries its own balance, so the card needs no further request for it.
        nav.pop(QVariant::fromValue(supplier(balance)));
        await(std::move(task));
        QCOMPARE(s.supplierName(), "Baraka");
        QTEST(s.supplierBalanceText(), "text");
        settleNetwork(t);
    }
};

} // namespace test_receiving_save

using test_receiving_save::ReceivingSaveTest;
QTEST_MAIN(ReceivingSaveTest)
#include "test_receiving_save.moc"
