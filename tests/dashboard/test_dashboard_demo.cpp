/*
 * Runs two dashboard screens against the demo back office and takes their pictures in both themes.
 * Each test signs in as the owner, then hands screenshotsInBothThemes a piece of QML and a
 * callback that brings the window into the wanted state. The callback finds items by name, clicks
 * or types, and waits for the demo's answers. Sign-in has to succeed first, since the screens load
 * their data through that session.
 */
#include "../demo/demo_fixture.h"
#include "qml_harness.h"

#include <QQuickItem>
#include <QtTest>

namespace test_dashboard_demo {
// The indicators tab against the demo back office, on "Hafta", each page in
// the light and dark looks, and a search that finds all three kinds. With DORVEXA_SCREENSHOTS set to a
// folder, each run leaves the pictures there.
class DashboardDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void indicatorsOnTheWeek()
    {
        DemoFixture demo;
        QCOMPARE(demo.signIn(DemoFixture::kOwner).status, 200);
        QmlHarness qml;
        const QStringList names{"sales", "money", "points"};
        // The page number serves both as the pager's index and as the index into names, so the two
        // orders must agree.
        for (int page = 0; page < 3; ++page) {
            screenshotsInBothThemes(
                qml, "import Dorvexa.Dashboard", "IndicatorsScreen { anchors.fill: parent }",
                "indicators-week-" + names[page], [&](QQuickWindow *window) {
                    // Settled means that the spinner exists but is hidden and the pager exists. A
                    // spinner not found counts as still loading, so a half-built screen does not
                    // pass.
                    const auto settled = [window] {
                        QQuickItem *spinner = findItem(window->contentItem(), "indicatorsLoading");
                        return spinner && !spinner->isVisible() &&
                               findItem(window->contentItem(), "indicatorsPager");
                    };
                    QQuickItem *week = findItem(window->contentItem(), "range_week");
                    QVERIFY(week);
                    // Lets the first load finish before the click, so that the second wait
                    // concerns the week's data.
                    QTRY_VERIFY_WITH_TIMEOUT(settled(), DemoFixture::kWaitMs);
                    clickItem(window, week);
                    QTRY_VERIFY_WITH_TIMEOUT(settled(), DemoFixture::kWaitMs);
                    // Looked up after the waits and not kept from before, so the item belongs to
                    // the screen as it now stands.
                    QQuickItem *pager = findItem(window->contentItem(), "indicatorsPager");
                    QVERIFY(pager->isVisible());
                    // The page is changed through the pager's own method, called by name because
                    // the test knows it only as a QQuickItem.
                    QMetaObject::invokeMethod(pager, "setCurrentIndex", Q_ARG(int, page));
                    QTRY_COMPARE(pager->property("currentIndex").toInt(), page);
                    // The figures are the demo's: a week of sales draws a line.
                    QVERIFY(!findItem(window->contentItem(), "stateRetry") ||
                            !findItem(window->contentItem(), "stateRetry")->isVisible());
                });
            // A failed QVERIFY in the callback returns from the callback alone. Without this check
            // the loop would go on to the next page after a failure.
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(eventsDrained());
    }

    // "cola" finds a supplier, its drinks and the sales of them.
    void searchWithThreeGroups()
    {
        DemoFixture demo;
        QCOMPARE(demo.signIn(DemoFixture::kOwner).status, 200);
        QmlHarness qml;
        screenshotsInBothThemes(qml, "import Dorvexa.Dashboard",
                                "GlobalSearchScreen { anchors.fill: parent }", "search-three-groups",
                                [&](QQuickWindow *window) {
                                    QQuickItem *field = findItem(window->contentItem(), "searchField");
                                    QVERIFY(field);
                                    // Key events go to the item with the focus, so the field needs
                                    // it before any text is typed.
                                    field->forceActiveFocus();
                                    QmlHarness::typeText(window, "cola");
                                    // An item that is absent and one that is hidden both count as
                                    // not shown.
                                    const auto shown = [window](const char *name) {
                                        QQuickItem *item = findItem(window->contentItem(), name);
                                        return item && item->isVisible();
                                    };
                                    // The search answers later, so only the result list is waited
                                    // for; the three group headers must be there as soon as it
                                    // shows.
                                    QTRY_VERIFY_WITH_TIMEOUT(shown("searchResults"), DemoFixture::kWaitMs);
                                    QVERIFY(shown("partiesHeader"));
                                    QVERIFY(shown("productsHeader"));
                                    QVERIFY(shown("salesHeader"));
                                });
        QVERIFY(eventsDrained());
    }
};

} // namespace test_dashboard_demo

using test_dashboard_demo::DashboardDemoTest;
// The screens are drawn in real windows, so the main with a GUI application is used.
QTEST_MAIN(DashboardDemoTest)
#include "test_dashboard_demo.moc"
