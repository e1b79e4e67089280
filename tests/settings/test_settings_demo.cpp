/*
 * Walks the settings page through the demo shop, with a real sign-in for each test. DemoPage puts
 * the app, a recording link opener and the window together. The tests then click items by object
 * name and read the result from the navigator, the controllers, the server or the page itself.
 * Actions finish later than the click that starts them, so their results are polled with QTRY
 * macros. The account page test loads its own screen and checks just the way in.
 */
#include "../demo/demo_fixture.h"
#include "../profile/profile_fixture.h"
#include "backoffice/warehouse_endpoints.h"
#include "backoffice/staff_endpoints.h"
#include "core/navigator.h"
#include "core/settings.h"
#include "core/snackbar.h"
#include "features/applock/app_lock_gate_state.h"
#include "platform/app_lifecycle.h"
#include "platform/url_opener.h"
#include "qml_harness.h"
#include "recording_opener.h"
#include "session/app_lock_controller.h"
#include "session/auth_controller.h"

#include <QDir>
#include <QtTest>

namespace {
// Empty while the base route stands alone, so a dialog that has not opened yet never compares
// equal to a file name.
QString topRoute(AppContext &app)
{
    const auto routes = app.get<Navigator>().routes();
    return routes.size() > 1 ? routes.last().url.fileName() : QString();
}

// Both palettes hang on darkLook: Material.theme reads it directly and the Binding passes it on to
// Theme.dark. The stored theme setting does not touch this window.
const QByteArray kWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Controls.Material
    import Dorvexa.Ui
    import Dorvexa.Settings
    ApplicationWindow {
        id: window
        property bool darkLook: false
        width: 1024; height: 2000
        Material.theme: darkLook ? Material.Dark : Material.Light
        Binding { target: Theme; property: "dark"; value: window.darkLook }
        Material.primary: Theme.primary
        Material.accent: Theme.primary
        SettingsScreen { anchors.fill: parent }
    })";

// A signed-in user of the demo shop and the settings page in a window.
struct DemoPage
{
    // The opener is provided before the page exists, so links opened by the page reach the
    // recorder. Failures are kept in signedIn and error for the test to check, since a QVERIFY
    // here would leave the constructor and not the test.
    explicit DemoPage(const char *email)
    {
        opener = static_cast<RecordingOpener *>(
            &d.app->provide<UrlOpener>(std::make_unique<RecordingOpener>(*d.app)));
        signedIn = await(d.app->get<AuthController>().login(QString::fromLatin1(email), "demo1234")).ok;
        window = h.show(kWindow, &error);
    }
    // The window goes while the harness and the app are still alive. Member order gives the same
    // result, so keep d above h and h above window.
    ~DemoPage() { window.reset(); }
    QQuickItem *find(const char *name) const
    {
        return findItem(window->contentItem(), QString::fromLatin1(name));
    }
    // Emits the item's clicked signal by name instead of sending a mouse event, so the item's
    // position on screen does not matter.
    void click(const char *name)
    {
        QQuickItem *item = find(name);
        QVERIFY2(item, name);
        QMetaObject::invokeMethod(item, "clicked");
    }
    // Shots for people: DORVEXA_SCREENSHOTS=<folder>.
    void shoot(const QString &name) { saveScreenshot(window.get(), name); }

    DemoFixture d;
    // Not owned here: the unique_ptr was moved into the app.
    RecordingOpener *opener = nullptr;
    bool signedIn = false;
    QmlHarness h;
    QString error;
    std::unique_ptr<QQuickWindow> window;
};
} // namespace

