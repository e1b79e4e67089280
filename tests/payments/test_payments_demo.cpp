/*
 * Runs the payments screens in real QML windows against a demo back office and waits for what the
 * loaded data should bring up. Each test gets a fresh, signed-in DemoFixture from init(), attaches
 * its app to a QML engine and passes screenshotsInBothThemes a callback that brings the window
 * into the wanted state. Data the screens need from outside is fetched through the endpoints first
 * and set from C++ inside the callback. The QML harness is local to each test, so it is gone
 * before cleanup() drops the fixture.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/counterparty_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "core/format.h"
#include "features/payments/payment_form_state.h"
#include "features/payments/payments_screen_state.h"
#include "features/payments/receiving_picker.h"
#include "qml_harness.h"
#include "session/auth_controller.h"

#include <QQuickItem>
#include <QtTest>

namespace test_payments_demo {
namespace {

// Looks the state up anew at each call and gives null while the screen isn't in the window, so
// polling conditions test the pointer before using it.
PaymentsScreenState *registerOf(QQuickWindow *w)
{
    QQuickItem *screen = findItem(w->contentItem(), QStringLiteral("paymentsScreen"));
    return screen ? screen->property("screenState").value<PaymentsScreenState *>() : nullptr;
}

// A payment of the demo with two allocations and a cash account.
std::optional<Payment> allocatedTwice(const QList<Payment> &loaded)
{
    // The first match wins; an allocation count other than exactly two, or a missing account name,
    // rules a payment out.
    for (const Payment &p : loaded)
        if (p.allocations.size() == 2 && p.accountName)
            return p;
    // The caller must check for this empty result before dereferencing it.
    return std::nullopt;
}

} // namespace

// The register, its sheet, the form and the receiving picker against the
// demo back office, as its owner sees them; with DORVEXA_SCREENSHOTS set,
// their pictures in both looks.
class PaymentsDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A failed check in init() makes Qt Test skip the test function, so the tests can rely on a
    // signed-in owner.
    void init()
    {
        demo = std::make_unique<DemoFixture>();
        QVERIFY(demo->signInReady(DemoFixture::kOwner));
    }
    void cleanup() { demo.reset(); }

    // Scrolled to its end, the register loads its second page and no more.
    void registerSecondPage()
    {
        QmlHarness qml;
        demo->app->attach(&qml.engine);
        screenshotsInBothThemes(
            qml, "import Dorvexa.Payments", "PaymentsScreen { anchors.fill: parent }", "payments-register",
            [](QQuickWindow *w) {
                // A first page holds 30 rows. The QVERIFY and QTRY macros return from the
                // enclosing function, which is this callback: a failure is recorded, but the test
                // function itself goes on after it.
                QTRY_VERIFY_WITH_TIMEOUT(registerOf(w) && registerOf(w)->visibleRows().count() == 30,
                                         DemoFixture::kWaitMs);
                auto *list = findItem(w->contentItem(), QStringLiteral("paymentsList"));
                QVERIFY(list);
                // Scrolling is what asks for the next page; the test never requests it directly.
                QMetaObject::invokeMethod(list, "positionViewAtEnd");
                // Both conditions are needed: no more pages to expect, and none still on its way.
                QTRY_VERIFY_WITH_TIMEOUT(!registerOf(w)->hasMore() && !registerOf(w)->pageInFlight(),
                                         DemoFixture::kWaitMs);
                // With 30 rows from the first page, the second must bring between 15 and 29: a
                // good part of a page, but not a full one.
                QVERIFY(registerOf(w)->visibleRows().count() >= 45);
                QVERIFY(registerOf(w)->visibleRows().count() < 60);
                // A second scroll to the end must not start another request; events are drained
                // first so that a late one would be seen.
                QMetaObject::invokeMethod(list, "positionViewAtEnd");
                QVERIFY(eventsDrained());
                QVERIFY(!registerOf(w)->pageInFlight());
            },
            800);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // A payment with two allocations and its cash account, in its sheet.
    void detailSheet()
    {
        const auto first = await(CounterpartyEndpoints::of(*demo->app).paymentsPage(QString(), 0));
        QVERIFY(first);
        // The offset 30 continues where the first page ended, so the search below covers both
        // pages.
        const auto second = await(CounterpartyEndpoints::of(*demo->app).paymentsPage(QString(), 30));
        QVERIFY(second);
        const std::optional<Payment> shown = allocatedTwice(*first + *second);
        QVERIFY(shown);
        QmlHarness qml;
        demo->app->attach(&qml.engine);
        // Stacks the register, the scrim and the sheet in this order, so later items are drawn
        // over earlier ones, as when the sheet is open in the app.
        const QString page = QStringLiteral(R"(
            PaymentsScreen { anchors.fill: parent }
            Rectangle { anchors.fill: parent; color: Theme.scrim }
            Item {
                anchors.fill: parent
                PaymentDetailSheet {
                    objectName: "shownSheet"
                    anchors.bottom: parent.bottom
                    width: parent.width
                }
            })");
        const QVariant payment = QVariant::fromValue(*shown);
        screenshotsInBothThemes(
            qml, "import Dorvexa.Payments", page, "payments-detail",
            [&payment](QQuickWindow *w) {
                QQuickItem *sheet = findItem(w->contentItem(), QStringLiteral("shownSheet"));
                QVERIFY(sheet);
                // The sheet is loaded without a payment and gets it only now, so its account line
                // has to be awaited.
                sheet->setProperty("payment", payment);
                QTRY_VERIFY(findItem(w->contentItem(), QStringLiteral("paymentAccount")));
                QVERIFY(!findItem(w->contentItem(), QStringLiteral("paymentAccount"))
                             ->property("text")
                             .toString()
                             .isEmpty());
                // The register behind the scrim loads on its own; waiting for it keeps a
                // half-filled list out of the picture.
                QTRY_VERIFY_WITH_TIMEOUT(registerOf(w) && !registerOf(w)->loading() &&
                                             !registerOf(w)->pageInFlight(),
                                         DemoFixture::kWaitMs);
            },
            800);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The form with a counterparty and a receiving linked, and the picker.
    void formAndPicker()
    {
        const auto receivings = await(ReceivingEndpoints::of(*demo->app).loadReceivings());
        QVERIFY(receivings && !receivings->isEmpty());
        const auto partners = await(CounterpartyEndpoints::of(*demo->app).searchSuppliers(QString()));
        QVERIFY(partners && !partners->isEmpty());
        // Starts from the first receiving as a fallback. The loop has no break, so the last one
        // with money left and a named counterparty wins: with 0, 50 and 20 left, all named, the
        // one with 20 is linked.
        ReceivingBrief linked = receivings->first();
        for (const ReceivingBrief &r : *receivings)
            if (r.remaining() > 0 && !r.counterpartyName.isEmpty())
                linked = r;
        // The payee is matched to the receiving by name, as the brief is compared through
        // counterpartyName; without a match the first partner stays.
        Customer payee = partners->first();
        for (const Customer &c : *partners)
            if (c.name == linked.counterpartyName)
                payee = c;
        // Takes all receivings, including those already paid, in the form the picker expects.
        QVariantList maps;
        for (const ReceivingBrief &r : *receivings)
            maps << receivingpicker::entry(r);

        QmlHarness qml;
        demo->app->attach(&qml.engine);
        screenshotsInBothThemes(
            qml, "import Dorvexa.Payments", "PaymentFormScreen { anchors.fill: parent }", "payments-form",
            [&](QQuickWindow *w) {
                QQuickItem *screen = findItem(w->contentItem(), QStringLiteral("paymentFormScreen"));
                QVERIFY(screen);
                auto *form = screen->property("screenState").value<PaymentFormScreenState *>();
                QVERIFY(form);
                form->chooseCounterparty(payee);
                form->setComment(QStringLiteral("Kirim uchun"));
                form->link(linked);
                // The test sets no amount itself: linking must fill it with what is left on the
                // receiving, formatted by fmt::qty.
                QCOMPARE(form->amount(), fmt::qty(linked.remaining()));
                // The button for removing the link serves as the sign that the screen has followed
                // the state.
                QTRY_VERIFY(findItem(w->contentItem(), QStringLiteral("clearReceiving")));
            },
            700);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());

        const QString picker = QStringLiteral(R"(
            PaymentFormScreen { anchors.fill: parent }
            Rectangle { anchors.fill: parent; color: Theme.scrim }
            Item {
                anchors.fill: parent
                ReceivingPickerSheet {
                    objectName: "shownPicker"
                    anchors.bottom: parent.bottom
                    width: parent.width
                }
            })");
        screenshotsInBothThemes(
            qml, "import Dorvexa.Payments", picker, "payments-receiving-picker",
            [&maps](QQuickWindow *w) {
                QQuickItem *sheet = findItem(w->contentItem(), QStringLiteral("shownPicker"));
                QVERIFY(sheet);
                // The picker gets its list from here instead of loading it, so one visible row is
                // enough to show that the entries were understood.
                sheet->setProperty("receivings", maps);
                QTRY_VERIFY(findItem(w->contentItem(), QStringLiteral("receivingRow")));
            },
            700);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

private:
    // Replaced before and released after each test, so no payment, session or page position passes
    // from one to the next.
    std::unique_ptr<DemoFixture> demo;
};

} // namespace test_payments_demo

using test_payments_demo::PaymentsDemoTest;
// This file has a main() of its own and so builds into a separate test program.
QTEST_MAIN(PaymentsDemoTest)
#include "test_payments_demo.moc"
