/*
 * Runs the sign-in and lock screens in a real window, works them with key presses and clicks, and
 * checks the outcome in the controller's state and in the requests the server recorded. A test
 * prepares the TestContext first, including any saved accounts, and loads the page afterwards.
 * Changes that arrive through the event loop are awaited with the QTRY macros. The list of
 * warnings is compared at the end, so a QML fault during any step fails the test too.
 */
#include "../support/accessibility_tree.h"
#include "../support/bound_field.h"
#include "auth_fixture.h"
#include "core/encrypted_file_backend.h"
#include "features/auth/lock_screen_state.h"
#include "features/auth/login_screen_state.h"
#include "qml_harness.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Builds a document with the named type as its root, so `LoginScreen` becomes two imports followed
// by `LoginScreen {}`.
QByteArray screen(const QByteArray &type)
{
    return "import QtQuick\nimport Dorvexa.Auth\n" + type + " {}\n";
}

// Accounts saved on the device, with nobody signed in.
void saveAccounts(TestContext &t, const QList<QJsonObject> &users)
{
    // Only the list is written, without an active token or user, and that is why nobody is signed
    // in after the restart. The restart is needed because the controller has to read the new
    // value.
    QJsonArray list;
    for (const QJsonObject &u : users)
        list.append(QJsonObject{{"token", "t-" + u.value("id").toString()}, {"user", u}});
    t.secrets->values.insert("auth_accounts", QString::fromUtf8(QJsonDocument(list).toJson()));
    t.restart();
}

} // namespace