// The settings page against the demo back office, as a new user goes through it.
class SettingsDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The steps share one session, so their order counts: dialogs and screens are popped before
    // the next step, and the PIN must be set before the lock can be tried.
    void owner()
    {
        DemoPage p(DemoFixture::kOwner);
        QVERIFY(p.signedIn);
        QVERIFY2(p.window, qPrintable(p.error));
        AppContext &app = *p.d.app;
        Snackbar &bar = app.get<Snackbar>();
        QStringList shown;
        // An immediate repeat is dropped, so two signals for one message leave one entry.
        QObject::connect(&bar, &Snackbar::changed, &bar, [&] {
            if (bar.shown() && (shown.isEmpty() || shown.last() != bar.text()))
                shown << bar.text();
        });
        QTRY_VERIFY2(p.find("lowStockNotify") && p.find("lowStockNotify")->isVisible(), p.h.why());
        QVERIFY(p.find("warehouseRow")->isVisible());
        QVERIFY(p.find("fiscalRow")->isVisible());
        QVERIFY(p.find("lowStockNotifySwitch")->property("checked").toBool());
        QVERIFY(!p.find("lowStockEmailSwitch")->property("checked").toBool());
        QTRY_COMPARE(p.find("telegramRow")->property("title").toString(), QStringLiteral("Telegramга ulash"));
        p.shoot("settings-owner-light");
        setDark(p, true);
        p.shoot("settings-owner-dark");
        setDark(p, false);

        // Dark and back, at once.
        p.click("theme_dark");
        // setDark(p, false) left "light" stored, so this click is a real change.
        QTRY_COMPARE(app.get<SettingsController>().value().theme, QStringLiteral("dark"));
        p.click("theme_light");
        QTRY_COMPARE(app.get<SettingsController>().value().theme, QStringLiteral("light"));

        // A PIN, then the lock when the app loses focus, then unlocking.
        p.click("appLock");
        QTRY_COMPARE(topRoute(app), QStringLiteral("SetPinDialog.qml"));
        // The value given to pop() is the dialog's answer, so no PIN field is filled in here.
        app.get<Navigator>().pop(QStringLiteral("2580"));
        QTRY_VERIFY(app.get<AppLockController>().enabled());
        QTRY_VERIFY(p.find("changePinRow")->isVisible());
        // Has to exist before the app is reported inactive.
        AppLockGateState gate(app);
        app.get<AppLifecycle>().report(AppLifecycle::Inactive);
        QVERIFY(app.get<AppLockController>().locked());
        QVERIFY(!await(app.get<AppLockController>().verifyPin("1111")));
        QVERIFY(await(app.get<AppLockController>().verifyPin("2580")));
        app.get<AppLockController>().unlock();
        QVERIFY(!app.get<AppLockController>().locked());

        // The default warehouse from the shop's own list.
        const QList<WarehouseRef> warehouses = await(WarehouseEndpoints::of(app).loadWarehouses());
        QVERIFY(!warehouses.isEmpty());
        p.click("warehouseRow");
        QTRY_COMPARE(topRoute(app), QStringLiteral("ChoiceDialog.qml"));
        // One option more than there are warehouses, because index 0 stands for the point's own.
        // Answer 1 is therefore warehouses.first().
        QCOMPARE(app.get<Navigator>().routes().last().properties.value("options").toStringList().size(),
                 warehouses.size() + 1);
        app.get<Navigator>().pop(1);
        QTRY_COMPARE(p.find("warehouseRow")->property("subtitle").toString(), warehouses.first().name);

        // Low-stock e-mail kept by the server.
        p.click("lowStockEmail");
        // Each retry asks the server again, so page state alone cannot satisfy this.
        QTRY_COMPARE(await(StaffEndpoints::of(app).orgSettings())->lowStockEmail, true);

        // Telegram: the bot's link goes to the browser; the row then reads "linked".
        p.click("telegramButton");
        QTRY_COMPARE(p.opener->opened.size(), 1);
        QVERIFY(p.opener->opened.first().startsWith("https://t.me/"));
        // The title changes without a further click, hence the separate time limit.
        QTRY_COMPARE_WITH_TIMEOUT(p.find("telegramRow")->property("title").toString(),
                                  QStringLiteral("Telegram ulangan ✓"), DemoFixture::kWaitMs);

        // Nothing newer than this build.
        shown.clear();
        p.click("updateRow");
        // value() gives an empty string while the list is too short, which lets the retry poll
        // before the message arrives.
        QTRY_COMPARE(shown.value(0), QStringLiteral("Tekshirilmoqda..."));
        bar.dismiss();
        QTRY_COMPARE(shown.value(1), QStringLiteral("Siz eng so'nggi versiyadasiz"));

        p.click("devicesRow");
        QTRY_COMPARE(topRoute(app), QStringLiteral("DevicesScreen.qml"));
        app.get<Navigator>().pop();
        p.click("fiscalRow");
        QTRY_COMPARE(topRoute(app), QStringLiteral("FiscalScreen.qml"));
        app.get<Navigator>().pop();

        // Checked last so that warnings from all the steps above count.
        QVERIFY2(p.h.warnings.isEmpty(), p.h.why());
    }

    // The account page leads here.
    void fromTheAccountPage()
    {
        DemoFixture d;
        QVERIFY(await(d.app->get<AuthController>().login(DemoFixture::kCashier, "demo1234")).ok);
        {
            QmlHarness h;
            QVERIFY2(h.load("import Dorvexa.Profile\nAccountScreen {}"), h.why());
            QQuickItem *entry = h.find("settingsEntry");
            QVERIFY(entry);
            QCOMPARE(entry->property("subtitle").toString(),
                     QStringLiteral("Printer, mavzu, Telegram, ilova"));
            QMetaObject::invokeMethod(entry, "clicked");
            QTRY_COMPARE(topRoute(*d.app), QStringLiteral("SettingsScreen.qml"));
            d.app->get<Navigator>().pop();
        }
    }

    void cashier()
    {
        DemoPage p(DemoFixture::kCashier);
        QVERIFY(p.signedIn);
        QVERIFY2(p.window, qPrintable(p.error));
        // Waiting for this row first means the two rows below are hidden by role and not because
        // the page is still loading.
        QTRY_VERIFY2(p.find("lowStockNotify") && p.find("lowStockNotify")->isVisible(), p.h.why());
        QVERIFY(!p.find("warehouseRow")->isVisible());
        QVERIFY(!p.find("fiscalRow")->isVisible());
        QCOMPARE(p.find("userRow")->property("subtitle").toString().endsWith(" · CASHIER"), true);
        p.shoot("settings-cashier-light");
        setDark(p, true);
        p.shoot("settings-cashier-dark");
        QVERIFY2(p.h.warnings.isEmpty(), p.h.why());
    }

private:
    // Stores the theme and then flips darkLook, since kWindow follows only the latter.
    static void setDark(DemoPage &p, bool dark)
    {
        await(p.d.app->get<SettingsController>().setTheme(dark ? "dark" : "light"));
        p.window->setProperty("darkLook", dark);
    }
};

QTEST_MAIN(SettingsDemoTest)
#include "test_settings_demo.moc"
