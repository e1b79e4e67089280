/*
 * Checks how a payment to a supplier is prepared, sent and reported by the page's screen state,
 * without QML. The number helpers are called directly; the page itself comes from openPage(), and
 * the paying tests type an amount, await payTask() and compare the snack bar, the finished signal
 * and the request the fake server recorded. Answers have to be registered on the server before the
 * page opens, because opening it loads the currencies. settleNetwork() ends the tests that opened
 * a page, while the page and its context are both still alive.
 */
#include "backoffice/records/customer.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/receiving/supplier_payment_screen_state.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace test_supplier_payment {
namespace {

// Text that is not a JSON object gives an empty object and no failure, so a slip in a literal
// shows up later, as a missing field.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The name is built from the id, "s1" giving "Baraka s1", which is how a test can tell whose data
// the page shows.
Customer supplier(const QString &id, double balance = 0)
{
    Customer c;
    c.id = id;
    c.name = "Baraka " + id;
    c.balance = balance;
    return c;
}

// The page as the receiving editor opens it.
std::unique_ptr<SupplierPaymentScreenState> openPage(TestContext &t, double balance,
                                                     const QString &receivingId, const QVariant &amount)
{
    // The setters come before start(), which works from what they left. The supplier itself
    // carries balance 0 here; the balance on the page comes from setBalance().
    auto page = std::make_unique<SupplierPaymentScreenState>(t.ctx());
    page->setSupplier(QVariant::fromValue(supplier("s1")));
    page->setBalance(balance);
    page->setReceivingId(receivingId);
    page->setAmount(amount);
    page->start();
    return page;
}

} // namespace

class SupplierPaymentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amountText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Rounded to whole numbers and grouped by threes: -1234567.6 becomes -1234568, shown as
        // "-1 234 568".
        QTest::newRow("negative, rounded") << -1234567.6 << "-1 234 568";
        QTest::newRow("below a half") << 0.4 << "0";
        QTest::newRow("thousands") << 1500000.4 << "1 500 000";
    }
    void amountText()
    {
        QFETCH(double, value);
        QTEST(SupplierPaymentScreenState::amountText(value), "text");
    }

    void readAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        // Blanks are dropped and the comma is the decimal sign. Text with a letter in it reads as
        // 0 as a whole: "12a" does not give 12.
        QTest::newRow("blanks and comma") << "1 500,5" << 1500.5;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "12a" << 0.0;
    }
    void readAmount()
    {
        QFETCH(QString, typed);
        QTEST(SupplierPaymentScreenState::readAmount(typed), "value");
        // Enter in the amount pays only what would be paid.
        TestContext t;
        auto page = openPage(t, 0, {}, {});
        page->setAmountText(typed);
        // Validity follows the parsed number, so "" and "12a", which both read as 0, are not valid
        // amounts.
        QCOMPARE(page->amountValid(), SupplierPaymentScreenState::readAmount(typed) > 0);
        settleNetwork(t);
    }

    // The amount field's start and the balance card.
    void opening_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("balanceText");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("total");
        // The field shows two decimals when there is a fraction, while the caption rounds: 150.5
        // gives "150.50" and 151. A whole amount, as in the next row, has no decimals.
        QTest::newRow("a fraction") << 0.0 << QVariant(150.5) << "150.50"
                                    << "0 so'm"
                                    << "Qarz yo'q"
                                    << "Kirim summasi: 151 so'm";
        QTest::newRow("whole") << 0.0 << QVariant(200.0) << "200"
                               << "0 so'm"
                               << "Qarz yo'q"
                               << "Kirim summasi: 200 so'm";
        // Without an amount the field starts with what is owed: balance -200 gives "200". A
        // positive balance, as in the next row, leaves it empty.
        QTest::newRow("we owe, no amount") << -200.0 << QVariant() << "200"
                                           << "-200 so'm"
                                           << "Biz qarzdormiz"
                                           << "";
        QTest::newRow("they owe, no amount") << 500.0 << QVariant() << ""
                                             << "500 so'm"
                                             << "Bizga qarzdor"
                                             << "";
        // The field's number is left ungrouped, the card's is grouped.
        QTest::newRow("big debt") << -1500000.0 << QVariant() << "1500000"
                                  << "-1 500 000 so'm"
                                  << "Biz qarzdormiz"
                                  << "";
    }
    void opening()
    {
        QFETCH(double, balance);
        QFETCH(QVariant, amount);
        TestContext t;
        auto page = openPage(t, balance, "r1", amount);
        QTEST(page->amountText(), "field");
        QTEST(page->balanceText(), "balanceText");
        QTEST(page->balanceCaption(), "caption");
        QTEST(page->receivingTotalText(), "total");
        QCOMPARE(page->supplierName(), "Baraka s1");
        settleNetwork(t);
    }

    // What is sent: the allocation held to the receiving's total, the
    // default currency, the date; another supplier gets no allocation.
    void paying_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("otherSupplier");
        QTest::addColumn<QJsonValue>("allocations");
        // The allocation is the smaller of the typed amount and the receiving's 250: 300 gives 250
        // and 100 gives 100. The payment's own amount stays as typed.
        QTest::newRow("more than the receiving")
            << "300" << false << QJsonValue(QJsonArray{QJsonObject{{"receivingId", "r1"}, {"amount", 250}}});
        QTest::newRow("less") << "100" << false
                              << QJsonValue(QJsonArray{QJsonObject{{"receivingId", "r1"}, {"amount", 100}}});
        // Undefined is what value() returns for a key that is not there, so this row demands that
        // allocations is left out of the body altogether.
        QTest::newRow("another supplier") << "300" << true << QJsonValue(QJsonValue::Undefined);
    }
    void paying()
    {
        QFETCH(QString, typed);
        QFETCH(bool, otherSupplier);
        QFETCH(QJsonValue, allocations);
        TestContext t;
        // The default stands second in the list, so taking the first currency would not pass.
        t.server.on("GET", "/api/currencies",
                    FakeReply::json(
                        obj(R"({"data":[{"code":"USD","symbol":"$"},{"code":"UZS","isDefault":true}]})")));
        t.server.on("POST", "/api/payments", FakeReply::json(201, obj(R"({"data":{"id":"pay1"}})")));
        auto page = openPage(t, -250, "r1", 250.0);
        QTRY_COMPARE(page->currencyCode(), "UZS");
        QCOMPARE(page->currencyCodes(), (QStringList{"USD", "UZS"}));
        if (otherSupplier) {
            // Started but not awaited, since it ends when the sheet is popped further down.
            auto pick = page->pickSupplierTask();
            auto &nav = t->get<Navigator>();
            QVERIFY(QTest::qWaitFor([&] { return nav.depth() > 1; }));
            QCOMPARE(nav.routes().last().url, Routes::url(Routes::SupplierSheet));
            QCOMPARE(nav.routes().last().properties.value("creatable").toBool(), false);
            // s2 brings balance 700, different from the -250 the page opened with, so the text
            // below shows which of them is used.
            nav.pop(QVariant::fromValue(supplier("s2", 700)));
            await(std::move(pick));
            // Its own balance, as the search gave it.
            QCOMPARE(page->balanceText(), "700 so'm");
        }
        QSignalSpy finished(page.get(), &SupplierPaymentScreenState::finished);
        page->setAmountText(typed);
        await(page->payTask());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        // The default currency has no symbol: its code is the label.
        QCOMPARE(lastSnack(t->get<Snackbar>()), "To'lov qilindi: " + typed + " UZS");
        const auto sent = t.server.requestsTo("POST", "/api/payments");
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().hasHeader("Idempotency-Key"));
        const QJsonObject body = sent.first().json.toObject();
        QCOMPARE(body.value("type"), QJsonValue("OUTGOING"));
        QCOMPARE(body.value("counterpartyId"), QJsonValue(otherSupplier ? "s2" : "s1"));
        QCOMPARE(body.value("amount").toDouble(), typed.toDouble());
        QCOMPARE(body.value("currency"), QJsonValue("UZS"));
        QVERIFY(body.value("date").toString().endsWith('Z'));
        QVERIFY(!body.contains("comment"));
        QCOMPARE(body.value("allocations"), allocations);
        settleNetwork(t);
    }

    // Nothing to pay, a refusal and the success text of a big amount.
    void outcomes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("posts");
        QTest::addColumn<bool>("paid");
        QTest::newRow("empty") << "" << 201 << "To'lov summasini kiriting" << 0 << false;
        // Nothing payable means no request and no signal, so the 201 in this row and the one above
        // is never sent.
        QTest::newRow("zero") << "0" << 201 << "To'lov summasini kiriting" << 0 << false;
        QTest::newRow("refused") << "100" << 400 << "Xato" << 1 << false;
        QTest::newRow("big") << "1 500 000.4" << 201 << "To'lov qilindi: 1 500 000 so'm" << 1 << true;
    }
    void outcomes()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(int, posts);
        QFETCH(bool, paid);
        TestContext t;
        t.server.on("POST", "/api/payments", FakeReply::json(status, obj(R"({"data":{"id":"pay1"}})")));
        auto page = openPage(t, 0, QString(), QVariant());
        QTRY_VERIFY(networkIdle(t)); // the currencies failed: "so'm", no currency
        QSignalSpy finished(page.get(), &SupplierPaymentScreenState::finished);
        page->setAmountText(typed);
        await(page->payTask());
        QTEST(lastSnack(t->get<Snackbar>()), "said");
        QCOMPARE(int(t.server.requestsTo("POST", "/api/payments").size()), posts);
        QCOMPARE(finished.size(), paid ? 1 : 0);
        // The typed text stays in the field, whether the payment went through, was refused or was
        // not sent.
        QCOMPARE(page->amountText(), typed);
        if (posts)
            QVERIFY(
                !t.server.requestsTo("POST", "/api/payments").first().json.toObject().contains("currency"));
        settleNetwork(t);
    }
};

} // namespace test_supplier_payment

using test_supplier_payment::SupplierPaymentTest;
QTEST_MAIN(SupplierPaymentTest)
#include "test_supplier_payment.moc"