// Where a test has both, the TestContext is declared before the QmlHarness. Locals are destroyed
// in reverse order, so the page goes before the objects it may still refer to.
class AuthScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a screen reader hears: every field is named by its label, the
    // password too, and every button by its text; whether the reader came
    // before the page was made or after (as the desktop bridge usually does).
    void signInReadAloud_data()
    {
        QTest::addColumn<bool>("readerFirst");
        QTest::newRow("reader attached after the page") << false;
        QTest::newRow("reader attached before the page") << true;
    }
    void signInReadAloud()
    {
        QFETCH(bool, readerFirst);
        TestContext t;
        // An optional lets the reader be created at either of two moments and still live until the
        // test ends.
        std::optional<a11y::Reader> reader;
        if (readerFirst)
            reader.emplace();
        QmlHarness h;
        QVERIFY2(h.load(screen("LoginScreen")), h.why());
        QVERIFY(nextFrame(&h.window));
        if (!readerFirst)
            reader.emplace();
        // A field is a composite item, and its `input` property holds the inner item that a screen
        // reader sees as the text box.
        const auto input = [&](const char *field) {
            return h.find(field)->property("input").value<QObject *>();
        };
        const a11y::Node password = a11y::of(input("passwordField"));
        QCOMPARE(password.role, QAccessible::EditableText);
        QVERIFY(password.state.passwordEdit);
        QCOMPARE(password.name, "Parol");
        QCOMPARE(a11y::of(input("emailField")).name, "Email");
        // Catches any field or button without a name, not just the ones looked up above; the
        // object name in the message tells which one it was.
        for (const a11y::Node &n : a11y::walk(&h.window))
            if (n.role == QAccessible::EditableText || n.role == QAccessible::Button)
                QVERIFY2(!n.name.isEmpty(), qPrintable(n.object ? n.object->objectName() : QString()));
        QCOMPARE(h.warnings, QStringList());
    }

    void screensLoadWithoutWarnings_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("objectName");
        QTest::newRow("login") << QByteArray("LoginScreen") << "loginScreen";
        QTest::newRow("lock") << QByteArray("LockScreen") << "lockScreen";
    }
    void screensLoadWithoutWarnings()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, objectName);
        TestContext t;
        // The second user has an empty name, so the lock screen also has to show a row without
        // one.
        saveAccounts(t, {userJson("a"), userJson("b", "")});
        QmlHarness h;
        QQuickItem *item = h.load(screen(type));
        QVERIFY2(item, h.why());
        QCOMPARE(item->objectName(), objectName);
        QVERIFY(nextFrame(&h.window));
        QCOMPARE(h.warnings, QStringList());
    }

    void loginScreenSignsInFromTheKeyboard()
    {
        TestContext t;
        scriptLogin(t.server, 400);
        QmlHarness h;
        QVERIFY2(h.load(screen("LoginScreen")), h.why());
        auto *button = h.find("submitButton");
        // The e-mail is typed with outer spaces and expected trimmed. Tab must then move the focus
        // to the password box, since the next text goes to whatever holds it.
        h.type(h.find("emailField"), " a@x.uz ");
        h.key(Qt::Key_Tab);
        h.typeText("pa ss");
        h.key(Qt::Key_Return);

        // Waiting for the spinner first makes sure that the checks below run while the request is
        // under way, when the button and both links must be disabled to prevent a second request.
        QTRY_VERIFY(h.shows("spinner"));
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->property("text").toString(), QString());
        QVERIFY(!h.find("smsLink")->isEnabled());
        QVERIFY(!h.find("resetLink")->isEnabled());

        QTRY_VERIFY(auth(t).state().hasUser());
        QCOMPARE(t.server.last().json.toObject(), (QJsonObject{{"email", "a@x.uz"}, {"password", "pa ss"}}));
        // Polled, because the page may follow the controller's state a little later.
        QTRY_VERIFY(!h.shows("spinner"));
        QCOMPARE(h.find("message")->property("text").toString(), QString());
        QCOMPARE(h.warnings, QStringList());
    }

    // The e-mail box shows the form's value, typed or set by the program.
    void loginFieldFollowsTheForm()
    {
        TestContext t;
        QmlHarness h;
        QVERIFY2(h.load(screen("LoginScreen")), h.why());
        // The form object belongs to the screen, so it is found by its type. It is needed to
        // change the e-mail from the program's side and to read what typing has put there.
        auto *form = h.find("loginScreen")->findChild<LoginScreenState *>();
        QVERIFY(form);
        typeThenChangeState(
            &h.window, h.find("emailField"), "a@x.uz", [&] { return form->email(); },
            [&] { form->setEmail("b@y.uz"); }, "b@y.uz");
        QCOMPARE(h.warnings, QStringList());
    }

    // The keyring forgot the store's key between two starts.
    void lostStoreKeyStartsAfreshWithANotice()
    {
        TestContext t;
        scriptLogin(t.server);
        const QString path = t.dir.filePath("data/secure_store.bin");
        // Shared between the test and each backend, so that the test can take the key away later.
        auto keys = std::make_shared<StaticKeyProvider>();
        // A new backend on the same path, followed by a restart, stands for a new start of the
        // application.
        t.backend = std::make_shared<EncryptedFileBackend>(path, keys);
        t.restart();
        QVERIFY(signInAs(t, "a").ok);
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        // Kept for comparison: the file that can no longer be opened must survive byte for byte.
        const QByteArray old = before.readAll();

        keys->key.reset();
        t.backend = std::make_shared<EncryptedFileBackend>(path, keys);
        t.restart();
        {
            // The inner block ends the page before the next restart.
            QmlHarness h;
            QVERIFY2(h.load(screen("LoginScreen")), h.why());
            QTRY_COMPARE(h.find("storeNotice")->property("text").toString(), AuthController::kStoreReset);
            QVERIFY(h.find("storeNotice")->isVisible());
            QVERIFY(!auth(t).state().hasUser());
            QVERIFY(auth(t).state().accounts.isEmpty());
            // The unreadable file is moved aside under a new name instead of being overwritten,
            // and exactly one such file must exist.
            const QStringList aside = QDir(t.dir.filePath("data")).entryList({"secure_store-unopened-*.bin"});
            QCOMPARE(aside.size(), 1);
            QFile kept(t.dir.filePath("data/" + aside.first()));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), old);

            h.type(h.find("emailField"), "a@x.uz");
            h.type(h.find("passwordField"), "pw");
            h.key(Qt::Key_Return);
            QTRY_VERIFY(auth(t).state().hasUser());
            // A successful sign-in hides the notice.
            QVERIFY(!h.find("storeNotice")->isVisible());
            QCOMPARE(h.warnings, QStringList());
        }
        // The third start uses the same key provider, so it shows that the store written after the
        // loss can be opened again. The user is restored and the notice does not return.
        t.backend = std::make_shared<EncryptedFileBackend>(path, keys);
        t.restart();
        QTRY_VERIFY(!auth(t).state().loading);
        QCOMPARE(auth(t).state().userId(), std::optional<QString>("a"));
        QCOMPARE(auth(t).storeNotice(), QString());
    }

    void loginScreenShowsTheRefusal()
    {
        TestContext t;
        // The reply has no `error` field, so the message must be the default text.
        t.server.on("POST", "/api/auth/login", FakeReply::json(401, QJsonObject{}));
        QmlHarness h;
        QVERIFY2(h.load(screen("LoginScreen")), h.why());
        // Empty fields are sent as they are.
        h.click(h.find("submitButton"));
        QTRY_COMPARE(h.find("message")->property("text").toString(), QStringLiteral("Kirishda xato"));
        QVERIFY(h.find("message")->isVisible());
        QCOMPARE(t.server.last().json.toObject(), (QJsonObject{{"email", ""}, {"password", ""}}));
        QVERIFY(h.find("submitButton")->isEnabled());
        QCOMPARE(h.warnings, QStringList());
    }

    void loginScreenSecondFactorStep()
    {
        TestContext t;
        // The server looks for the field itself and not its value, so the first request has to
        // leave `code` out completely.
        t.server.on("POST", "/api/auth/login", [](const RecordedRequest &r) {
            if (!r.json.toObject().contains("code"))
                return FakeReply::json(401, QJsonObject{{"twoFactorRequired", true}});
            return FakeReply::json(401, QJsonObject{{"error", "Kod xato"}});
        });
        QmlHarness h;
        QVERIFY2(h.load(screen("LoginScreen")), h.why());
        QVERIFY(!h.shows("codeField"));
        h.type(h.find("emailField"), "a@x.uz");
        h.type(h.find("passwordField"), "pw");
        h.key(Qt::Key_Enter);

        QTRY_VERIFY(h.shows("codeField"));
        // The code field comes with the keyboard focus.
        QTRY_VERIFY(h.find("codeField")->property("input").value<QQuickItem *>()->hasActiveFocus());
        QCOMPARE(h.find("message")->property("text").toString(),
                 QStringLiteral("Tasdiqlash kodini kiriting (2FA)."));
        // The credentials are locked during this step, because the code is sent together with them
        // and they must not change in between.
        QVERIFY(!h.find("emailField")->isEnabled());
        QVERIFY(!h.find("passwordField")->isEnabled());
        QVERIFY(!h.find("smsLink")->isVisible());
        QVERIFY(!h.find("resetLink")->isVisible());

        // Enter in the code field sends the same credentials with the code.
        h.type(h.find("codeField"), "123456");
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.find("message")->property("text").toString(), QStringLiteral("Kod xato"));
        QCOMPARE(t.server.last().json.toObject(),
                 (QJsonObject{{"email", "a@x.uz"}, {"password", "pw"}, {"code", "123456"}}));
        QCOMPARE(h.warnings, QStringList());
    }

    void backToAccountsOnlyWhileAdding()
    {
        TestContext t;
        // A saved account alone does not bring up the button; only the adding of an account does.
        saveAccounts(t, {userJson("a")});
        QmlHarness h;
        QVERIFY2(h.load(screen("LoginScreen")), h.why());
        QVERIFY(!h.shows("backToAccounts"));
        auth(t).beginAddAccount();
        QTRY_VERIFY(h.shows("backToAccounts"));
        h.click(h.find("backToAccounts"));
        QVERIFY(!auth(t).state().addingAccount);
        QCOMPARE(h.warnings, QStringList());
    }

    // The subtitle is the e-mail, " · " and the role code as stored. The initial is the first
    // character in upper case, or "?" for an empty name.
    void accountRowTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("plain") << "ali"
                               << "CASHIER"
                               << "A"
                               << "a@x.uz · CASHIER";
        QTest::newRow("empty name") << ""
                                    << "OWNER"
                                    << "?"
                                    << "a@x.uz · OWNER";
        QTest::newRow("raw role code") << "Vali"
                                       << "ADMIN"
                                       << "V"
                                       << "a@x.uz · ADMIN";
        QTest::newRow("accented") << "émile"
                                  << "X"
                                  << "É"
                                  << "a@x.uz · X";
        // This character takes two UTF-16 units, so taking a single QChar would cut it in half.
        QTest::newRow("outside the BMP") << "\U0001F600x"
                                         << "VIEWER"
                                         << "\U0001F600"
                                         << "a@x.uz · VIEWER";
    }
    void accountRowTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, role);
        QFETCH(QString, initial);
        QFETCH(QString, subtitle);
        TestContext t;
        saveAccounts(t, {userJson("a", name, role)});
        // The rows are read from the state object directly, as the texts are made there and no
        // page is needed.
        LockScreenState lock(t.ctx());
        const AccountRow row = lock.accounts()->at(0);
        QCOMPARE(row.id, QStringLiteral("a"));
        QCOMPARE(row.name, name);
        QCOMPARE(row.initial, initial);
        QCOMPARE(row.subtitle, subtitle);
    }

    void lockScreenActions()
    {
        TestContext t;
        saveAccounts(t, {userJson("a"), userJson("b"), userJson("c")});
        QmlHarness h;
        QVERIFY2(h.load(screen("LockScreen")), h.why());

        QQuickItem *b = h.find("account_b");
        QVERIFY(b);
        // Searched for inside the row of b, because the button's name does not say which account
        // it belongs to.
        h.click(findItem(b, "accountMenuButton"));
        QQuickItem *remove = nullptr;
        // The menu entry may not exist right after the click, so the lookup is repeated and the
        // last result kept in `remove`. It must also be visible before it can be clicked.
        QTRY_VERIFY((remove = h.find("removeAccount")));
        QTRY_VERIFY(remove->isVisible());
        h.click(remove);
        QTRY_COMPARE(accountIds(auth(t).state()), (QStringList{"a", "c"}));
        QTRY_VERIFY(!h.find("account_b"));
        QVERIFY(h.find("account_a") && h.find("account_c"));
        // The remaining rows keep the order of the list, with c below a.
        QVERIFY(h.find("account_c")->mapToScene({}).y() > h.find("account_a")->mapToScene({}).y());

        h.click(h.find("addAccountButton"));
        QVERIFY(auth(t).state().addingAccount);

        // The harness shows the lock screen by itself, so it is still there while an account is
        // being added. Choosing a saved account signs in with it and ends the adding.
        h.click(h.find("account_c"));
        QTRY_COMPARE(auth(t).state().userId(), std::optional<QString>("c"));
        QVERIFY(!auth(t).state().addingAccount);
        QCOMPARE(h.warnings, QStringList());
    }
};

QTEST_MAIN(AuthScreensTest)
#include "test_auth_screens.moc"
