/*
 * Renders the counterparties list and one counterparty's page in a QML harness, signed in as the
 * owner of the demo back office. Each test hands screenshotsInBothThemes a piece of QML and a
 * lambda that waits for the data and checks named items in the window. The sign-in has to succeed
 * before the page is built, and the harness's QML warnings are checked once the pictures are done.
 */
#include "../demo/demo_fixture.h"
#include "features/counterparties/counterparties_screen_state.h"
#include "features/counterparties/counterparty_detail_screen_state.h"
#include "qml_harness.h"

#include <QQuickItem>
#include <QtTest>

namespace test_counterparties_demo {
// The counterparties tab and a counterparty's page against the demo back
// office, light and dark. With DORVEXA_SCREENSHOTS set to a folder, each run
// leaves the pictures there.
class CounterpartiesDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tab()
    {
        DemoFixture demo;
        QCOMPARE(demo.signIn(DemoFixture::kOwner).status, 200);
        QmlHarness qml;
        screenshotsInBothThemes(
            qml, "import Dorvexa.Counterparties", "CounterpartiesScreen { anchors.fill: parent }",
            "counterparties-tab", [](QQuickWindow *window) {
                // Rows come from the demo server after the page is up, so the first one is waited
                // for before the total is read.
                QTRY_VERIFY_WITH_TIMEOUT(findItem(window, "counterpartyRow0"), DemoFixture::kWaitMs);
                QQuickItem *total = findItem(window, "debtTotal");
                QVERIFY(total);
                // Only the unit is checked here, so the demo data may change its sums without
                // breaking the test.
                QVERIFY(total->property("text").toString().endsWith(" so'm"));
            });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The page of a supplier with a task, and the new-task dialog over it.
    void detailWithTaskDialog()
    {
        DemoFixture demo;
        QCOMPARE(demo.signIn(DemoFixture::kOwner).status, 200);
        QmlHarness qml;
        // The scrim and the dialog are bound to tab 2 of the page's own state, so they stay hidden
        // until the lambda switches tabs.
        const QString page = QStringLiteral(R"(
            CounterpartyDetailScreen {
                id: detail
                anchors.fill: parent
                customer: ({ "id": "cp-s2", "name": "Musaffo Sut Kombinati", "phone": "+998712000202",
                             "balance": -3850000 })
            }
            Rectangle { anchors.fill: parent; color: Theme.scrim; visible: detail.screenState.tab === 2 }
            CounterpartyTaskDialog {
                objectName: "shownTaskDialog"
                anchors.centerIn: parent
                visible: detail.screenState.tab === 2
                title: "Musaffo Sut Kombinati — yangi vazifa"
                taskTitle: "Qarzni eslatish"
                priority: "HIGH"
                host: detail.screenState
            })");
        screenshotsInBothThemes(qml, "import Dorvexa.Counterparties", page, "counterparty-detail",
                                [](QQuickWindow *window) {
                                    QTRY_VERIFY_WITH_TIMEOUT(findItem(window, "detailTabs") &&
                                                                 findItem(window, "detailTabs")->isVisible(),
                                                             DemoFixture::kWaitMs);
                                    QQuickItem *tabs = findItem(window, "detailTabs");
                                    // Starting from tab 0 makes the switch to 2 a real change,
                                    // which is what brings up the task row and the dialog.
                                    QVERIFY(tabs->property("currentIndex").toInt() == 0);
                                    QMetaObject::invokeMethod(tabs, "setCurrentIndex", Q_ARG(int, 2));
                                    QTRY_VERIFY(findItem(window, "taskRow0"));
                                    QVERIFY(findItem(window, "reminderButton")->isVisible());
                                    // The balance passed in as -3850000 is shown grouped in threes
                                    // with its minus sign kept.
                                    QCOMPARE(findItem(window, "balanceText")->property("text").toString(),
                                             QStringLiteral("-3 850 000 so'm"));
                                });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_counterparties_demo

using test_counterparties_demo::CounterpartiesDemoTest;
QTEST_MAIN(CounterpartiesDemoTest)
#include "test_counterparties_demo.moc"
