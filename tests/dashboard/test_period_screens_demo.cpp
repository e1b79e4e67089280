/*
 * Renders the profit, kassa and sales screens from short QML texts against the demo fixture and
 * fails when a screen's content item never shows or a QML warning is raised. The data table gives
 * the QML text and the item to wait for; a single test body runs it. That body stores a cashier
 * and signs in before it attaches the application to the engine, so the screens are built within
 * the cashier's session.
 */
#include "../demo/demo_fixture.h"
#include "qml_harness.h"
#include "session/auth_controller.h"

#include <QtTest>

namespace test_period_screens_demo {
// The period screens against the demo back office, as its cashier sees them:
// every screen shows what the demo answered, without a QML warning; with
// DORVEXA_SCREENSHOTS set, their pictures in both looks.
class PeriodScreensDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screensShowTheDemo_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("profit") << "ProfitScreen { anchors.fill: parent }"
                                << "profitContent";
        // Kassa and sales are handed this month's range; the profit screen is given none and
        // starts on its own period.
        QTest::newRow("kassa") << "KassaDrillScreen { anchors.fill: parent; range: DateRanges.thisMonth() }"
                               << "kassaList";
        QTest::newRow("sales") << "SalesDrillScreen { anchors.fill: parent; screenTitle: \"Savdolar\";"
                                  " range: DateRanges.thisMonth() }"
                               << "salesList";
    }
    void screensShowTheDemo()
    {
        QFETCH(QString, page);
        QFETCH(QString, shown);
        DemoFixture d;
        const QJsonObject cashier{{"id", "usr-cashier"},
                                  {"name", "Malika Rahimova"},
                                  {"email", DemoFixture::kCashier},
                                  {"role", "CASHIER"},
                                  {"organizationId", "org-demo"}};
        // Stored before the sign-in below, whose role is then read back from the session.
        await(d.app->secureStore().saveUser(
            QString::fromUtf8(QJsonDocument(cashier).toJson(QJsonDocument::Compact))));
        QVERIFY(d.signInReady(DemoFixture::kCashier));
        QCOMPARE(d.app->get<AuthController>().state().userOrEmpty().role, QStringLiteral("CASHIER"));

        QmlHarness qml;
        d.app->attach(&qml.engine);
        screenshotsInBothThemes(
            qml, "import Dorvexa.Core\nimport Dorvexa.Dashboard", page,
            "demo-" + QString(QTest::currentDataTag()),
            [&shown](QQuickWindow *w) {
                // Looked up afresh on each poll; the && keeps isVisible() off a null item.
                QTRY_VERIFY_WITH_TIMEOUT(findItem(w->contentItem(), shown) &&
                                             findItem(w->contentItem(), shown)->isVisible(),
                                         DemoFixture::kWaitMs);
            },
            900);
        // Read after the drawing, so warnings raised while rendering count too.
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_period_screens_demo

using test_period_screens_demo::PeriodScreensDemoTest;
QTEST_MAIN(PeriodScreensDemoTest)
#include "test_period_screens_demo.moc"
