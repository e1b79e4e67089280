#include "core/snackbar.h"
#include "features/chat/chat_poller.h"
#include "session/auth_controller.h"
#include "shell_window.h"

#include <QPointer>

using namespace shell;

namespace {
const QStringList kTabs{"indicatorsScreen", "documentsScreen", "productsDrillScreen", "counterpartiesScreen",
                        "tasksScreen"};

QQuickItem *tab(const AppWindow &w, int index)
{
    return w.findAny(kTabs[index]);
}

// The shell once point A's catalogue has synced; null when it never does.
std::unique_ptr<AppWindow> openSynced(TestContext &t)
{
    serveBackground(t);
    servePoints(t, {"A"});
    auto window = openShell(t);
    if (!window ||
        !QTest::qWaitFor([&] { return localProducts(t, "A") == QStringList{"p1"}; }, kTryTimeoutMs))
        return nullptr;
    return window;
}
} // namespace

class ShellWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // All five tabs are made together and keep what they hold while the
    // others are shown.
    void tabsKeepTheirState()
    {
        TestContext t;
        const auto window = openSynced(t);
        QVERIFY(window);
        AppWindow &w = *window;

        QList<QPointer<QQuickItem>> pages;
        for (int i = 0; i < kTabs.size(); ++i) {
            pages << tab(w, i);
            QVERIFY2(pages.last(), qPrintable(kTabs[i]));
            pages.last()->setProperty("probe", i + 1);
        }
        QCOMPARE(w.visibleNames(kTabs), QStringList{"indicatorsScreen"});
        for (int i : {3, 1, 4, 2, 0}) {
            QVERIFY(w.clickNamed("navDestination" + QString::number(i)));
            QTRY_COMPARE(w.visibleNames(kTabs), QStringList{kTabs[i]});
        }
        for (int i = 0; i < kTabs.size(); ++i) {
            QCOMPARE(tab(w, i), pages[i].data());
            QCOMPARE(pages[i]->property("probe").toInt(), i + 1);
        }
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // Signing out takes the shell away: no more heartbeats, polls or syncs.
    void signingOutStopsTheBackgroundWork()
    {
        TestContext t;
        const auto window = openSynced(t);
        QVERIFY(window);
        AppWindow &w = *window;
        QVERIFY(t->get<ChatPoller>().running());

        t->get<AuthController>().signOut();
        QTRY_VERIFY(!w.find("dorvexaShell"));
        QVERIFY(!t->get<ChatPoller>().running());
        const int heartbeats = t.server.count("POST", "/api/chat/heartbeat");
        // The timers are stopped (above); what was already sent is answered
        // and handled, and nothing follows it.
        settle(t);
        QCOMPARE(t.server.count("POST", "/api/chat/heartbeat"), heartbeats);
        QCOMPARE(syncedPoints(t), QStringList{"A"});
    }

    // Without a network and with nothing stored the tabs still open, and no
    // failure reaches the user.
    void offlineIsQuiet()
    {
        TestContext t;
        for (const QByteArray method : {"GET", "POST"})
            t.server.onPrefix(method, "/", [](const RecordedRequest &) { return FakeReply::drop(); });
        const auto window = openShell(t);
        QVERIFY(window);
        AppWindow &w = *window;
        QTRY_VERIFY(t.server.count("GET", "/api/retail-points") > 0);
        settle(t);
        QCOMPARE(t->get<Snackbar>().history(), QStringList{});
        for (int i = 0; i < kTabs.size(); ++i)
            QVERIFY(tab(w, i));
        QCOMPARE(t->get<Navigator>().depth(), 1);
    }
};

QTEST_MAIN(ShellWindowTest)
#include "test_shell_window.moc"
