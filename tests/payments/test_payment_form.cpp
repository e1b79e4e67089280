/*
 * Checks the payment form and the picker that links a payment to a receiving. Most form tests
 * drive PaymentFormScreenState directly: a counterparty is picked through the Navigator, fields
 * are set, save() is called, and the POST body is compared with the expected JSON. The picker is
 * tested for its search, for what its opener gets back, and for retrying a failed read. Fake
 * replies must be registered before the step that sends the request. The keyboard and retry tests
 * load the real QML.
 */
#include "../support/qml_harness.h"
#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "backoffice/records/customer.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "features/payments/payment_form_state.h"
#include "features/payments/receiving_picker.h"
#include "qml_harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace test_payment_form {
namespace {

// Starts the form's state without a QML engine by making the engine's calls in their usual order.
// It needs a living TestContext, so the tests declare that one first.
struct Form
{
    Form()
    {
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
    }
    PaymentFormScreenState state;
};

// Builds a receiving as the server sends it. An undefined name leaves out the whole counterparty
// object, not just the name.
QJsonObject receiving(const QString &id, double number, const QJsonValue &name, double total, double paid)
{
    QJsonObject r{{"id", id}, {"number", number}, {"total", total}, {"paid", paid}};
    if (!name.isUndefined())
        r.insert("counterparty", QJsonObject{{"name", name}});
    return r;
}

void serveReceivings(TestContext &t, const QJsonArray &list)
{
    t.server.on("GET", "/api/receivings", FakeReply::json(QJsonObject{{"data", list}}));
}

// The balance is negative on purpose of the subtitle check in linkAndSend(), which expects the
// sign and comma-grouped thousands.
Customer customer()
{
    Customer c;
    c.id = "C1";
    c.name = "ABC Savdo";
    c.balance = -1500000;
    return c;
}

// Picks the counterparty through the customer picker's route.
void pickCounterparty(TestContext &t, PaymentFormScreenState &form)
{
    form.pickCounterparty();
    QVERIFY(answer(t, Routes::url(Routes::CustomerPicker), QVariant::fromValue(customer())));
    QTRY_VERIFY(form.hasCounterparty());
}

// Links R1 through the receiving picker's sheet.
void pickReceiving(TestContext &t, PaymentFormScreenState &form, const QString &id = "R1")
{
    form.pickReceiving();
    // Answers the sheet with an id alone. The opener has to find the matching record in the list
    // it read.
    QVERIFY(answer(t, receivingpicker::sheetUrl(), id));
    QTRY_VERIFY(form.linked());
}

} // namespace

class PaymentFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Nothing is sent while the counterparty or a positive amount is missing.
    void refusals_data()
    {
        QTest::addColumn<bool>("withCounterparty");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("said");
        QTest::newRow("no counterparty, no amount") << false << ""
                                                    << "Kontragentni tanlang";
        QTest::newRow("zero") << true << "0"
                              << "Summani kiriting";
        QTest::newRow("negative") << true << "-3"
                                  << "Summani kiriting";
        QTest::newRow("letters") << true << "abc"
                                 << "Summani kiriting";
        QTest::newRow("empty") << true << ""
                               << "Summani kiriting";
        // Blanks inside the number are refused, while saveAnswers_data() shows that blanks around
        // it and a decimal comma are accepted.
        QTest::newRow("blank between digit groups") << true << "1 000"
                                                    << "Summani kiriting";
    }
    void refusals()
    {
        QFETCH(bool, withCounterparty);
        QFETCH(QString, amount);
        QFETCH(QString, said);
        TestContext t;
        Form form;
        if (withCounterparty)
            pickCounterparty(t, form.state);
        form.state.setAmount(amount);
        form.state.save();
        QCOMPARE(lastSnack(t->get<Snackbar>()), said);
        // Gives a wrongly sent request time to arrive; without this wait the count of 0 could be
        // read too early.
        settleNetwork(t);
        QCOMPARE(t.server.count("POST", "/api/payments"), 0);
    }

    // The receiving link and what the save then sends.
    void linkAndSend_data()
    {
        QTest::addColumn<QString>("before"); // typed before linking
        QTest::addColumn<double>("paid");    // of a receiving of 1,000,000
        QTest::addColumn<QString>("filled"); // the field after linking
        QTest::addColumn<QString>("after");  // typed after linking; "-": nothing
        QTest::addColumn<bool>("unlink");    // the clear button after that
        QTest::addColumn<QJsonObject>("sent");
        // The expected body. A linked payment is allocated to the receiving in full, so the same
        // amount stands in both places.
        const auto body = [](double amount, bool linked) {
            QJsonObject b{{"type", "OUTGOING"}, {"counterpartyId", "C1"}, {"amount", amount}};
            if (linked)
                b.insert("allocations", QJsonArray{QJsonObject{{"receivingId", "R1"}, {"amount", amount}}});
            return b;
        };
        // The remainder is the total less what was paid: 1,000,000 - 400,000 = 600,000.
        QTest::newRow("empty field takes the remainder") << "" << 400000.0 << "600000"
                                                         << "-" << false << body(600000, true);
        // 700000 is more than the remainder of 600000 and is still sent as typed, both as the
        // amount and as the allocation.
        QTest::newRow("a larger amount typed after goes both ways")
            << "" << 400000.0 << "600000"
            << "700000" << false << body(700000, true);
        QTest::newRow("a typed amount stays") << "250000" << 400000.0 << "250000"
                                              << "-" << false << body(250000, true);
        QTest::newRow("a fraction of the remainder") << "" << 399999.5 << "600000.5"
                                                     << "-" << false << body(600000.5, true);
        // A remainder of 0 must not be filled in as "0"; the field stays empty and the user types
        // 5000.
        QTest::newRow("a fully paid receiving leaves the field empty") << "" << 1000000.0 << ""
                                                                       << "5000" << false << body(5000, true);
        QTest::newRow("clearing the link keeps the amount") << "" << 400000.0 << "600000"
                                                            << "-" << true << body(600000, false);
    }
    void linkAndSend()
    {
        QFETCH(QString, before);
        QFETCH(double, paid);
        QFETCH(QString, filled);
        QFETCH(QString, after);
        QFETCH(bool, unlink);
        QFETCH(QJsonObject, sent);
        TestContext t;
        // R9 stands first in the list, so the test would fail if the form linked the first
        // receiving and not the one picked by id.
        serveReceivings(
            t, {receiving("R9", 9, "Boshqa", 10, 0), receiving("R1", 1, "ABC Savdo", 1000000, paid)});
        t.server.on("POST", "/api/payments",
                    FakeReply::json(201, QJsonObject{{"data", QJsonObject{{"id", "P1"}}}}));
        Form form;
        QSignalSpy saved(&form.state, &PaymentFormScreenState::saved);
        pickCounterparty(t, form.state);
        QCOMPARE(form.state.counterpartySubtitle(), QStringLiteral("Balans: -1,500,000 so'm"));
        // Set before the link is made, because linking fills the amount only when the field is
        // still empty.
        form.state.setAmount(before);
        pickReceiving(t, form.state);
        QCOMPARE(form.state.amount(), filled);
        QCOMPARE(form.state.receivingTitle(), QStringLiteral("Qabul #1"));
        QCOMPARE(form.state.receivingSubtitle(), QStringLiteral("ABC Savdo · 1,000,000 so'm"));
        if (after != "-")
            form.state.setAmount(after);
        if (unlink) {
            form.state.clearReceiving();
            QCOMPARE(form.state.receivingTitle(), QStringLiteral("Kirimga birlashtirish (ixtiyoriy)"));
            // Comparing with `filled` works because the one row that unlinks types nothing after
            // linking.
            QCOMPARE(form.state.amount(), filled);
        }
        form.state.save();
        QTRY_COMPARE(saved.count(), 1);
        const auto posts = t.server.requestsTo("POST", "/api/payments");
        QCOMPARE(posts.size(), 1);
        // Whole objects are compared, so an allocation left over after unlinking, or an empty
        // comment member, would fail here.
        QCOMPARE(posts[0].json.toObject(), sent);
        QVERIFY(posts[0].hasHeader("Idempotency-Key"));
    }

    // The comment, the direction and the typed number as sent; the answer's effect.
    void saveAnswers_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QJsonObject>("sent");
        QTest::addColumn<QString>("said"); // empty: saved
        const FakeReply created = FakeReply::json(201, QJsonObject{{"data", QJsonObject{{"id", "P1"}}}});
        // " 12,5 " goes out as the number 12.5. A comment of blanks is left out of the body, not
        // sent as an empty text.
        QTest::newRow("blank comment, no link, comma")
            << "OUTGOING"
            << " 12,5 "
            << "   " << created
            << QJsonObject{{"type", "OUTGOING"}, {"counterpartyId", "C1"}, {"amount", 12.5}} << "";
        QTest::newRow("incoming with a comment") << "INCOMING"
                                                 << "300"
                                                 << " Qarz uchun " << created
                                                 << QJsonObject{{"type", "INCOMING"},
                                                                {"counterpartyId", "C1"},
                                                                {"amount", 300},
                                                                {"comment", "Qarz uchun"}}
                                                 << "";
        QTest::newRow("refused with its error") << "OUTGOING"
                                                << "300"
                                                << "izoh" << FakeReply::json(400, QJsonObject{{"error", "X"}})
                                                << QJsonObject{{"type", "OUTGOING"},
                                                               {"counterpartyId", "C1"},
                                                               {"amount", 300},
                                                               {"comment", "izoh"}}
                                                << "X";
        // A success status is not enough: without the "data" object the form reports an error and
        // does not emit saved().
        QTest::newRow("201 without data is no save")
            << "OUTGOING"
            << "300"
            << "" << FakeReply::json(201, QJsonObject{{"ok", true}})
            << QJsonObject{{"type", "OUTGOING"}, {"counterpartyId", "C1"}, {"amount", 300}} << "Xato";
    }
    void saveAnswers()
    {
        QFETCH(QString, direction);
        QFETCH(QString, amount);
        QFETCH(QString, comment);
        QFETCH(FakeReply, reply);
        QFETCH(QJsonObject, sent);
        QFETCH(QString, said);
        TestContext t;
        t.server.on("POST", "/api/payments", reply);
        Form form;
        QSignalSpy saved(&form.state, &PaymentFormScreenState::saved);
        pickCounterparty(t, form.state);
        form.state.setDirection(direction);
        form.state.setAmount(amount);
        form.state.setComment(comment);
        form.state.save();
        // save() sets the busy state before it returns, so this check needs no waiting.
        QVERIFY(form.state.saving());
        QTRY_VERIFY(!form.state.saving());
        settleNetwork(t);
        // value(0) gives an empty request when nothing was posted, so the comparison fails instead
        // of reading past the end of the list.
        QCOMPARE(t.server.requestsTo("POST", "/api/payments").value(0).json.toObject(), sent);
        // A row that expects no message expects exactly one saved() signal, and a row with a
        // message expects none.
        QCOMPARE(saved.count(), said.isEmpty() ? 1 : 0);
        if (!said.isEmpty()) {
            QCOMPARE(lastSnack(t->get<Snackbar>()), said);
            // Every field stays for another try.
            QCOMPARE(form.state.amount(), amount);
            QCOMPARE(form.state.comment(), comment);
            QCOMPARE(form.state.direction(), direction);
            QVERIFY(form.state.hasCounterparty());
        }
    }

    // Enter in the amount field pays once the amount is a number above
    // zero; otherwise it goes on to the comment, where Enter pays too.
    void enterInTheAmount_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("pays");
        QTest::newRow("valid") << "250000" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("letters") << "abc" << false;
    }
    void enterInTheAmount()
    {
        QFETCH(QString, amount);
        QFETCH(bool, pays);
        TestContext t;
        t.server.on("POST", "/api/payments",
                    FakeReply::json(201, QJsonObject{{"data", QJsonObject{{"id", "P1"}}}}));
        QmlHarness qml;
        // The context is attached to the engine before the page is loaded, since the page's state
        // needs its container from the start.
        t->attach(&qml.engine);
        QQuickItem *page = qml.load("import Dorvexa.Payments\nPaymentFormScreen {}");
        QVERIFY2(page, qml.why());
        auto *form = page->property("screenState").value<PaymentFormScreenState *>();
        QVERIFY(form);
        // Sets the counterparty without the picker, so that the amount is the only thing that
        // decides whether Enter pays.
        form->chooseCounterparty(customer());
        // The named items are wrappers; the keys have to go to the text input inside, which is
        // reached through the `input` property.
        const auto input = [&](const char *name) {
            return qml.find(name)->property("input").value<QQuickItem *>();
        };
        qml.type(input("paymentAmount"), amount);
        qml.key(Qt::Key_Return);
        // Enter first moves the focus without sending anything. A second Enter, now in the
        // comment, tries to save and is refused for the amount.
        if (!pays) {
            QTRY_VERIFY(input("paymentComment")->hasActiveFocus());
            settleNetwork(t);
            QCOMPARE(t.server.count("POST", "/api/payments"), 0);
            qml.key(Qt::Key_Return);
            QTRY_COMPARE(lastSnack(t->get<Snackbar>()), QStringLiteral("Summani kiriting"));
        }
        settleNetwork(t);
        // Counted after the network has settled, so a second POST from the same key press would
        // show up too.
        QCOMPARE(t.server.count("POST", "/api/payments"), pays ? 1 : 0);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The picker's search: the number as text, or the counterparty's name
    // in lower case; a receiving without one is found by number only.
    void pickerSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all") << "" << QStringList{"R1", "R2", "R3"};
        QTest::newRow("name, any case") << "abc" << QStringList{"R1"};
        // The number is searched as text, so "12" finds 112 as well as 12, in the order of the
        // list.
        QTest::newRow("number inside another") << "12" << QStringList{"R1", "R3"};
        QTest::newRow("no counterparty: number only") << "7" << QStringList{"R2"};
        // The dash is only the title shown for a missing counterparty; searching for it must not
        // find R2.
        QTest::newRow("the dash is no name") << "—" << QStringList{};
    }
    void pickerSearch()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        TestContext t;
        ReceivingPickerState picker;
        dorvexa::testing::handContainer(picker);
        picker.classBegin();
        picker.componentComplete();
        QVariantList given;
        // R2 has no counterparty. The entries are built with receivingpicker::entry(), so
        // fromJson() has to succeed for all three before it is dereferenced.
        for (const QJsonObject &o :
             {receiving("R1", 112, "ABC Savdo", 1000000, 400000),
              receiving("R2", 7, QJsonValue::Undefined, 50, 0), receiving("R3", 12, "Baraka", 0, 0)})
            given << receivingpicker::entry(*ReceivingBrief::fromJson(o));
        picker.setReceivings(given);
        // The rest in the subtitle is worked out from the other two figures: 1,000,000 - 400,000 =
        // 600,000.
        QCOMPARE(picker.shown().at(0).subtitle,
                 QStringLiteral("Jami: 1,000,000 · To'langan: 400,000 · Qoldiq: 600,000"));
        QCOMPARE(picker.shown().at(1).title, QStringLiteral("—"));
        picker.setQuery(query);
        QStringList shown;
        for (const ReceivingPickRow &r : picker.shown().items())
            shown << r.id;
        QCOMPARE(shown, ids);
        QSignalSpy chosen(&picker, &PickerSheetState::chosen);
        // enter() chooses the first row shown and reports whether there was one. With no match it
        // returns false.
        QCOMPARE(picker.enter(), !ids.isEmpty());
        if (!ids.isEmpty())
            QCOMPARE(chosen.value(0).value(0).toString(), ids.first());
    }

    // The receivings are read at each opening; a closed sheet, or an opener
    // gone meanwhile, gives none.
    void pickerOpenings()
    {
        TestContext t;
        serveReceivings(t, {receiving("R1", 1, "ABC Savdo", 100, 0)});
        auto &nav = t->get<Navigator>();
        {
            AliveGuard opener;
            auto picked = showReceivingPicker(t.ctx(), opener.watch());
            // An empty QVariant stands for a sheet closed without a choice, and the caller then
            // gets no receiving.
            QVERIFY(answer(t, receivingpicker::sheetUrl(), QVariant()));
            QVERIFY(!await(std::move(picked)));
        }
        {
            AliveGuard opener;
            auto picked = showReceivingPicker(t.ctx(), opener.watch());
            QTRY_COMPARE(nav.depth(), 2);
            QCOMPARE(nav.routes().last().properties.value("receivings").toList().size(), 1);
            nav.pop(QStringLiteral("R1"));
            const auto r = await(std::move(picked));
            QVERIFY(r);
            QCOMPARE(r->id, QStringLiteral("R1"));
        }
        // Two openings make two requests: the list from the first is not reused for the second.
        QCOMPARE(t.server.count("GET", "/api/receivings"), 2);
        {
            auto opener = std::make_unique<AliveGuard>();
            auto picked = showReceivingPicker(t.ctx(), opener->watch());
            // The opener goes away before the read has been answered. The task must still finish,
            // with no result and without pushing a sheet.
            opener.reset();
            QVERIFY(!await(std::move(picked)));
            QCOMPARE(nav.depth(), 1);
        }
        // A failed read opens the sheet on its error; a receiving the sheet
        // read itself comes back whole.
        t.server.on("GET", "/api/receivings", FakeReply::json(500, QJsonObject{}));
        AliveGuard opener;
        auto picked = showReceivingPicker(t.ctx(), opener.watch());
        QTRY_COMPARE(nav.depth(), 2);
        QVERIFY(nav.routes().last().properties.value("receivings").toList().isEmpty());
        QCOMPARE(nav.routes().last().properties.value("failed").toBool(), true);
        // The opener's own list is empty after the failed read, so an id alone could not be looked
        // up. The sheet hands over the whole record instead.
        nav.pop(QVariant::fromValue(*ReceivingBrief::fromJson(receiving("R9", 9, "Baraka", 300, 100))));
        const auto r = await(std::move(picked));
        QVERIFY(r);
        QCOMPARE(r->id, QStringLiteral("R9"));
        QCOMPARE(r->remaining(), 200.0);
    }

    // The sheet of a failed read: the error with "Qayta urinish", which reads
    // the receivings there; one picked closes the sheet with the whole record.
    void pickerFailedReadRetries()
    {
        TestContext t;
        t.server.on("GET", "/api/receivings", FakeReply::json(500, QJsonObject{}));
        QmlHarness qml;
        // `failed: true` puts the sheet straight into its error state. It sends no request by
        // itself, as the count of 1 after the first retry shows.
        QQuickItem *sheet = qml.load(
            "import Dorvexa.Payments\nReceivingPickerSheet { failed: true; width: 600; height: 500 }");
        QVERIFY(sheet);
        auto *picker = sheet->findChild<ReceivingPickerState *>();
        QVERIFY(picker);
        QTRY_VERIFY(qml.shows("stateRetry"));
        QCOMPARE(qml.find("stateError")->property("text").toString(), ReceivingPickerState::kReadFailed);
        QVERIFY(!qml.shows("receivingRow"));

        // Still failing: the error stays.
        qml.click(qml.find("stateRetry"));
        QTRY_COMPARE(t.server.count("GET", "/api/receivings"), 1);
        // The request is counted when it arrives, before its answer is processed, so the end of
        // loading is waited for before the error view is checked again.
        QTRY_VERIFY(!picker->loading());
        QVERIFY(qml.shows("stateRetry"));

        // Replaces the failing answer, so the same retry button now leads to a list.
        serveReceivings(t, {receiving("R1", 112, "ABC Savdo", 1000, 400)});
        qml.click(qml.find("stateRetry"));
        QTRY_VERIFY(qml.shows("receivingRow"));
        QVERIFY(!qml.shows("stateRetry"));
        QCOMPARE(picker->status(), QStringLiteral("ready"));
        QSignalSpy chosen(picker, &PickerSheetState::chosen);
        qml.click(qml.find("receivingRow"));
        QCOMPARE(chosen.size(), 1);
        const ReceivingBrief brief = Navigator::plain(chosen.at(0).at(0)).value<ReceivingBrief>();
        QCOMPARE(brief.id, QStringLiteral("R1"));
        QCOMPARE(brief.counterpartyName, QStringLiteral("ABC Savdo"));
        // The record has to carry the total and the paid sum, not just the id: 1000 - 400 = 600.
        QCOMPARE(brief.remaining(), 600.0);
        QTRY_VERIFY(networkIdle(t));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_payment_form

using test_payment_form::PaymentFormTest;
// The macro names the class without its namespace, which the using-declaration above makes
// possible.
QTEST_MAIN(PaymentFormTest)
#include "test_payment_form.moc"
