/*
 * Opens each listed QML page, dialog and sheet by itself in a fresh window and fails on any QML
 * warning. The data function crosses the list of routes with the two themes; the test sets the
 * theme, pushes the route, lets a frame be drawn, and only then reads the warnings. A new screen
 * is covered once its path is in the list.
 */
#include "../support/shell_window.h"
#include "core/settings.h"

// Every page and dialog of the shell, the sign-in and the account area loads
// without a QML warning, in the light and the dark look. A program of its
// own: forty-two windows take a while under the sanitizers.
class PagesLoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With DORVEXA_SCREENSHOTS set to a folder, each is also saved there as a picture.
    void pagesLoad_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("theme");
        const QString q = QStringLiteral("qrc:/qt/qml/Dorvexa/");
        // Path below the common prefix, without ".qml", and the kind of route it is pushed as.
        QList<std::pair<QString, int>> routes;
        for (const char *page :
             {"Auth/LoginScreen", "Auth/SmsLoginScreen", "Auth/PasswordResetScreen", "Profile/AccountScreen",
              "Profile/ProfileScreen", "Profile/DevicesScreen", "App/DorvexaShell",
              "Dashboard/IndicatorsScreen", "Documents/DocumentsScreen", "Tasks/TasksScreen",
              "Products/ProductsDrillScreen", "Counterparties/CounterpartiesScreen", "Ui/PlaceholderScreen",
              "Settings/SettingsScreen", "Documents/DocHistoryScreen"})
            routes.append({QString::fromLatin1(page), int(Navigator::Page)});
        routes.append({QStringLiteral("Profile/PasswordDialog"), int(Navigator::Dialog)});
        routes.append({QStringLiteral("Profile/DeviceRemoveDialog"), int(Navigator::Dialog)});
        routes.append({QStringLiteral("Ui/UpdateDialog"), int(Navigator::Dialog)});
        routes.append({QStringLiteral("Products/BulkGroupDialog"), int(Navigator::Dialog)});
        routes.append({QStringLiteral("Products/BulkNumberDialog"), int(Navigator::Dialog)});
        routes.append({QStringLiteral("Profile/AvatarSourceSheet"), int(Navigator::Sheet)});
        // Fifteen pages, five dialogs and one sheet make 21 routes, and two themes make 42 rows.
        for (const auto &[route, kind] : routes)
            for (const char *theme : {"light", "dark"})
                QTest::newRow(qPrintable(route + QLatin1Char(' ') + QLatin1String(theme)))
                    << q + route + QStringLiteral(".qml") << kind << QString::fromLatin1(theme);
    }
    void pagesLoad()
    {
        QFETCH(QString, url);
        QFETCH(int, kind);
        QFETCH(QString, theme);
        TestContext t;
        shell::serveBackground(t);
        // Awaited before the window exists, so the page is drawn in the right look from its first
        // frame.
        await(t->get<SettingsController>().setTheme(theme));
        AppWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        auto opened = t->get<Navigator>().push(QUrl(url), {}, Navigator::Kind(kind));
        // The window's own first route and the one just pushed. Together with topItem() this shows
        // that the QML really loaded; a route that failed to load could otherwise pass without a
        // warning.
        QCOMPARE(t->get<Navigator>().depth(), 2);
        QVERIFY(t->get<Navigator>().topItem());
        QVERIFY(nextFrame(w.window));
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
        // The name comes from the file name up to its first dot and the theme, such as
        // "LoginScreen-dark".
        saveScreenshot(w.window, QUrl(url).fileName().section(QLatin1Char('.'), 0, 0) + u'-' + theme);
        // Closes the route and lets its work end while the window and the context still exist.
        t->get<Navigator>().pop();
        shell::settle(t);
    }
};

QTEST_MAIN(PagesLoadTest)
#include "test_pages_load.moc"
