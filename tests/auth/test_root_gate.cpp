/*
 * Checks which root screen the sign-in state selects and what a change of user does to per-account
 * objects and pushed routes. The tests run from plain AuthState values, through a RootGateState
 * built without a window, to the QML gate in a harness and the real Main.qml. Sign-ins go to the
 * scripted server of the TestContext, so its routes have to be set before the first request. The
 * Navigator's depth counts the home route: 1 means that nothing is pushed above it.
 */
#include "auth_fixture.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "features/auth/root_gate_state.h"
#include "qml_harness.h"
#include "snack_history.h"

#include <QQmlApplicationEngine>
#include <QtTest>

namespace {

// Stands for the state that belongs to one account (selected point, carts).
class AccountProbe : public QObject
{
    Q_OBJECT
public:
    // Registration happens on construction, so the probe takes part in a reset only once a test
    // has asked the container for it. After that, has<AccountProbe>() tells whether a reset
    // dropped it.
    explicit AccountProbe(AppContext &ctx) { ctx.registerPerAccount<AccountProbe>(); }
};

// The parse result is dereferenced without a check, so the id must give JSON that
// AuthUser::fromJson accepts.
AuthUser user(const QString &id)
{
    return *AuthUser::fromJson(userJson(id));
}

} // namespace

class RootGateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows pin an order of precedence: loading beats everything, adding an account beats the
    // lock, and the lock beats home. The lock also needs somebody to unlock for, either a
    // signed-in user or a saved account.
    void screenKey_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<bool>("hasUser");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("accounts");
        QTest::addColumn<QString>("key");
        QTest::newRow("loading") << true << false << false << false << false << "loading";
        QTest::newRow("loading wins") << true << true << true << true << true << "loading";
        QTest::newRow("adding, signed out") << false << true << false << true << true << "login";
        QTest::newRow("adding, signed in") << false << true << true << false << true << "login";
        QTest::newRow("signed out, locked, accounts") << false << false << false << true << true << "lock";
        QTest::newRow("signed out, accounts") << false << false << false << false << true << "login";
        // The locked flag alone is not enough: with no user and no saved account the key falls
        // through to login.
        QTest::newRow("signed out, locked, no accounts")
            << false << false << false << true << false << "login";
        QTest::newRow("signed out") << false << false << false << false << false << "login";
        QTest::newRow("signed in, locked") << false << false << true << true << true << "lock";
        QTest::newRow("signed in, locked, no accounts") << false << false << true << true << false << "lock";
        QTest::newRow("signed in") << false << false << true << false << true << "home";
    }
    void screenKey()
    {
        QFETCH(bool, loading);
        QFETCH(bool, adding);
        QFETCH(bool, hasUser);
        QFETCH(bool, locked);
        QFETCH(bool, accounts);
        QFETCH(QString, key);
        // The fields are set directly, without a server or container, so combinations such as a
        // user with an empty account list can be tested on their own.
        AuthState s;
        s.loading = loading;
        s.addingAccount = adding;
        s.locked = locked;
        if (hasUser)
            s.user = user("a");
        if (accounts)
            s.accounts = {user("a"), user("b")};
        QCOMPARE(s.screenKey(), key);
    }

    // Which user changes reset the per-account state; every change closes
    // the routes pushed above the home route.
    void userChange_data()
    {
        QTest::addColumn<QString>("from"); // "" for nobody
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("resets");
        QTest::addColumn<bool>("pops");
        // The two expectations differ only when a user arrives where there was nobody: no earlier
        // account has state to drop, but pages pushed above the login screen still have to close.
        QTest::newRow("sign-in") << ""
                                 << "login b" << false << true;
        QTest::newRow("saved account chosen") << ""
                                              << "switch b" << false << true;
        QTest::newRow("switch to another user") << "a"
                                                << "switch b" << true << true;
        QTest::newRow("sign-out") << "a"
                                  << "logout" << true << true;
        QTest::newRow("active account removed") << "a"
                                                << "remove a" << true << true;
        QTest::newRow("other account removed") << "a"
                                               << "remove b" << false << false;
        // The user's data changes here but the id does not, so neither a reset nor a pop may
        // follow.
        QTest::newRow("renamed") << "a"
                                 << "rename" << false << false;
        QTest::newRow("same user again") << "a"
                                         << "login a" << false << false;
    }
    void userChange()
    {
        QFETCH(QString, from);
        QFETCH(QString, action);
        QFETCH(bool, resets);
        QFETCH(bool, pops);
        TestContext t;
        scriptLogin(t.server);
        // The order matters: "a" signs in last and becomes the active user, while "b" stays behind
        // as a saved account for the switch and remove rows.
        QVERIFY(signInAs(t, "b").ok);
        QVERIFY(signInAs(t, "a").ok);
        if (from.isEmpty())
            await(auth(t).logout()); // forgets "a", leaves "b" saved
        t.restart();

        // Built after the setup's sign-ins and logout, so the row's action is the first change of
        // user made while the gate exists.
        RootGateState gate(t.ctx());
        // Creates the probe before the action. Without this, has<AccountProbe>() would be false
        // from the start and the rows that expect no reset would fail.
        t->get<AccountProbe>();
        auto &nav = t->get<Navigator>();
        auto opened = nav.push(QUrl(QStringLiteral("qrc:/x/Page.qml")));
        QCOMPARE(nav.depth(), 2);

        // The second word is the user id: "switch b" gives "b", while "logout" has no second word
        // and gives an empty string.
        const QString arg = action.section(' ', 1);
        if (action.startsWith("login"))
            QVERIFY(signInAs(t, arg).ok);
        else if (action.startsWith("switch"))
            await(auth(t).switchTo(arg));
        else if (action.startsWith("remove"))
            await(auth(t).removeAccount(arg));
        else if (action == "logout")
            await(auth(t).logout());
        else
            await(auth(t).updateActiveName("Vali"));

        // The reset has to be done by the time the action finishes. Only the pop is given the
        // extra drain of posted events below.
        QCOMPARE(t->has<AccountProbe>(), !resets);
        // Without a window the gate pops from a zero timer posted by the
        // change: once what was posted has run, it has popped or never will.
        QVERIFY(eventsDrained());
        QCOMPARE(nav.depth(), pops ? 1 : 2);
    }

    void restoredSignInResetsNothing()
    {
        TestContext t;
        scriptLogin(t.server);
        QVERIFY(signInAs(t, "a").ok);
        t.restart();
        // The probe exists before the gate here, so a gate that took its first sight of the
        // restored user for a change would drop it.
        t->get<AccountProbe>();
        RootGateState gate(t.ctx());
        QCOMPARE(gate.key(), QStringLiteral("home"));
        // A reset would be posted by the restore at once: let what was posted run.
        QVERIFY(eventsDrained());
        QVERIFY(t->has<AccountProbe>());
    }

    void gateLoadsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("signedIn");
        QTest::addColumn<QString>("objectName");
        QTest::newRow("login") << ""
                               << "loginScreen";
        QTest::newRow("home") << "a"
                              << "dorvexaShell";
    }
    void gateLoadsWithoutWarnings()
    {
        // An empty signedIn skips the sign-in, which leaves the gate on the login screen.
        QFETCH(QString, signedIn);
        QFETCH(QString, objectName);
        TestContext t;
        scriptLogin(t.server);
        if (!signedIn.isEmpty())
            QVERIFY(signInAs(t, signedIn).ok);
        QmlHarness h;
        QVERIFY2(h.load("import Dorvexa.App\nRootGate {}\n"), h.why());
        QTRY_COMPARE(h.root->property("current").value<QQuickItem *>()->objectName(), objectName);
        // Another frame is drawn before the warnings are read, so those raised while the screen is
        // first shown count too.
        QVERIFY(nextFrame(&h.window));
        QCOMPARE(h.warnings, QStringList());
    }

    void sameKeyKeepsTheScreenAndAChangeCrossFades()
    {
        TestContext t;
        scriptLogin(t.server);
        QmlHarness h;
        QVERIFY2(h.load("import Dorvexa.App\nRootGate {}\n"), h.why());
        // Read again on each call, because the gate puts another item there when the key changes.
        const auto current = [&] { return h.root->property("current").value<QQuickItem *>(); };
        // A QPointer turns null when its item is deleted, which is how the test later sees that
        // the old screen is gone.
        QPointer<QQuickItem> login = current();
        QCOMPARE(login->objectName(), QStringLiteral("loginScreen"));
        // The text marks this instance of the screen: a newly created login screen would not hold
        // it.
        h.type(h.find("emailField"), "typed");

        // Adding an account changes the state but not the key.
        auth(t).beginAddAccount();
        // A new key would have replaced the screen by the next frame.
        QVERIFY(nextFrame(&h.window));
        QCOMPARE(current(), login.data());
        QCOMPARE(h.find("emailField")->property("text").toString(), QStringLiteral("typed"));

        // In a window the pushed routes close after the next frame.
        auto &nav = t->get<Navigator>();
        auto opened = nav.push(QUrl(QStringLiteral("qrc:/x/Page.qml")));
        QVERIFY(signInAs(t, "a").ok);
        QTRY_COMPARE(nav.depth(), 1);
        // The adding flag set above must have been cleared by the sign-in. While it is set the key
        // stays login even with a user, as the "adding, signed in" row shows.
        QTRY_COMPARE(current()->objectName(), QStringLiteral("dorvexaShell"));
        // The old screen fades out and then goes.
        QTRY_VERIFY(!login);
        // Checked without a wait of its own, so the new screen must be fully opaque no later than
        // the old one is deleted.
        QCOMPARE(current()->opacity(), 1.0);
        QVERIFY(h.find("indicatorsScreen"));

        // Nothing is awaited here: the token is checked as soon as the login screen shows, so it
        // must have left the secret store by then.
        auth(t).signOut();
        QTRY_COMPARE(current()->objectName(), QStringLiteral("loginScreen"));
        QVERIFY(!t.secrets->values.contains("auth_token"));
        QCOMPARE(h.warnings, QStringList());
    }

    // The SMS pages pushed from the login screen of the real window.
    void smsPagesFromTheWindow()
    {
        TestContext t;
        // Only the verify reply carries a token and a user, so the reset steps have nothing to
        // sign anyone in with.
        t.server.on("POST", "/api/auth/sms/request", FakeReply::json(QJsonObject{{"ok", true}}));
        t.server.on("POST", "/api/auth/sms/reset-request", FakeReply::json(QJsonObject{{"ok", true}}));
        t.server.on("POST", "/api/auth/sms/reset", FakeReply::json(QJsonObject{{"ok", true}}));
        t.server.on("POST", "/api/auth/sms/verify",
                    FakeReply::json(QJsonObject{{"token", "T"}, {"user", userJson("a", "Ali")}}));
        // Stands before the load, so warnings raised while Main.qml is being created are collected
        // and can explain a missing window.
        QmlWarnings warnings;
        QQmlApplicationEngine engine;
        t->attach(&engine);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/App/Main.qml")));
        // After a failed load the list of root objects is empty, value(0) gives null and the check
        // below prints the warnings.
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY2(window, qPrintable(warnings.messages.join('\n')));
        // Key events go to the item with active focus, so the window has to be active before
        // anything is typed.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const auto find = [&](const char *name) { return findItem(window->contentItem(), name); };
        // Clicks the centre of the item in window coordinates: an item of 100 by 40 is hit at its
        // own (50, 20). A failed QVERIFY leaves only the lambda, which records the failure and
        // skips the click.
        const auto click = [&](QQuickItem *item) {
            QVERIFY(item);
            QTest::mouseClick(window, Qt::LeftButton, {},
                              item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        };
        auto &nav = t->get<Navigator>();
        QTRY_VERIFY(find("loginScreen"));

        // Reset: back on the login screen with a snack bar, nobody signed in.
        click(find("resetLink"));
        QTRY_VERIFY(find("passwordResetScreen"));
        QCOMPARE(nav.depth(), 2);
        // The search starts at the reset page, so a submitButton on another screen cannot be hit
        // by mistake.
        click(findItem(find("passwordResetScreen"), "submitButton"));
        QTRY_VERIFY(find("newPasswordField") && find("newPasswordField")->isVisible());
        find("newPasswordField")->forceActiveFocus();
        // Seven characters satisfy the minimum of six. The code field stays empty, which the
        // scripted reply accepts.
        QmlHarness::typeText(window, "secret1");
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(nav.depth(), 1);
        QCOMPARE(lastSnack(t->get<Snackbar>()),
                 QStringLiteral("Parol yangilandi — yangi parol bilan kiring"));
        QVERIFY(!auth(t).state().hasUser());

        // SMS sign-in: the page closes and the gate under it shows the signed-in screen.
        click(find("smsLink"));
        QTRY_VERIFY(find("smsLoginScreen"));
        click(findItem(find("smsLoginScreen"), "submitButton"));
        // The page is looked up again on each poll, and the null check comes first so that
        // findItem never searches a missing page.
        QTRY_VERIFY(find("smsLoginScreen") && findItem(find("smsLoginScreen"), "codeField")->isVisible());
        findItem(find("smsLoginScreen"), "codeField")->forceActiveFocus();
        QmlHarness::typeText(window, "1234");
        // This is the keypad's Enter, while the reset above was submitted with Return: both keys
        // have to work.
        QTest::keyClick(window, Qt::Key_Enter);
        QTRY_COMPARE(nav.depth(), 1);
        QTRY_VERIFY(find("dorvexaShell"));
        QCOMPARE(auth(t).state().userId(), std::optional<QString>("a"));
        // The phone field was left at its initial "+998 ", so the expected "+998" shows that the
        // outer blank is trimmed before sending.
        QCOMPARE(t.server.requestsTo("POST", "/api/auth/sms/verify").last().json.toObject(),
                 (QJsonObject{{"phone", "+998"}, {"code", "1234"}}));
        QCOMPARE(warnings.messages, QStringList());
    }
};

QTEST_MAIN(RootGateTest)
#include "test_root_gate.moc"
