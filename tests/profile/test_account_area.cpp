/*
 * Drives the account area through real windows against a scripted server: the entries each role
 * sees, the pages they open, the update dialog, and the profile, password and devices pages. Tests
 * that start on the account page build an Account, which signs in, waits out the start-up requests
 * and opens the page; the password and devices tests push their route straight onto the Navigator.
 * Input then goes in as clicks and keys, and results are read back from item properties, request
 * counts and the route depth. An answer has to be scripted before the action that requests it.
 */
#include "../support/shell_window.h"
#include "core/update_service.h"
#include "profile_fixture.h"

using namespace profile;

namespace {
const QString kAccount = QStringLiteral("qrc:/qt/qml/Dorvexa/Profile/AccountScreen.qml");
// Every entry in the order expected on the page. It serves both as the names to look for and as
// the full expected list for staff, so a new entry belongs here and, if other roles see it, in the
// short list of entriesPerRole().
const QStringList kEntries{"profileEntry",    "employeesEntry", "attendanceEntry", "salaryEntry",
                           "currenciesEntry", "settingsEntry",  "updateEntry"};

QString textOf(const AppWindow &w, const QString &name, QQuickItem *within = nullptr)
{
    QQuickItem *item = w.find(name, within);
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

// A signed-in user, the window, and the account page opened over the shell.
struct Account
{
    // The answers are scripted before the window opens because the shell sends requests as it
    // starts. A failed QVERIFY or QTRY check only returns from this constructor, not from the test
    // that called it, so the caller has to look at ready before it touches window.
    explicit Account(TestContext &t, const QString &role = QStringLiteral("OWNER"),
                     const QString &email = QStringLiteral("ali@x.uz"))
    {
        shell::serveBackground(t);
        shell::servePoints(t, {});
        t.server.on("GET", "/api/users/me",
                    FakeReply::json(QJsonObject{{"data", QJsonObject{{"name", "Ali"}}}}));
        window = openShell(t, shell::userJson("u1", role, email));
        QVERIFY(window);
        // The shell's own update check is over before a test scripts another answer.
        QTRY_COMPARE(t.server.count("GET", "/app/dorvexa-latest.json"), 1);
        shell::settle(t);
        QVERIFY(window->clickNamed("accountButton"));
        QTRY_VERIFY(window->find("accountScreen"));
        ready = true;
    }
    // Tests declare the TestContext before the Account, so the window is destroyed first, while
    // the server and services it uses still exist.
    std::unique_ptr<AppWindow> window;
    // Set on the constructor's last line; false means that some earlier step failed and window may
    // be null.
    bool ready = false;
};

// Sends one key click per char up to the terminating zero, to whichever item has the focus. It
// works byte by byte, so keep the text to plain ASCII.
void typeText(QWindow *window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// Returns whether the press was accepted, which QTest::keyClick does not report. sendEvent
// delivers before it returns, so both events can live on the stack and the result can be read at
// once.
bool pressEscape(QWindow *window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
    return press.isAccepted();
}
} // namespace

// Each test, and each data row, builds its own TestContext, so scripted answers and request counts
// start fresh. The CA certificate is the exception, as it is set on ApiClient itself.
class AccountAreaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function and data row, even a failed one, so the
    // certificate set by downloadCannotBeDismissed() does not reach the next test.
    void cleanup() { ApiClient::setCaCertBytes({}); }

    void entriesPerRole_data()
    {
        // Columns: the role code sent at sign-in, the line expected under the name, and whether
        // the four staff entries (employees, attendance, salary, currencies) are expected too.
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("roleLine");
        QTest::addColumn<bool>("staff");
        QTest::newRow("OWNER") << "OWNER"
                               << "Egasi · ali@x.uz" << true;
        QTest::newRow("ADMIN") << "ADMIN"
                               << "Administrator · ali@x.uz" << true;
        QTest::newRow("MANAGER") << "MANAGER"
                                 << "Menejer · ali@x.uz" << false;
        QTest::newRow("VIEWER") << "VIEWER"
                                << "Kuzatuvchi · ali@x.uz" << false;
        QTest::newRow("CASHIER") << "CASHIER"
                                 << "Kassir · ali@x.uz" << false;
        // Not in the table: shown as it is, and no staff pages.
        QTest::newRow("admin") << "admin"
                               << "admin · ali@x.uz" << false;
    }
    void entriesPerRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, roleLine);
        QFETCH(bool, staff);
        TestContext t;
        Account a(t, role);
        QVERIFY(a.ready);
        const AppWindow &w = *a.window;
        const QStringList expected =
            staff ? kEntries : QStringList{"profileEntry", "settingsEntry", "updateEntry"};
        // Compares the whole list, so an entry that is missing, extra or out of order fails. A
        // CASHIER must see three of the seven.
        QCOMPARE(w.visibleNames(kEntries), expected);
        // The header has to show the name of the signed-in user, "Ali u1", and not the plain "Ali"
        // that /api/users/me returns.
        QCOMPARE(textOf(w, "headerName"), QStringLiteral("Ali u1"));
        QCOMPARE(textOf(w, "headerRole"), roleLine);
        QCOMPARE(textOf(w, "avatarLetter"), QStringLiteral("A"));
        QCOMPARE(textOf(w, "versionLine"), "DORVEXA · v" + UpdateService::builtInVersion());
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    void withoutEmail()
    {
        TestContext t;
        Account a(t, "CASHIER", "");
        QVERIFY(a.ready);
        // With no email the separator goes as well: "Kassir", not "Kassir · ".
        QCOMPARE(textOf(*a.window, "headerRole"), QStringLiteral("Kassir"));
    }

