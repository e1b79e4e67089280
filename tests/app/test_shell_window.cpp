#include "core/settings.h"
#include "core/snackbar.h"
#include "core/standing_notices.h"
#include "features/chat/chat_poller.h"
#include "session/auth_controller.h"
#include "shell_window.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

using namespace shell;

namespace {
const QStringList kTabs{"indicatorsScreen", "documentsScreen", "productsDrillScreen", "counterpartiesScreen",
                        "tasksScreen"};

QQuickItem *tab(const AppWindow &w, int index)
{
    return w.findAny(kTabs[index]);
}

// The texts the standing notice shows, in order; a repeater makes them, so
// the item tree is walked.
QStringList shownNotices(QQuickItem *from)
{
    QStringList out;
    if (!from || !from->isVisible())
        return out;
    if (from->objectName() == QLatin1String("standingNoticeText"))
        out << from->property("text").toString();
    for (QQuickItem *child : from->childItems())
        out << shownNotices(child);
    return out;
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
    // A tab is made when first opened and then keeps what it holds while
    // the others are shown. Until the products tab opens, nothing asks for
    // the product list: only the first tab exists after sign-in.
    void tabsAreMadeWhenFirstOpened()
    {
        TestContext t;
        const auto window = openSynced(t);
        QVERIFY(window);
        AppWindow &w = *window;
        settle(t);
        QVERIFY(tab(w, 0));
        for (int i = 1; i < kTabs.size(); ++i)
            QVERIFY2(!tab(w, i), qPrintable(kTabs[i]));
        QCOMPARE(t.server.count("GET", "/api/products"), 0);

        QList<QPointer<QQuickItem>> pages(kTabs.size());
        pages[0] = tab(w, 0);
        pages[0]->setProperty("probe", 1);
        for (int i : {3, 1, 4, 2, 0}) {
            QVERIFY(w.clickNamed("navDestination" + QString::number(i)));
            QTRY_COMPARE(w.visibleNames(kTabs), QStringList{kTabs[i]});
            if (!pages[i]) {
                pages[i] = tab(w, i);
                QVERIFY2(pages[i], qPrintable(kTabs[i]));
                pages[i]->setProperty("probe", i + 1);
            }
            // A tab made late still fills the area above the bar.
            QQuickItem *area = w.find("shellTabs");
            QVERIFY(area && area->width() > 0 && area->height() > 0);
            QCOMPARE(pages[i]->size(), area->size());
            if (i == 2)
                QTRY_COMPARE(t.server.count("GET", "/api/products"), 1);
        }
        for (int i : {2, 4, 1, 3}) {
            QVERIFY(w.clickNamed("navDestination" + QString::number(i)));
            QTRY_COMPARE(w.visibleNames(kTabs), QStringList{kTabs[i]});
        }
        for (int i = 0; i < kTabs.size(); ++i) {
            QCOMPARE(tab(w, i), pages[i].data());
            QCOMPARE(pages[i]->property("probe").toInt(), i + 1);
        }
        // Coming back to the tab shows what it holds; it does not load again.
        QCOMPARE(t.server.count("GET", "/api/products"), 1);
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // The shell with its bottom bar in light and dark, for people to look
    // at: DORVEXA_SCREENSHOTS=<folder> (with QT_QUICK_BACKEND=software, as
    // a computer without a usable GPU draws it).
    void shellInBothLooks()
    {
        if (screenshotFolder().isEmpty())
            QSKIP("DORVEXA_SCREENSHOTS not set");
        for (const QString theme : {"light", "dark"}) {
            TestContext t;
            serveBackground(t);
            servePoints(t, {"A"});
            t.server.on("GET", "/api/counterparties",
                        FakeReply::json(QJsonDocument::fromJson(R"({"data":[
                {"id":"c1","name":"Ali Valiyev","phone":"+998 90 123 45 67","balance":150000},
                {"id":"c2","name":"Baraka Savdo","balance":-50000,"type":"SUPPLIER"}]})")
                                            .object()));
            const auto window = openShell(t);
            QVERIFY(window);
            AppWindow &w = *window;
            settle(t);
            await(t->get<SettingsController>().setTheme(theme));
            QVERIFY(w.clickNamed("navDestination3"));
            QTRY_COMPARE(w.visibleNames(kTabs), QStringList{kTabs[3]});
            QTRY_VERIFY(networkIdle(t));
            saveScreenshot(w.window, "shell-" + theme);
        }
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
        for (int i = 0; i < kTabs.size(); ++i) {
            QVERIFY(w.clickNamed("navDestination" + QString::number(i)));
            QTRY_VERIFY(tab(w, i));
        }
        settle(t);
        QCOMPARE(t->get<Snackbar>().history(), QStringList{});
        QCOMPARE(t->get<Navigator>().depth(), 1);
    }

    // Sales lost with the local database are told above the tabs until the
    // user acknowledges it: nothing on a timer takes the notice away (every
    // snack the window had is long gone), and a restart before the
    // acknowledgement shows it again; after it, never again.
    void lostSalesNoticeStaysUntilAcknowledged()
    {
        TestContext t;
        // The app last saw three sales queued; the database file was emptied since.
        const QDir data(t->options().dataDir);
        QVERIFY(QDir().mkpath(data.path()));
        QFile count(data.filePath(AppDatabase::kQueueFileName));
        QVERIFY(count.open(QIODevice::WriteOnly) && count.write("3\n") == 2);
        count.close();
        QFile emptied(data.filePath(AppDatabase::kFileName));
        QVERIFY(emptied.open(QIODevice::WriteOnly));
        emptied.close();
        serveBackground(t);
        servePoints(t, {"A"});
        const QString lost = AppDatabase::lostNotice(3, true);
        const auto notices = [](const AppWindow &w) { return shownNotices(w.find("standingNotice")); };

        auto window = openShell(t);
        QVERIFY(window);
        QTRY_COMPARE(notices(*window), QStringList{lost});
        settle(t);
        auto &snack = t->get<Snackbar>();
        while (snack.shown())
            snack.dismiss();
        QVERIFY(!snack.history().contains(lost));
        QCOMPARE(notices(*window), QStringList{lost});
        QVERIFY(window->find("shellTabs"));
        QVERIFY2(window->warnings.messages.isEmpty(), qPrintable(window->warnings.messages.join('\n')));

        window.reset();
        window = openShell(t);
        QVERIFY(window);
        QTRY_COMPARE(notices(*window), QStringList{lost});
        QVERIFY(window->clickNamed("standingNoticeOk"));
        QTRY_VERIFY(!window->find("standingNotice"));
        QCOMPARE(t->get<StandingNotices>().texts(), QStringList());
        settle(t);

        window.reset();
        window = openShell(t);
        QVERIFY(window);
        settle(t);
        QVERIFY(!window->find("standingNotice"));
    }
};

QTEST_MAIN(ShellWindowTest)
#include "test_shell_window.moc"
