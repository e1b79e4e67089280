/*
 * Exercises the SMS sign-in and password-reset forms, first as state objects without a window and
 * at the end as QML pages. A state object made by hand must be given the container through
 * handContainer before it sends anything. Its requests go to the scripted server, and the outcome
 * shows in its message and flags, in the Navigator and in the auth state. Answers arrive
 * asynchronously, so the tests poll for them, while a plain check right after a call covers what
 * has to happen at once.
 */
#include "auth_fixture.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "features/auth/password_reset_screen_state.h"
#include "features/auth/sms_login_screen_state.h"
#include "qml_harness.h"
#include "snack_history.h"

#include <QtTest>

namespace {

// The inner blanks matter: requests are expected to carry the number with them, exactly as it was
// set.
const QString kPhone = QStringLiteral("+998 90 123 45 67");

// A delay keeps the request in flight, long enough to see the busy state or to destroy the page
// before the answer comes.
FakeReply okReply(int delayMs = 0)
{
    FakeReply r = FakeReply::json(QJsonObject{{"ok", true}});
    r.delayMs = delayMs;
    return r;
}

QByteArray page(const QByteArray &type)
{
    return "import QtQuick\nimport Dorvexa.Auth\n" + type + " {}\n";
}

} // namespace

class SmsScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both pages ask for a code the same way, each on its own endpoint.
    void sendCode_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("sign-in") << false;
        QTest::newRow("reset") << true;
    }
    // One form goes through three rounds on the same route: a refusal without text, a success, and
    // a refused resend. The shared base type lets the same steps run for both pages.
    void sendCode()
    {
        QFETCH(bool, reset);
        TestContext t;
        const QString path = reset ? "/api/auth/sms/reset-request" : "/api/auth/sms/request";
        // The empty object carries no error text, so the form has to fall back to its own message.
        t.server.on("POST", path, FakeReply::json(400, QJsonObject{}));
        std::unique_ptr<SmsCodeFormState> form;
        if (reset)
            form = std::make_unique<PasswordResetScreenState>();
        else
            form = std::make_unique<SmsLoginScreenState>();
        dorvexa::testing::handContainer(*form);
        QCOMPARE(form->phone(), QStringLiteral("+998 "));
        form->setPhone(kPhone);

        form->sendCode();
        // Busy must be set before sendCode() returns. Otherwise the poll below could pass before
        // the request had even begun.
        QVERIFY(form->busy());
        QTRY_VERIFY(!form->busy());
        QCOMPARE(form->message(), QStringLiteral("Kod yuborilmadi"));
        QVERIFY(!form->codeSent());
        QCOMPARE(t.server.last().json.toObject().value("phone").toString(), kPhone);

        // Scripting the same route again replaces the refusal, so the next call succeeds.
        t.server.on("POST", path, okReply());
        form->sendCode();
        QTRY_VERIFY(form->codeSent());
        QCOMPARE(form->message(), QString());

        // A failed resend keeps the code step.
        t.server.on("POST", path, FakeReply::json(400, QJsonObject{{"error", "Juda ko'p urinish"}}));
        form->sendCode();
        QTRY_COMPARE(form->message(), QStringLiteral("Juda ko'p urinish"));
        QVERIFY(form->codeSent());
        // Checked without polling: busy has to be cleared by the time the new message can be seen.
        QVERIFY(!form->busy());
    }

    void smsSignInClosesThePushedPages()
    {
        TestContext t;
        // The reply depends on the code sent, so a wrong attempt and a right one can follow each
        // other on a single route.
        t.server.on("POST", "/api/auth/sms/verify", [](const RecordedRequest &r) {
            if (r.json.toObject().value("code").toString() != "1234")
                return FakeReply::json(400, QJsonObject{});
            return FakeReply::json(QJsonObject{{"token", "T"}, {"user", userJson("a")}});
        });
        auto &nav = t->get<Navigator>();
        auto opened = nav.push(QUrl(QStringLiteral("qrc:/x/SmsLoginScreen.qml")));
        SmsLoginScreenState form;
        dorvexa::testing::handContainer(form);
        form.setPhone(kPhone);

        form.setCode("99");
        form.verify();
        QTRY_COMPARE(form.message(), QStringLiteral("Kod noto'g'ri"));
        QVERIFY(!form.busy());
        // A refused code must leave the page open for another attempt, so the depth is still 2.
        QCOMPARE(nav.depth(), 2);

        form.setCode("1234");
        form.verify();
        QTRY_COMPARE(nav.depth(), 1);
        // After a successful sign-in the form stays busy while its page closes, unlike the
        // password reset, which ends with busy cleared.
        QVERIFY(form.busy());
        QCOMPARE(auth(t).state().userId(), std::optional<QString>("a"));
        QCOMPARE(t.server.last().json.toObject(), (QJsonObject{{"phone", kPhone}, {"code", "1234"}}));
    }

    void passwordRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sent");
        QTest::newRow("five") << "12345" << false;
        QTest::newRow("empty") << "" << false;
        // Only the length counts and blanks are not trimmed, so six of them are sent as they
        // stand.
        QTest::newRow("six blanks") << "      " << true;
        QTest::newRow("six") << "abc123" << true;
    }
    void passwordRule()
    {
        QFETCH(QString, password);
        QFETCH(bool, sent);
        TestContext t;
        // The server refuses too, so the message tells the two cases apart: one text for a
        // password stopped in the form, another for a request that was sent and turned down.
        t.server.on("POST", "/api/auth/sms/reset", FakeReply::json(400, QJsonObject{}));
        PasswordResetScreenState form;
        dorvexa::testing::handContainer(form);
        form.setPhone(kPhone);
        form.setCode("77");
        form.setNewPassword(password);
        form.reset();
        if (!sent) {
            QCOMPARE(form.message(), QStringLiteral("Yangi parol kamida 6 ta belgi"));
            QVERIFY(!form.busy());
            // Refused before sending: a request would have been begun at
            // once, and the client would still count it.
            QVERIFY(eventsDrained());
            // Both sides are checked: the client has no request under way and the server has
            // received none.
            QCOMPARE(t->apiClient().pending(), 0);
            QCOMPARE(t.server.requests.size(), 0);
            return;
        }
        QTRY_COMPARE(form.message(), QStringLiteral("Parol yangilanmadi"));
        QCOMPARE(t.server.last().json.toObject(),
                 (QJsonObject{{"phone", kPhone}, {"code", "77"}, {"newPassword", password}}));
    }

    void resetSucceedsBackToTheLoginScreen()
    {
        TestContext t;
        t.server.on("POST", "/api/auth/sms/reset", okReply());
        auto &nav = t->get<Navigator>();
        auto opened = nav.push(QUrl(QStringLiteral("qrc:/x/PasswordResetScreen.qml")));
        PasswordResetScreenState form;
        dorvexa::testing::handContainer(form);
        // Phone and code keep their initial values, because the scripted reply accepts any
        // request. Only the password has to pass the form's own rule.
        form.setNewPassword("secret1");
        form.reset();
        QTRY_COMPARE(nav.depth(), 1);
        QCOMPARE(lastSnack(t->get<Snackbar>()),
                 QStringLiteral("Parol yangilandi — yangi parol bilan kiring"));
        // A reset changes the password without signing in, so the user still has to log in with
        // the new one.
        QVERIFY(!auth(t).state().hasUser());
        QVERIFY(!form.busy());
    }

    // An answer that arrives after the page has gone is dropped.
    void closedPageDropsTheAnswer()
    {
        TestContext t;
        // The 200 ms delays leave time to destroy both pages while their requests are still in
        // flight.
        t.server.on("POST", "/api/auth/sms/request", okReply(200));
        t.server.on("POST", "/api/auth/sms/verify", [](const RecordedRequest &) {
            FakeReply r = FakeReply::json(QJsonObject{{"token", "T"}, {"user", userJson("a")}});
            r.delayMs = 200;
            return r;
        });
        auto sending = std::make_unique<SmsLoginScreenState>();
        dorvexa::testing::handContainer(*sending);
        sending->sendCode();
        auto verifying = std::make_unique<SmsLoginScreenState>();
        dorvexa::testing::handContainer(*verifying);
        verifying->verify();
        // These are the unique_ptr's reset(), which deletes the page object, not the form's
        // password reset.
        sending.reset();
        verifying.reset();
        // Losing the page does not cancel the sign-in: the verify answer still makes "a" the
        // current user.
        QTRY_COMPARE(auth(t).state().userId(), std::optional<QString>("a"));
        // Both answers reach their dropped pages before the container goes.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(eventsDrained());
    }

    void pagesLoadWithoutWarnings_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("sms") << QByteArray("SmsLoginScreen");
        QTest::newRow("reset") << QByteArray("PasswordResetScreen");
    }
    void pagesLoadWithoutWarnings()
    {
        QFETCH(QByteArray, type);
        TestContext t;
        // The delay holds the answer back for 300 ms, so the spinner and the disabled button can
        // be observed.
        t.server.on("POST", "/api/auth/sms/request", okReply(300));
        t.server.on("POST", "/api/auth/sms/reset-request", okReply(300));
        QmlHarness h;
        QVERIFY2(h.load(page(type)), h.why());
        QQuickItem *phone = h.find("phoneField");
        QCOMPARE(phone->property("text").toString(), QStringLiteral("+998 "));
        QVERIFY(!h.find("codeField")->isVisible());
        QCOMPARE(h.find("submitButton")->property("label").toString(), QStringLiteral("Kod yuborish"));

        h.click(h.find("submitButton"));
        QTRY_VERIFY(h.shows("spinner"));
        QVERIFY(!h.find("submitButton")->isEnabled());
        QTRY_VERIFY(h.find("codeField")->isVisible());
        // The number is locked once the code has been sent. The pointer taken before the click is
        // used again, so the page must keep the same field.
        QVERIFY(!phone->isEnabled());
        // Only digits reach the code field.
        h.type(h.find("codeField"), "12ab3");
        QCOMPARE(h.find("codeField")->property("text").toString(), QStringLiteral("123"));
        QCOMPARE(h.find("submitButton")->property("label").toString(),
                 type == "SmsLoginScreen" ? QStringLiteral("Kirish") : QStringLiteral("Parolni yangilash"));
        // Only the sign-in page offers a resend button, although the state objects of both pages
        // accept a second sendCode().
        QCOMPARE(h.find("resendButton") != nullptr, type == "SmsLoginScreen");
        QCOMPARE(h.warnings, QStringList());
    }
};

QTEST_MAIN(SmsScreensTest)
#include "test_sms_screens.moc"
