/*
 * Drives the state object behind one payment's sheet directly from C++ and checks what it shows,
 * what it sends and which signal or snack follows. Sheet builds that object from JSON; the tests
 * call its actions, play the user by popping the navigator with a dialog's answer, and then read
 * the requests the fake server recorded. Each test makes its own TestContext, so nothing carries
 * over between rows, and makes it before the Sheet, which is therefore destroyed first. The last
 * test takes the other side and loads the edit dialog's QML alone.
 */
#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "features/payments/payment_detail_state.h"
#include "features/payments/receiving_picker.h"
#include "payments_fixture.h"
#include "qml_harness.h"
#include "ui/kit_dialogs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// One payment's sheet: its texts, its actions and the edit dialog.
namespace test_payment_sheet {
using paymentstest::data;
using paymentstest::kPaid;
using paymentstest::payment;

namespace {

// Stands in for the QML engine: it hands the state its container, runs the two parser-status
// callbacks in the engine's order, and only then sets the payment, wrapped in a QVariant as a QML
// binding would pass it. The JSON has to parse, because the result of fromJson is dereferenced at
// once.
struct Sheet
{
    // Inside this constructor the parameter hides the payment() helper imported above.
    explicit Sheet(const QJsonObject &payment)
    {
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
        state.setPayment(QVariant::fromValue(*Payment::fromJson(payment)));
    }
    PaymentDetailState state;
};

} // namespace

class PaymentSheetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, so local times don't depend on the machine:
    // 03:30 UTC in sheetHeading has to show as 04:30.
    void initTestCase() { qputenv("TZ", "Africa/Lagos"); } // UTC+1 all year

    // The sheet's lines and whether part of the payment is left to allocate.
    void sheetTexts_data()
    {
        // Qt Test calls sheetTexts once per row; the column names and types must match its QFETCH
        // lines. The payments in these rows come to 1,000, so the unallocated text is 1,000 less
        // the sum of the allocations.
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("unallocated");
        QTest::addColumn<bool>("canAllocate");
        QTest::addColumn<QStringList>("allocations");
        // Gives the allocations running ids "1", "2" and an amount, but no receiving, which is why
        // these rows expect the general title "Bog'lama".
        const auto allocs = [](std::initializer_list<double> amounts) {
            QJsonArray out;
            int n = 0;
            for (double a : amounts)
                out.append(QJsonObject{{"id", QString::number(++n)}, {"amount", a}});
            return out;
        };
        QTest::newRow("fully allocated")
            << payment(1, "OUTGOING", {{"allocations", allocs({600, 400})}}) << "0 so'm" << false
            << QStringList{"Bog'lama · 600 so'm", "Bog'lama · 400 so'm"};
        // 1,000 - 999.995 leaves 0.005, which counts as fully allocated.
        QTest::newRow("within a cent") << payment(1, "OUTGOING", {{"allocations", allocs({999.995})}})
                                       << "0 so'm" << false << QStringList{"Bog'lama · 1,000 so'm"};
        // 0.02 is left. The text still rounds to 0, yet allocating stays possible, so the flag
        // must come from the number and not from the text shown.
        QTest::newRow("two cents left") << payment(1, "OUTGOING", {{"allocations", allocs({999.98})}})
                                        << "0 so'm" << true << QStringList{"Bog'lama · 1,000 so'm"};
        // 1,000 - 1,500 gives a negative rest: it is shown with its sign and leaves nothing to
        // allocate.
        QTest::newRow("500 over") << payment(1, "OUTGOING", {{"allocations", allocs({1500})}}) << "-500 so'm"
                                  << false << QStringList{"Bog'lama · 1,500 so'm"};
        QTest::newRow("receiving and invoice: the receiving's title")
            << kPaid << "600 so'm" << true << QStringList{"Qabul #12 · 400 so'm"};
        QTest::newRow("none") << payment(1) << "1,000 so'm" << true << QStringList{};
    }