    // Each entry opens its page; closing the profile page reads the profile again.
    void entriesOpenTheirPages_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("page");
        QTest::newRow("profile") << "profileEntry"
                                 << "profileScreen";
        // The header banner is a second way to the profile page, next to its entry.
        QTest::newRow("banner") << "accountHeader"
                                << "profileScreen";
        QTest::newRow("employees") << "employeesEntry"
                                   << "employeesScreen";
        QTest::newRow("attendance") << "attendanceEntry"
                                    << "attendanceScreen";
        QTest::newRow("salary") << "salaryEntry"
                                << "salaryScreen";
        QTest::newRow("currencies") << "currenciesEntry"
                                    << "currenciesScreen";
        QTest::newRow("settings") << "settingsEntry"
                                  << "settingsScreen";
    }
    void entriesOpenTheirPages()
    {
        QFETCH(QString, entry);
        QFETCH(QString, page);
        TestContext t;
        Account a(t);
        QVERIFY(a.ready);
        AppWindow &w = *a.window;
        // Wait for the account page's own first read; arriving later, it could be mistaken for the
        // read after the return.
        QTRY_COMPARE(t.server.count("GET", "/api/users/me"), 1);
        QVERIFY(w.clickNamed(entry));
        QTRY_VERIFY(w.find(page));
        // The old page can stay for a moment while the new one comes in. It has to be gone here,
        // or the check after the back button would find the old one and prove nothing.
        QTRY_VERIFY(!w.find("accountScreen"));
        // Taken as a baseline instead of a fixed number, because what the opened page itself reads
        // differs from page to page.
        const int reads = t.server.count("GET", "/api/users/me");
        QVERIFY(w.clickNamed("backButton"));
        QTRY_VERIFY(w.find("accountScreen"));
        // Only the profile page can change what the header shows, so only its return is checked
        // for one more read.
        if (page == QLatin1String("profileScreen"))
            QTRY_COMPARE(t.server.count("GET", "/api/users/me"), reads + 1);
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // "Check for updates" says it checks, then that this is the newest.
    void upToDate()
    {
        TestContext t;
        Account a(t);
        QVERIFY(a.ready);
        // Created after the Account, so messages from sign-in and start-up are not in the log.
        SnackLog snacks(t);
        QVERIFY(a.window->clickNamed("updateEntry"));
        // Two in total: the shell's check at start-up, which Account waited for, and the one from
        // this click.
        QTRY_COMPARE(t.server.count("GET", "/app/dorvexa-latest.json"), 2);
        // The first message is still on the bar and the result waits behind it. Without next() the
        // log would hold only "Tekshirilmoqda...".
        QTRY_COMPARE(snacks.bar.pending(), 1);
        snacks.next();
        QCOMPARE(snacks.texts, (QStringList{"Tekshirilmoqda...", "Siz eng so'nggi versiyadasiz"}));
        // The shell and the account page, nothing more: an offer would have pushed the update
        // dialog and made it 3.
        QCOMPARE(t->get<Navigator>().depth(), 2);
    }

    // An offer without an installer: the dialog shows why, and keeps its
    // buttons. A tap outside leaves it open; Escape closes it.
    void offerWithoutInstaller()
    {
        TestContext t;
        Account a(t);
        QVERIFY(a.ready);
        AppWindow &w = *a.window;
        // Scripted after the Account is built, so the start-up check has already had its answer
        // and only the click below gets this offer. It has no exeUrl, which is what leads to the
        // error.
        t.server.on(
            "GET", "/app/dorvexa-latest.json",
            FakeReply::json(QJsonObject{{"version", "0.0.0.0.18"}, {"apkUrl", ""}, {"notes", "Tezroq"}}));
        QVERIFY(w.clickNamed("updateEntry"));
        QTRY_VERIFY(w.find("updateDialog"));
        QCOMPARE(textOf(w, "updateVersion"), QStringLiteral("Versiya 0.0.0.0.18 tayyor."));
        QCOMPARE(textOf(w, "updateNotes"), QStringLiteral("Tezroq"));
        QVERIFY(w.clickNamed("updateButton"));
        QTRY_COMPARE(textOf(w, "updateError"),
                     QStringLiteral("Windows o'rnatuvchisi hali serverga qo'yilmagan."));
        // The error must not use up the offer: trying again and putting it off both stay possible.
        QVERIFY(w.find("updateButton") && w.find("laterButton"));

        // A point in the window's corner, outside the dialog.
        QTest::mouseClick(w.window, Qt::LeftButton, {}, QPoint(5, 5));
        // A tap outside that closes would have started closing by the next frame.
        QVERIFY(nextFrame(w.window));
        QVERIFY(w.find("updateDialog"));
        QVERIFY(pressEscape(w.window));
        QTRY_VERIFY(!w.find("updateDialog"));
        QVERIFY(w.find("accountScreen"));
    }

    // While the installer downloads neither Escape nor a tap outside closes
    // the dialog; "Bekor qilish" stops it and leaves no partial file.
    void downloadCannotBeDismissed()
    {
        TestContext t(true);
        // Has to come before the Account, whose constructor already sends requests to this server.
        ApiClient::setCaCertBytes(FakeBackOffice::testCaPem());
        Account a(t);
        QVERIFY(a.ready);
        AppWindow &w = *a.window;
        // The stalled reply holds the download at its start, so the text stays at 0% and there is
        // time to try Escape, the tap outside and the cancel button.
        t.server.on("GET", "/files/setup.exe", FakeReply::stall());
        t.server.on("GET", "/app/dorvexa-latest.json",
                    FakeReply::json(QJsonObject{{"version", "0.0.0.0.18"},
                                                {"apkUrl", ""},
                                                {"exeUrl", t.server.baseUrl() + "/files/setup.exe"}}));
        QVERIFY(w.clickNamed("updateEntry"));
        QTRY_VERIFY(w.find("updateDialog"));
        QVERIFY(w.clickNamed("updateButton"));
        QTRY_VERIFY(w.find("updateProgressBar"));
        QCOMPARE(textOf(w, "updateProgress"), QStringLiteral("Yuklab olinmoqda... 0%"));
        // The offer's buttons give way to the progress view, so a second download cannot be
        // started from here.
        QVERIFY(!w.find("updateButton") && !w.find("laterButton"));
        // Escape is accepted although the dialog stays: it is consumed here, not left unhandled.
        QVERIFY(pressEscape(w.window));
        QTest::mouseClick(w.window, Qt::LeftButton, {}, QPoint(5, 5));
        // A tap outside that closes would have started closing by the next frame.
        QVERIFY(nextFrame(w.window));
        QVERIFY(w.find("updateDialog"));
        // Shell, account page and dialog. A lower depth would mean that Escape or the tap had
        // taken a route off the stack.
        QCOMPARE(t->get<Navigator>().depth(), 3);

        QVERIFY(w.clickNamed("cancelDownloadButton"));
        // Cancelling goes back to the offer, not out of the dialog, and the checks below make sure
        // it is not reported as an error.
        QTRY_VERIFY(w.find("updateButton") && w.find("laterButton"));
        QVERIFY(!w.find("updateError"));
        QVERIFY(!w.find("cancelDownloadButton"));
        // Polled, because the partial file may be removed a little after the buttons return. The
        // filter leaves out "." and "..", which would keep the list from ever being empty.
        QTRY_VERIFY(QDir(t.options().tempDir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        // The same key closes the dialog again now that no download runs.
        QVERIFY(pressEscape(w.window));
        QTRY_VERIFY(!w.find("updateDialog"));
    }

    // The profile page: the letter follows the name as it is typed, an empty
    // phone stays empty until digits come, and the role is the raw code.
    void profilePage()
    {
        TestContext t;
        Account a(t, "CASHIER");
        QVERIFY(a.ready);
        AppWindow &w = *a.window;
        // Replaces the reply set by Account, which has neither phone nor role, before the click
        // that makes the profile page read it.
        t.server.on("GET", "/api/users/me",
                    FakeReply::json(QJsonObject{
                        {"data", QJsonObject{{"name", "Ali"}, {"phone", ""}, {"role", "CASHIER"}}}}));
        QVERIFY(w.clickNamed("profileEntry"));
        QTRY_VERIFY(w.find("nameField"));
        QTRY_COMPARE(textOf(w, "nameField"), QStringLiteral("Ali"));
        // The account page's own avatar may still be on screen below.
        QQuickItem *profile = w.find("profileScreen");
        // An empty phone must not be shown as a bare "+998" prefix.
        QCOMPARE(textOf(w, "phoneField"), QString());
        QCOMPARE(textOf(w, "roleValue"), QStringLiteral("CASHIER"));
        QCOMPARE(textOf(w, "avatarLetter", profile), QStringLiteral("A"));

        w.find("nameField")->forceActiveFocus();
        // Selects the whole name, so that typing replaces it: "Ali" becomes "vali", not "Alivali".
        // The avatar then shows the first letter in upper case, "V".
        QTest::keyClick(w.window, Qt::Key_A, Qt::ControlModifier);
        typeText(w.window, "vali");
        QCOMPARE(textOf(w, "avatarLetter", profile), QStringLiteral("V"));
        QTest::keyClick(w.window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.window, Qt::Key_Backspace);
        // With no name there is no first letter, and "?" stands in for it.
        QCOMPARE(textOf(w, "avatarLetter", profile), QStringLiteral("?"));

        w.find("phoneField")->forceActiveFocus();
        typeText(w.window, "90");
        // Two digits typed, and the country prefix and the space are added by the field.
        QCOMPARE(textOf(w, "phoneField"), QStringLiteral("+998 90"));
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // The password dialog closes with both passwords as typed, by keyboard.
    void passwordDialogTyped()
    {
        TestContext t;
        shell::serveBackground(t);
        AppWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        // Empty until the dialog has closed. The optional keeps "not closed yet" apart from
        // "closed with an empty QVariant".
        std::optional<QVariant> answer;
        // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
        // named variable that outlives it; calling a temporary would leave them dangling after the
        // first suspension.
        auto ask = [&]() -> QCoro::Task<> {
            answer = co_await t->get<Navigator>().push(QUrl("qrc:/qt/qml/Dorvexa/Profile/PasswordDialog.qml"),
                                                       {}, Navigator::Dialog);
        };
        auto running = ask();
        // The named item is a frame around the real text input, which it exposes as its "input"
        // property. Focus and text are checked on that inner item; the result is null while the
        // frame does not exist.
        const auto box = [&](const char *name) {
            QQuickItem *field = w.find(name);
            return field ? field->property("input").value<QQuickItem *>() : nullptr;
        };
        QTRY_VERIFY(box("currentPassword") && box("currentPassword")->hasActiveFocus());
        QmlHarness::typeText(w.window, "eski1");
        QTest::keyClick(w.window, Qt::Key_Return);
        // Return in the first box moves on to the second instead of closing the dialog. Typing
        // before the focus has moved would add to the current password.
        QTRY_VERIFY(box("newPassword")->hasActiveFocus());
        QmlHarness::typeText(w.window, "yangi12");
        QCOMPARE(box("currentPassword")->property("text").toString(), "eski1");
        // From the last box Return submits, which resumes ask() with the answer.
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(answer->toMap(), (QVariantMap{{"current", "eski1"}, {"next", "yangi12"}}));
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
        shell::settle(t);
    }

    // The devices page marks the one in use and offers sign-out for the others.
    void devicesPage()
    {
        TestContext t;
        shell::serveBackground(t);
        t.server.on(
            "GET", "/api/devices",
            FakeReply::json(QJsonObject{
                {"data",
                 QJsonArray{
                     QJsonObject{{"id", "a"}, {"name", "Kassa"}, {"platform", "windows"}, {"current", true}},
                     QJsonObject{
                         {"id", "b"}, {"name", "Telefon"}, {"platform", "ios"}, {"current", false}}}}}));
        t.server.on("DELETE", "/api/devices/b", FakeReply::json(QJsonObject{}));
        AppWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        auto opened = t->get<Navigator>().push(QUrl("qrc:/qt/qml/Dorvexa/Profile/DevicesScreen.qml"));
        QTRY_VERIFY(w.find("device_b"));
        QQuickItem *current = w.find("device_a");
        // Both the chip and the button exist in each row, so it is their visibility that counts,
        // not whether they are found.
        QVERIFY(findItem(current, "currentChip")->isVisible());
        QVERIFY(!findItem(current, "removeButton")->isVisible());
        QQuickItem *other = w.find("device_b");
        QVERIFY(!findItem(other, "currentChip")->isVisible());
        w.click(findItem(other, "removeButton"));
        QTRY_VERIFY(w.find("deviceRemoveDialog"));
        // "Bekor" has the focus: Enter keeps the device.
        QTRY_VERIFY(w.find("cancelButton") && w.find("cancelButton")->hasActiveFocus());
        QTest::keyClick(w.window, Qt::Key_Return);
        QTRY_VERIFY(!w.find("deviceRemoveDialog"));
        // Checked after the dialog has gone, when a wrongly confirmed answer would have had its
        // chance to send.
        QCOMPARE(t.server.count("DELETE", "/api/devices/b"), 0);
        // The row found earlier is still valid, since declining does not reload the list.
        w.click(findItem(other, "removeButton"));
        QTRY_VERIFY(w.find("deviceRemoveDialog"));
        w.click(w.find("confirmButton"));
        QTRY_COMPARE(t.server.count("DELETE", "/api/devices/b"), 1);
        // One read on opening and one after the sign-out, which brings the list up to date.
        QTRY_COMPARE(t.server.count("GET", "/api/devices"), 2);
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // A dropped read is not "no devices": the error view, the refresh still offered.
    void devicesPageReadFails()
    {
        TestContext t;
        shell::serveBackground(t);
        t.server.on("GET", "/api/devices", FakeReply::drop());
        AppWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        auto opened = t->get<Navigator>().push(QUrl("qrc:/qt/qml/Dorvexa/Profile/DevicesScreen.qml"));
        QTRY_VERIFY(w.find("stateError"));
        // The failure has its own text, and the empty view must stay away, or a lost connection
        // would look like an account with no devices.
        QCOMPARE(textOf(w, "stateError"), QStringLiteral("Ma'lumotni yuklab bo'lmadi"));
        QVERIFY(!w.find("stateEmpty"));
        QVERIFY(w.find("refreshButton")->isEnabled());
    }
};

QTEST_MAIN(AccountAreaTest)
#include "test_account_area.moc"
