/*
 * Renders five money pages, one data row each, over the demo back office and passes when the named
 * list of each becomes visible. A row carries the QML import, the page source and the list to look
 * for; one test function signs the owner in, attaches the app to the QML engine and has the page
 * loaded in both themes. Warnings gathered by the harness are judged last, so those raised while
 * loading count too.
 */
#include "../demo/demo_fixture.h"
#include "qml_harness.h"
#include "session/auth_controller.h"

#include <QtTest>

// The cash, expense, currency and salary screens against the demo back
// office, as its owner sees them: each shows what the demo answered,
// without a QML warning; with DORVEXA_SCREENSHOTS set, their pictures in
// both looks.
class MoneyScreensDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screensShowTheDemo_data()
    {
        QTest::addColumn<QString>("imports");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cash") << "import Dorvexa.Cash"
                              << "CashAccountsScreen { anchors.fill: parent }"
                              << "cashAccountsList";
        QTest::newRow("expenses") << "import Dorvexa.Cash"
                                  << "ExpensesScreen { anchors.fill: parent }"
                                  << "expensesList";
        QTest::newRow("currencies") << "import Dorvexa.Cash"
                                    << "CurrenciesScreen { anchors.fill: parent }"
                                    << "currenciesList";
        QTest::newRow("salary") << "import Dorvexa.Salary"
                                << "SalaryScreen { anchors.fill: parent }"
                                << "salaryList";
        // The sheet is built directly, not opened from the salary list, so the row itself supplies
        // the employee's id and name.
        QTest::newRow("salary history")
            << "import Dorvexa.Salary"
            << "SalaryHistorySheet { width: parent.width; userId: \"usr-cashier\";"
               " name: \"Malika Rahimova\" }"
            << "historyList";
    }
    void screensShowTheDemo()
    {
        QFETCH(QString, imports);
        QFETCH(QString, page);
        QFETCH(QString, shown);
        DemoFixture d;
        QVERIFY(d.signInReady(DemoFixture::kOwner));

        QmlHarness qml;
        d.app->attach(&qml.engine);
        // Spaces in the row's tag become hyphens, so "salary history" gives "demo-salary-history".
        screenshotsInBothThemes(
            qml, imports, page, "demo-" + QString(QTest::currentDataTag()).replace(' ', '-'),
            [&shown](QQuickWindow *w) {
                // The item is looked up first and asked for visibility second, because it may not
                // exist yet. A time-out returns from this lambda alone; the test function goes on
                // to the warnings.
                QTRY_VERIFY_WITH_TIMEOUT(findItem(w->contentItem(), shown) &&
                                             findItem(w->contentItem(), shown)->isVisible(),
                                         DemoFixture::kWaitMs);
            },
            800);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

QTEST_MAIN(MoneyScreensDemoTest)
#include "test_money_screens_demo.moc"