    void sheetTexts()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, unallocated);
        QFETCH(bool, canAllocate);
        QFETCH(QStringList, allocations);
        TestContext t;
        Sheet sheet(json);
        QCOMPARE(sheet.state.unallocatedText(), unallocated);
        QCOMPARE(sheet.state.canAllocate(), canAllocate);
        QStringList shown;
        // Title and amount are joined into one string per allocation, so a single comparison
        // covers the texts, their number and their order.
        for (const QVariant &a : sheet.state.allocationList())
            shown << a.toMap().value("title").toString() + " · " + a.toMap().value("amount").toString();
        QCOMPARE(shown, allocations);
    }

    void sheetHeading()
    {
        TestContext t;
        Sheet sheet(payment(9, "INCOMING",
                            {{"date", "2025-03-05T03:30:00Z"},
                             {"account", QJsonObject{{"id", "ca-1"}, {"name", "Kassa"}}},
                             {"comment", ""}}));
        QCOMPARE(sheet.state.heading(), QStringLiteral("Kirim to'lov #9"));
        QCOMPARE(sheet.state.amountText(), QStringLiteral("+1,000 so'm"));
        // The counterparty comes out as a dash, while the account and the comment further down may
        // be plain empty strings.
        QCOMPARE(sheet.state.counterparty(), QStringLiteral("—"));
        QCOMPARE(sheet.state.dateText(), QStringLiteral("05.03.2025 04:30:00"));
        QCOMPARE(sheet.state.account(), QStringLiteral("Kassa"));
        QCOMPARE(sheet.state.comment(), QString());
        Sheet out(kPaid);
        QCOMPARE(out.state.heading(), QStringLiteral("Chiqim to'lov #7"));
        // The minus is the character U+2212, not the ASCII hyphen, so a hyphen typed into the
        // expected text would fail.
        QCOMPARE(out.state.amountText(), QString(QChar(0x2212)) + "1,000 so'm");
        QCOMPARE(out.state.account(), QString());
        QCOMPARE(out.state.comment(), QStringLiteral("Avans"));
    }

    // Each action of the sheet: what goes out, and the sheet's answer.
    void sheetActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariant>("input"); // the dialog's answer
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeReply>("reply");
        // A null value is a third case: one request must go out, but its body isn't compared. The
        // DELETE rows use it.
        QTest::addColumn<QJsonValue>("sent"); // undefined: nothing sent
        // "-" means neither done nor a snack to compare; other text is the snack expected in place
        // of done.
        QTest::addColumn<QString>("said");    // empty: done
        const FakeReply ok = FakeReply::json(QJsonObject{{"data", QJsonObject{}}});
        // The spaces around the comment are deliberate: the body sent must hold it trimmed. The
        // empty amount must be missing from the body, not sent as 0.
        const QVariantMap emptied{{"amount", ""}, {"comment", " Tuzatildi "}};
        QTest::newRow("edit, amount emptied: the comment only")
            << "edit" << QVariant(emptied) << QByteArray("PUT") << "/api/payments/P1" << ok
            << QJsonValue(QJsonObject{{"comment", "Tuzatildi"}}) << "";
        // The comma is read as the decimal sign, so "1500,5" goes out as the number 1500.5. Unlike
        // an empty amount, an empty comment is sent, as "".
        QTest::newRow("edit, comma") << "edit" << QVariant(QVariantMap{{"amount", "1500,5"}, {"comment", ""}})
                                     << QByteArray("PUT") << "/api/payments/P1" << ok
                                     << QJsonValue(QJsonObject{{"amount", 1500.5}, {"comment", ""}}) << "";
        QTest::newRow("edit, blank between groups: amount left out")
            << "edit" << QVariant(QVariantMap{{"amount", "1 500"}, {"comment", "c"}}) << QByteArray("PUT")
            << "/api/payments/P1" << ok << QJsonValue(QJsonObject{{"comment", "c"}}) << "";
        // Method and path are filled in even for rows that send nothing, as they name the request
        // that must be absent.
        QTest::newRow("edit cancelled")
            << "edit" << QVariant(false) << QByteArray("PUT") << "/api/payments/P1" << ok
            << QJsonValue(QJsonValue::Undefined) << "-";
        // With no error text in the reply the sheet uses its own wording, which differs between
        // edit and unlink; where the reply has an "error", that text is shown instead.
        QTest::newRow("edit refused without a body")
            << "edit" << QVariant(emptied) << QByteArray("PUT") << "/api/payments/P1" << FakeReply::empty(400)
            << QJsonValue(QJsonObject{{"comment", "Tuzatildi"}}) << "Saqlanmadi";
        QTest::newRow("unlink") << "unlink" << QVariant() << QByteArray("DELETE")
                                << "/api/payments/P1/allocations/A1" << ok << QJsonValue(QJsonValue::Null)
                                << "";
        QTest::newRow("unlink refused without a body")
            << "unlink" << QVariant() << QByteArray("DELETE") << "/api/payments/P1/allocations/A1"
            << FakeReply::empty(400) << QJsonValue(QJsonValue::Null) << "Xato";
        QTest::newRow("delete confirmed") << "delete" << QVariant(true) << QByteArray("DELETE")
                                          << "/api/payments/P1" << ok << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("delete refused")
            << "delete" << QVariant(true) << QByteArray("DELETE") << "/api/payments/P1"
            << FakeReply::json(400, QJsonObject{{"error", "Yopilgan"}}) << QJsonValue(QJsonValue::Null)
            << "Yopilgan";
        QTest::newRow("delete not confirmed")
            << "delete" << QVariant(false) << QByteArray("DELETE") << "/api/payments/P1" << ok
            << QJsonValue(QJsonValue::Undefined) << "-";
        QTest::newRow("allocate the remainder")
            << "allocate:R1" << QVariant("250") << QByteArray("POST") << "/api/payments/P1/allocations" << ok
            << QJsonValue(QJsonObject{{"receivingId", "R1"}, {"amount", 250}}) << "";
        QTest::newRow("allocate to a paid receiving, empty field")
            << "allocate:R2" << QVariant("") << QByteArray("POST") << "/api/payments/P1/allocations" << ok
            << QJsonValue(QJsonValue::Undefined) << "-";
        QTest::newRow("allocate refused")
            << "allocate:R1" << QVariant("250") << QByteArray("POST") << "/api/payments/P1/allocations"
            << FakeReply::json(400, QJsonObject{{"error", "Ko'p"}})
            << QJsonValue(QJsonObject{{"receivingId", "R1"}, {"amount", 250}}) << "Ko'p";
    }

    // Runs one row: opens the action, answers its dialogs, waits for the network, then compares
    // the request and the outcome. Unlink is the one action without a dialog.
    void sheetActions()
    {
        QFETCH(QString, action);
        QFETCH(QVariant, input);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        QFETCH(QJsonValue, sent);
        QFETCH(QString, said);
        TestContext t;
        t.server.on(method, path, reply);
        // R1 has 1000 - 750 = 250 left to pay and R2 has 1000 - 1000 = 0; the input dialog's
        // prefilled text below follows from these.
        t.server.on("GET", "/api/receivings",
                    data({QJsonObject{{"id", "R1"}, {"number", 4}, {"total", 1000}, {"paid", 750}},
                          QJsonObject{{"id", "R2"}, {"number", 5}, {"total", 1000}, {"paid", 1000}}}));
        Sheet sheet(kPaid);
        // The spy must exist before the action starts, or an early signal would go uncounted.
        QSignalSpy done(&sheet.state, &PaymentDetailState::done);
        auto &nav = t->get<Navigator>();
        if (action == "edit") {
            sheet.state.edit();
            // The dialog may open later than the call returns, so the depth is polled; 2 means it
            // lies on top of the first route.
            QTRY_COMPARE(nav.depth(), 2);
            QCOMPARE(nav.routes().last().url, PaymentDetailState::editDialogUrl());
            // The dialog gets the bare number, without the grouping comma and currency of the
            // sheet's "1,000 so'm".
            QCOMPARE(nav.routes().last().properties.value("amount").toString(), QStringLiteral("1000"));
            QCOMPARE(nav.routes().last().properties.value("comment").toString(), QStringLiteral("Avans"));
            nav.pop(input);
        } else if (action == "unlink") {
            sheet.state.unlink(0);
        } else if (action == "delete") {
            sheet.state.remove();
            QVERIFY(answer(t, Routes::url(Routes::ConfirmDialog), input));
        } else {
            sheet.state.allocate();
            // The part after the colon is the id of the receiving to pick: "allocate:R1" gives
            // "R1".
            QVERIFY(answer(t, receivingpicker::sheetUrl(), action.section(':', 1)));
            QTRY_COMPARE(nav.depth(), 2);
            const auto dialog = nav.routes().last();
            QCOMPARE(dialog.url, KitDialogs::inputDialogUrl());
            const bool paid = action.endsWith("R2");
            QCOMPARE(dialog.properties.value("title").toString(),
                     paid ? QStringLiteral("Qabul #5 ga birlashtirish")
                          : QStringLiteral("Qabul #4 ga birlashtirish"));
            // 250 is what R1 still needs, less than the 600 this payment has left. For the paid R2
            // the field starts empty instead of at 0.
            QCOMPARE(dialog.properties.value("text").toString(), paid ? QString() : QStringLiteral("250"));
            QCOMPARE(dialog.properties.value("confirmText").toString(), QStringLiteral("Birlashtirish"));
            nav.pop(input);
        }
        // The checks below include that something did not happen, so they mean nothing until the
        // traffic has ended.
        settleNetwork(t);
        QVERIFY(!sheet.state.busy());
        const auto requests = t.server.requestsTo(method, path);
        if (sent.isUndefined()) {
            QVERIFY(requests.isEmpty());
        } else {
            QCOMPARE(requests.size(), 1);
            // A null expectation skips the body only; the count and the idempotency header are
            // still checked.
            if (!sent.isNull())
                QCOMPARE(requests[0].json, sent);
            QVERIFY(requests[0].hasHeader("Idempotency-Key"));
        }
        // Done must come exactly once on success and not at all after a refusal or a cancelled
        // dialog.
        QCOMPARE(done.count(), said.isEmpty() ? 1 : 0);
        if (!said.isEmpty() && said != "-")
            QCOMPARE(lastSnack(t->get<Snackbar>()), said);
    }

    // An amount of 0 or less is refused: the dialog opens again with the
    // amount and the comment as typed and the reason under the amount;
    // nothing is sent until a good amount is confirmed, which then goes with
    // that comment.
    void refusedEditKeepsTyping_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-5";
        QTest::newRow("zero with a comma") << "0,0";
    }

    // Unlike an empty amount, which sheetActions expects to be left out while the comment is
    // saved, a typed zero or negative stops the whole edit. "0,0" is read as 0.0 and falls under
    // the same rule.
    void refusedEditKeepsTyping()
    {
        QFETCH(QString, amount);
        TestContext t;
        t.server.on("PUT", "/api/payments/P1", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        Sheet sheet(kPaid);
        QSignalSpy done(&sheet.state, &PaymentDetailState::done);
        auto &nav = t->get<Navigator>();
        sheet.state.edit();
        QTRY_COMPARE(nav.depth(), 2);
        // The first opening must carry no reason, so the one found later can only come from the
        // refusal.
        QVERIFY(nav.routes().last().properties.value("amountError").toString().isEmpty());
        nav.pop(QVariantMap{{"amount", amount}, {"comment", " Qaytarildi "}});

        // The snack is awaited first as the sign that the answer was handled; then the depth shows
        // that the dialog is back.
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), PaymentDetailState::kAmountMissing);
        QTRY_COMPARE(nav.depth(), 2);
        const auto again = nav.routes().last();
        QCOMPARE(again.url, PaymentDetailState::editDialogUrl());
        QCOMPARE(again.properties.value("amount").toString(), amount);
        QCOMPARE(again.properties.value("comment").toString(), QStringLiteral(" Qaytarildi "));
        QCOMPARE(again.properties.value("amountError").toString(), PaymentDetailState::kAmountMissing);
        // Pending events are run first, so that a request merely queued would show up in the
        // count.
        QVERIFY(eventsDrained());
        QCOMPARE(t.server.count("PUT", "/api/payments/P1"), 0);

        // The comment goes back with its spaces, as the reopened dialog held it; the body below
        // shows that trimming happens on the way to the server.
        nav.pop(QVariantMap{{"amount", "900"}, {"comment", again.properties.value("comment")}});
        // One signal over the whole test also proves that the refused attempt emitted none.
        QTRY_COMPARE(done.count(), 1);
        const auto puts = t.server.requestsTo("PUT", "/api/payments/P1");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts[0].json, QJsonValue(QJsonObject{{"amount", 900}, {"comment", "Qaytarildi"}}));
        settleNetwork(t);
    }

    // The edit dialog shows the reason under the amount, and typing clears it.
    void editDialogShowsTheReason()
    {
        TestContext t;
        QmlHarness qml;
        t->attach(&qml.engine);
        // The reason in this QML text must stay equal to kAmountMissing, which the check below
        // compares it with.
        QQuickItem *dialog = qml.load("import Dorvexa.Payments\n"
                                      "PaymentEditDialog { amount: \"0\"; comment: \"Qaytarildi\";"
                                      " amountError: \"Summani kiriting\" }");
        QVERIFY2(dialog, qml.why());
        QQuickItem *amount = qml.find("editAmount");
        QVERIFY(amount);
        QCOMPARE(amount->property("errorText").toString(), PaymentDetailState::kAmountMissing);
        QCOMPARE(qml.find("editComment")->property("text").toString(), QStringLiteral("Qaytarildi"));
        // Raises the field's signal by name, as typing would. The dialog has to take the text into
        // its own amount and drop the reason, both at once, since nothing is awaited.
        QMetaObject::invokeMethod(amount, "edited", Q_ARG(QString, QStringLiteral("5")));
        QCOMPARE(dialog->property("amount").toString(), QStringLiteral("5"));
        QCOMPARE(amount->property("errorText").toString(), QString());
        // Checked last, so that a warning raised by the edit also fails the test.
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_payment_sheet

using test_payment_sheet::PaymentSheetTest;
// The macro writes main() for this program and needs the plain class name, hence the using line.
// The .moc include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PaymentSheetTest)
#include "test_payment_sheet.moc"
