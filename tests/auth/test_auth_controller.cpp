/*
 * Drives the sign-in controller against a scripted server and a secret store whose values the test
 * can read, edit or make fail. A test that signs in sets the reply for a path first, then awaits
 * the controller call. It then compares the returned result, the controller's state and the stored
 * values, because a sign-in is complete only when all three agree. `t.restart()` makes the
 * controller start again from the store, which shows what was really saved. What was sent is
 * checked through the requests the server recorded.
 */
#include "auth_fixture.h"
#include "core/api_client.h"
#include "core/secure_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Stands for an absent value in table columns typed QString, which cannot hold an optional. It
// must stay distinct from "", because an empty code or an empty stored text is a case of its own.
const QString kNone = QStringLiteral("<none>");

// Status 0 is no HTTP status, so a row can use it to ask for a dropped connection; the body is
// then ignored.
FakeReply scripted(int status, const QByteArray &body)
{
    if (status == 0)
        return FakeReply::drop();
    return FakeReply::text(status, body, "application/json");
}

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The token follows from the id: "a" gives "T-a", the value the success rows later look for under
// `auth_token`.
QByteArray successBody(const QString &id = QStringLiteral("a"))
{
    return json({{"token", "T-" + id}, {"user", userJson(id)}});
}

// Reads the saved list from the store itself, so a test can compare it with the controller's own
// list. A missing key or text that does not parse gives an empty array, hence size 0 in both
// cases.
QJsonArray storedAccounts(TestContext &t)
{
    return QJsonDocument::fromJson(t.secrets->values.value("auth_accounts").toUtf8()).array();
}

// An empty `expected` means that there must be no error at all, which is not the same as an error
// with empty text. With `prefix`, the actual text must also go on after the expected start, for
// messages whose ending comes from the network layer.
void checkError(const std::optional<QString> &actual, const QString &expected, bool prefix)
{
    // This check also guards the dereference below: a prefix row gives a non-empty text, so past
    // this line `actual` is known to hold a value.
    QVERIFY2(actual.has_value() == !expected.isEmpty(), qPrintable(actual.value_or("<none>")));
    if (prefix)
        QVERIFY2(actual->startsWith(expected) && actual->size() > expected.size(), qPrintable(*actual));
    else if (actual)
        QCOMPARE(*actual, expected);
}

} // namespace

// A slot ending in `_data` fills the table for the slot named without that ending, which then runs
// once per row. Each test that uses the controller builds its own TestContext, so no row sees
// accounts or stored values left by another.
class AuthControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix how a reply is read. A sign-in needs status 200, a text token and a well-formed
    // user. A refusal shows the server's own `error` text, or "Kirishda xato" when there is none.
    // A reply of the wrong shape gives the general server text.
    void passwordLogin_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status"); // 0: the connection drops
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("twoFactor");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("prefix");

        const QByteArray twoFactor = json({{"twoFactorRequired", true}});
        QTest::newRow("success") << kNone << 200 << successBody() << true << false << "" << false;
        // The code keeps its spaces, unlike the e-mail, which is trimmed before it is sent.
        QTest::newRow("code sent unchanged")
            << " 12 " << 200 << successBody() << true << false << "" << false;
        // The code argument is present but empty here, and the request must then have no `code`
        // field at all.
        QTest::newRow("empty code not sent") << "" << 401 << json({{"error", "Parol noto'g'ri"}}) << false
                                             << false << "Parol noto'g'ri" << false;
        // The flag decides, not the status: this row and the next expect the same outcome from 401
        // and 200, with no error text set.
        QTest::newRow("second factor on 401") << kNone << 401 << twoFactor << false << true << "" << false;
        QTest::newRow("second factor on 200") << kNone << 200 << twoFactor << false << true << "" << false;
        // A token outranks the flag: once the server has handed one out, the sign-in is finished.
        QTest::newRow("second factor flag with a token")
            << kNone << 200 << json({{"twoFactorRequired", true}, {"token", "T-a"}, {"user", userJson("a")}})
            << true << false << "" << false;
        // The text "true" is not the JSON value true, so the reply counts as a plain refusal
        // without a reason.
        QTest::newRow("second factor flag not true") << kNone << 401 << json({{"twoFactorRequired", "true"}})
                                                     << false << false << "Kirishda xato" << false;
        QTest::newRow("200 without token")
            << kNone << 200 << json({}) << false << false << "Kirishda xato" << false;
        // A token counts only with a success status; under 401 the error text is reported and
        // nothing is stored.
        QTest::newRow("token on a refusal") << kNone << 401 << json({{"token", "T"}, {"error", "Bloklangan"}})
                                            << false << false << "Bloklangan" << false;
        // A null `error` is treated as missing and gives the default text, while the number in the
        // next row is a malformed reply and gives the server text.
        QTest::newRow("null error") << kNone << 400 << json({{"error", QJsonValue()}}) << false << false
                                    << "Kirishda xato" << false;
        QTest::newRow("error not text")
            << kNone << 400 << json({{"error", 5}}) << false << false << ApiError::kServerText << false;
        QTest::newRow("server error")
            << kNone << 503 << QByteArray("down") << false << false << ApiError::kServerText << false;
        // The body would be a complete sign-in under status 200, so this row passes only if the
        // redirect is refused on its status alone.
        QTest::newRow("redirect") << kNone << 302 << json({{"token", "T-a"}, {"user", userJson("a")}})
                                  << false << false << ApiClient::kRedirectRefused << false;
        // The one row with `prefix` set, as the rest of the message depends on the network error.
        QTest::newRow("dropped connection")
            << kNone << 0 << QByteArray() << false << false << "Tarmoq xatosi: " << true;
        QTest::newRow("numeric user id")
            << kNone << 200 << json({{"token", "T"}, {"user", QJsonObject{{"id", 5}}}}) << false << false
            << ApiError::kServerText << false;
        QTest::newRow("no user") << kNone << 200 << json({{"token", "T"}}) << false << false
                                 << ApiError::kServerText << false;
        QTest::newRow("name not text")
            << kNone << 200 << json({{"token", "T"}, {"user", QJsonObject{{"id", "a"}, {"name", 1}}}})
            << false << false << ApiError::kServerText << false;
        QTest::newRow("token not text") << kNone << 200 << json({{"token", 5}, {"user", userJson("a")}})
                                        << false << false << ApiError::kServerText << false;
        const QString server = ApiError::kServerText;
        // None of these three bodies is a JSON object, so even status 200 cannot turn them into a
        // result. Compare "200 without token", where an empty object is readable and gives the
        // default refusal instead.
        QTest::newRow("empty body") << kNone << 200 << QByteArray() << false << false << server << false;
        QTest::newRow("text body") << kNone << 200 << QByteArray("OK") << false << false << server << false;
        QTest::newRow("array body") << kNone << 200 << QByteArray("[]") << false << false << server << false;
    }
    void passwordLogin()
    {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(bool, twoFactor);
        QFETCH(QString, error);
        QFETCH(bool, prefix);
        TestContext t;
        t.server.on("POST", "/api/auth/login", scripted(status, body));
        // Only the marker becomes an absent code; "" stays a present, empty optional, so that the
        // controller itself has to leave it out.
        const std::optional<QString> codeArg = code == kNone ? std::nullopt : std::optional<QString>(code);

        const LoginResult r = await(auth(t).login("  a@x.uz \t", " p w ", codeArg));

        QCOMPARE(r.ok, ok);
        QCOMPARE(r.twoFactor, twoFactor);
        checkError(r.error, error, prefix);
        QJsonObject sent{{"email", "a@x.uz"}, {"password", " p w "}};
        if (codeArg && !codeArg->isEmpty())
            sent.insert("code", *codeArg);
        // The whole object is compared, so an extra field fails the row just as a missing one
        // does. This also holds for the refused and dropped rows, whose request still has to reach
        // the server.
        QCOMPARE(t.server.last().json.toObject(), sent);

        if (ok) {
            QCOMPARE(t.secrets->values.value("auth_token"), QStringLiteral("T-a"));
            QCOMPARE(AuthUser::decode(t.secrets->values.value("auth_user")),
                     AuthUser::fromJson(userJson("a")));
            QCOMPARE(auth(t).state().userId(), std::optional<QString>("a"));
            QCOMPARE(accountIds(auth(t).state()), QStringList{"a"});
        } else {
            // A failed sign-in must leave nothing behind, so the whole store is checked and not
            // just the token.
            QVERIFY(t.secrets->values.isEmpty());
            QVERIFY(!auth(t).state().user);
        }
    }

    // The controller is handed the e-mail and password again with the code, and both have to be in
    // the second request.
    void secondFactorSendsTheSameCredentialsWithTheCode()
    {
        TestContext t;
        // On the first call `code` is absent and reads as an empty string, so the server asks for
        // the second factor, this time with status 403.
        t.server.on("POST", "/api/auth/login", [](const RecordedRequest &r) {
            if (r.json.toObject().value("code").toString() != "654321")
                return FakeReply::json(403, QJsonObject{{"twoFactorRequired", true}});
            return FakeReply::text(200, successBody());
        });
        QVERIFY(await(auth(t).login("a@x.uz", "pw")).twoFactor);
        QVERIFY(await(auth(t).login("a@x.uz", "pw", QStringLiteral("654321"))).ok);
        // Exactly two requests, one for each call: the controller must not repeat a sign-in by
        // itself.
        QCOMPARE(t.server.requests.size(), 2);
        QCOMPARE(t.server.requests[1].json.toObject(),
                 (QJsonObject{{"email", "a@x.uz"}, {"password", "pw"}, {"code", "654321"}}));
    }

    // The server accepts the sign-in but its result cannot be stored. The call must then end as a
    // failure that carries the store's description after "Xato: ", with no user in the state,
    // since a restart could not restore that user.
    void storeFaultEndsASignInWithItsDescription()
    {
        TestContext t;
        t.server.on("POST", "/api/auth/login", FakeReply::text(200, successBody()));
        t.secrets->failing = true;
        const LoginResult r = await(auth(t).login("a@x.uz", "pw"));
        QVERIFY(!r.ok);
        QCOMPARE(r.errorText(), QStringLiteral("Xato: Secret storage unavailable"));
        QVERIFY(!auth(t).state().user);
    }

    // The three operations that only ask for or use a code share nine replies and differ in their
    // fallback text, which makes 27 rows. The sign-in by code returns a token and a user, so it
    // has seven rows of its own.
    void smsOperations_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("prefix");

        const QString net = QStringLiteral("Tarmoq xatosi — internet kerak");
        const QList<QPair<QString, QString>> codeOps = {{"request", "Kod yuborilmadi"},
                                                        {"resetRequest", "Kod yuborilmadi"},
                                                        {"reset", "Parol yangilanmadi"}};
        for (const auto &[op, fallback] : codeOps) {
            // Writes the operation into the first column, so the values that follow a call start
            // at `status`. The row is named after both parts, for example "reset: dropped".
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s: %s", qPrintable(op), name) << op;
            };
            row("ok") << 200 << json({{"ok", true}}) << true << "" << false;
            row("ok false") << 200 << json({{"ok", false}}) << false << fallback << false;
            // Only status 200 counts as done; 201 is refused even though the body says ok.
            row("ok on 201") << 201 << json({{"ok", true}}) << false << fallback << false;
            row("refusal text") << 400 << json({{"error", "Raqam topilmadi"}}) << false << "Raqam topilmadi"
                                << false;
            // An empty body counts as an answer without `ok` and gives the operation's fallback,
            // whereas text that is not JSON, in the next row, gives the server text.
            row("empty body") << 200 << QByteArray() << false << fallback << false;
            row("text body") << 200 << QByteArray("sent") << false << ApiError::kServerText << false;
            row("error not text") << 400 << json({{"error", 7}}) << false << ApiError::kServerText << false;
            row("server error") << 500 << QByteArray() << false << ApiError::kServerText << false;
            row("dropped") << 0 << QByteArray() << false << net << false;
        }
        const auto row = [](const char *name) -> QTestData & {
            return QTest::addRow("verify: %s", name) << QStringLiteral("verify");
        };
        row("ok") << 200 << successBody() << true << "" << false;
        row("no token") << 400 << json({}) << false << "Kod noto'g'ri" << false;
        row("refusal text") << 400 << json({{"error", "Kod eskirgan"}}) << false << "Kod eskirgan" << false;
        // The second-factor flag has no meaning in this operation, so the reply is just one
        // without a token.
        row("no second factor here") << 200 << json({{"twoFactorRequired", true}}) << false << "Kod noto'g'ri"
                                     << false;
        row("server error") << 502 << QByteArray() << false << ApiError::kServerText << false;
        // Unlike the three operations above, a sign-in treats an empty body as a malformed reply.
        row("empty body") << 200 << QByteArray() << false << ApiError::kServerText << false;
        row("bad user") << 200 << json({{"token", "T"}, {"user", "a"}}) << false << ApiError::kServerText
                        << false;
    }
    void smsOperations()
    {
        QFETCH(QString, op);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(bool, prefix);
        TestContext t;
        // The outer spaces must go and the inner ones stay, as `phoneOnly` shows.
        const QString phone = QStringLiteral(" +998 90 123 45 67 ");
        const QJsonObject phoneOnly{{"phone", "+998 90 123 45 67"}};
        QString path;
        QJsonObject sent;
        bool resultOk = false;
        std::optional<QString> resultError;
        // Takes any task whose result has `ok` and `error`, so one lambda serves all four
        // operations. The controller call is an argument and is therefore evaluated before the
        // reply is scripted, which works as long as nothing is answered before `await`.
        auto run = [&](const QString &p, const QJsonObject &b, auto task) {
            path = p;
            sent = b;
            t.server.on("POST", path, scripted(status, body));
            const auto r = await(std::move(task));
            resultOk = r.ok;
            resultError = r.error;
        };
        // The last branch stands for "verify". The code " 1234 " is sent trimmed, while the new
        // password " new pw " keeps its spaces, as in the password sign-in.
        if (op == "request")
            run("/api/auth/sms/request", phoneOnly, auth(t).requestSmsCode(phone));
        else if (op == "resetRequest")
            run("/api/auth/sms/reset-request", phoneOnly, auth(t).requestResetCode(phone));
        else if (op == "reset")
            run("/api/auth/sms/reset",
                {{"phone", "+998 90 123 45 67"}, {"code", "1234"}, {"newPassword", " new pw "}},
                auth(t).smsReset(phone, " 1234 ", " new pw "));
        else
            run("/api/auth/sms/verify", {{"phone", "+998 90 123 45 67"}, {"code", "1234"}},
                auth(t).smsLogin(phone, " 1234 "));

        QCOMPARE(resultOk, ok);
        checkError(resultError, error, prefix);
        QCOMPARE(t.server.last().path, path);
        QCOMPARE(t.server.last().json.toObject(), sent);
        // Only a successful SMS sign-in signs in; a reset never does.
        QCOMPARE(auth(t).state().hasUser(), op == "verify" && ok);
        // The store has to agree with the state: a token is there exactly when a user is signed
        // in.
        QCOMPARE(t.secrets->values.contains("auth_token"), op == "verify" && ok);
    }

    // Signing in again moves an account to the end of the list instead of adding it twice. The
    // tokens carry the number of the sign-in, so a, b, a gives tok-a-1, tok-b-2 and tok-a-3, and
    // the list must end as b with tok-b-2, then a with tok-a-3.
    void savedAccountsFollowTheLastSignIn()
    {
        TestContext t;
        scriptLogin(t.server);
        QVERIFY(signInAs(t, "a").ok);
        QVERIFY(signInAs(t, "b").ok);
        QVERIFY(signInAs(t, "a").ok);

        QCOMPARE(accountIds(auth(t).state()), (QStringList{"b", "a"}));
        const QJsonArray stored = storedAccounts(t);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0].toObject().value("token").toString(), QStringLiteral("tok-b-2"));
        QCOMPARE(stored[1].toObject().value("token").toString(), QStringLiteral("tok-a-3"));
        QCOMPARE(stored[1].toObject().value("user").toObject(), userJson("a", "A"));
        QCOMPARE(t.secrets->values.value("auth_token"), QStringLiteral("tok-a-3"));
    }

    void restartRestoresTheUserWithoutARequest()
    {
        TestContext t;
        scriptLogin(t.server);
        QVERIFY(signInAs(t, "a").ok);
        QVERIFY(signInAs(t, "b").ok);
        // Counted before the restart, so that the last check shows the user came from the store
        // and not from the server.
        const auto before = t.server.requests.size();
        t.restart();
        const AuthState &s = auth(t).state();
        QVERIFY(!s.loading);
        QCOMPARE(s.userId(), std::optional<QString>("b"));
        QCOMPARE(accountIds(s), (QStringList{"a", "b"}));
        QCOMPARE(s.screenKey(), QStringLiteral("home"));
        QCOMPARE(t.server.requests.size(), before);
    }

    // A name that opens with a byte-order mark (which the JSON parser drops
    // when it is written raw) comes back from the saved accounts as sent.
    void restartKeepsTheSavedNamesAsSent()
    {
        TestContext t;
        t.server.on("POST", "/api/auth/login",
                    FakeReply::text(200, R"({"token":"T","user":{"id":"m","name":"\ufeffAli"}})",
                                    "application/json"));
        QVERIFY(await(auth(t).login("m@x.uz", "secret")).ok);
        t.restart();
        const AuthState &s = auth(t).state();
        QCOMPARE(s.accounts.size(), 1);
        QCOMPARE(s.accounts.first().name, QStringLiteral("\uFEFFAli"));
        QCOMPARE(s.userOrEmpty().name, QStringLiteral("\uFEFFAli"));
    }

    // With no user left, the screen depends on the list: saved accounts lead to "lock" and an
    // empty list to "login". Signing out gives the same outcome as removing the active account.
    void removeAccount_data()
    {
        QTest::addColumn<QStringList>("signedIn"); // in order; the last is active
        QTest::addColumn<QString>("removed");      // "<logout>" signs out
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("key");
        QTest::newRow("another account") << QStringList{"a", "b"} << "a" << QStringList{"b"} << "b"
                                         << "home";
        QTest::newRow("active, others left") << QStringList{"a", "b"} << "b" << QStringList{"a"} << ""
                                             << "lock";
        QTest::newRow("the only account") << QStringList{"a"} << "a" << QStringList{} << ""
                                          << "login";
        QTest::newRow("logout, others left") << QStringList{"a", "b"} << "<logout>" << QStringList{"a"} << ""
                                             << "lock";
        // An id that is not in the list changes nothing, and the active user stays signed in.
        QTest::newRow("not saved") << QStringList{"a"} << "zz" << QStringList{"a"} << "a"
                                   << "home";
    }
    void removeAccount()
    {
        QFETCH(QStringList, signedIn);
        QFETCH(QString, removed);
        QFETCH(QStringList, left);
        QFETCH(QString, user);
        QFETCH(QString, key);
        TestContext t;
        scriptLogin(t.server);
        for (const QString &id : signedIn)
            QVERIFY(signInAs(t, id).ok);
        // Saved after the sign-ins so that there is a selection to lose; without it the check on
        // `selected_point_id` could not tell cleared from never set.
        await(t->secureStore().savePointId("p1"));

        if (removed == "<logout>")
            await(auth(t).logout());
        else
            await(auth(t).removeAccount(removed));

        const AuthState &s = auth(t).state();
        QCOMPARE(accountIds(s), left);
        QCOMPARE(s.userId().value_or(QString()), user);
        QCOMPARE(s.screenKey(), key);
        QCOMPARE(storedAccounts(t).size(), left.size());
        // An empty `user` column means that the removal ended the active sign-in.
        const bool activeGone = user.isEmpty();
        // These three keys stand or fall together: a selected point left behind would carry over
        // to the next user.
        for (const char *k : {"auth_token", "auth_user", "selected_point_id"})
            QCOMPARE(t.secrets->values.contains(k), !activeGone);
        // A restart never opens the lock screen.
        t.restart();
        // The state is fetched anew here, since `s` was taken before the restart. Being locked is
        // not stored, so the same saved accounts now lead to "login".
        QCOMPARE(auth(t).state().screenKey(), activeGone ? QStringLiteral("login") : QStringLiteral("home"));
        QCOMPARE(accountIds(auth(t).state()), left);
    }

    // There is no active account to sign out, so the lock must not appear, while the adding of an
    // account that was under way goes on.
    void logoutWithNobodySignedInClearsTheLock()
    {
        TestContext t;
        auth(t).beginAddAccount();
        await(auth(t).logout());
        QVERIFY(!auth(t).state().locked);
        QVERIFY(auth(t).state().addingAccount);
        QVERIFY(t.secrets->values.isEmpty());
    }

    // Switching signs in with the token saved for that account and asks the server nothing.
    // Removing b first leaves nobody signed in, with a and its tok-a-1 as the only choice.
    void switchToTrustsTheSavedToken()
    {
        TestContext t;
        scriptLogin(t.server);
        QVERIFY(signInAs(t, "a").ok);
        QVERIFY(signInAs(t, "b").ok);
        await(auth(t).removeAccount("b"));
        // Has to come after the removal, which clears the selected point.
        await(t->secureStore().savePointId("p1"));
        const auto requests = t.server.requests.size();

        // A copy, not a reference, so it still holds the old state when an unknown id is tried.
        // That attempt must change neither the state nor the selected point.
        const AuthState before = auth(t).state();
        await(auth(t).switchTo("zz"));
        QCOMPARE(auth(t).state(), before);
        QVERIFY(t.secrets->values.contains("selected_point_id"));

        auth(t).beginAddAccount();
        await(auth(t).switchTo("a"));
        const AuthState &s = auth(t).state();
        QCOMPARE(s.userId(), std::optional<QString>("a"));
        QVERIFY(!s.locked);
        QVERIFY(!s.addingAccount);
        QCOMPARE(t.secrets->values.value("auth_token"), QStringLiteral("tok-a-1"));
        QCOMPARE(AuthUser::decode(t.secrets->values.value("auth_user"))->id, QStringLiteral("a"));
        // A real switch drops the point that was selected before it.
        QVERIFY(!t.secrets->values.contains("selected_point_id"));
        QCOMPARE(t.server.requests.size(), requests);
    }

    // The account list and the active user are restored independently: damage to one must not lose
    // the other. A user is signed in only if both the token and a readable user record are stored.
    void restoreFromStoredValues_data()
    {
        QTest::addColumn<QString>("accounts"); // "<none>" when absent
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("signedIn");

        const auto acc = [](const QString &id) {
            return QJsonObject{{"token", "t" + id}, {"user", userJson(id)}};
        };
        const auto text = [](const QJsonArray &a) { return QString::fromUtf8(QJsonDocument(a).toJson()); };
        // Encoded by the same code the stored user is decoded with, so the row does not depend on
        // how that text looks.
        const QString userA = AuthUser::fromJson(userJson("a"))->encode();
        const QString two = text({acc("a"), acc("b")});
        QTest::newRow("signed in") << two << "ta" << userA << QStringList{"a", "b"} << "a";
        // The second element has no user and the fourth is a number. Both are dropped and the rest
        // keep their order: a, c, d.
        QTest::newRow("damaged element skipped")
            << text({acc("a"), QJsonObject{{"token", "x"}}, acc("c"), 5, acc("d")}) << "ta" << userA
            << QStringList{"a", "c", "d"} << "a";
        QTest::newRow("not json") << "[{"
                                  << "ta" << userA << QStringList{} << "a";
        QTest::newRow("not an array") << R"({"token":"x"})" << kNone << kNone << QStringList{} << "";
        QTest::newRow("no accounts") << kNone << kNone << kNone << QStringList{} << "";
        QTest::newRow("no token") << two << kNone << userA << QStringList{"a", "b"} << "";
        QTest::newRow("no user") << two << "ta" << kNone << QStringList{"a", "b"} << "";
        // Valid JSON but without an id, so it cannot be a user.
        QTest::newRow("undecodable user") << two << "ta"
                                          << "{\"name\":\"x\"}" << QStringList{"a", "b"} << "";
        QTest::newRow("user not json") << two << "ta"
                                       << "garbage" << QStringList{"a", "b"} << "";
    }
    void restoreFromStoredValues()
    {
        QFETCH(QString, accounts);
        QFETCH(QString, token);
        QFETCH(QString, user);
        QFETCH(QStringList, ids);
        QFETCH(QString, signedIn);
        TestContext t;
        // The values go straight into the store and the restart makes the controller read them,
        // with no sign-in before it. A value equal to the marker is not inserted, so its key is
        // really absent.
        const QList<QPair<QString, QString>> stored = {
            {"auth_accounts", accounts}, {"auth_token", token}, {"auth_user", user}};
        for (const auto &[k, v] : stored)
            if (v != kNone)
                t.secrets->values.insert(k, v);
        t.restart();
        const AuthState &s = auth(t).state();
        QVERIFY(!s.loading);
        // Saved accounts without an active user must not start up locked, which the rows without a
        // token or user rely on.
        QVERIFY(!s.locked);
        QCOMPARE(accountIds(s), ids);
        QCOMPARE(s.userId().value_or(QString()), signedIn);
    }

    void unreadableStoreRestoresAsSignedOut()
    {
        TestContext t;
        // The fault is switched on before the restart, so it is the restoring itself that fails.
        // Loading must still end, or the application would never leave its start state.
        t.secrets->failing = true;
        t.restart();
        QVERIFY(!auth(t).state().loading);
        QCOMPARE(auth(t).state().screenKey(), QStringLiteral("login"));
    }

    void renameActiveUser()
    {
        TestContext t;
        // With nobody signed in there is no name to change, and nothing may be written.
        await(auth(t).updateActiveName("X"));
        QVERIFY(t.secrets->values.isEmpty());

        scriptLogin(t.server);
        QVERIFY(signInAs(t, "a").ok);
        QVERIFY(signInAs(t, "b").ok);
        // The active account is b, at index 1 after a. The new name must reach the state, the
        // saved list and `auth_user`, while a's name and b's token stay as they were.
        await(auth(t).updateActiveName("Vali"));
        QCOMPARE(auth(t).state().user->name, QStringLiteral("Vali"));
        QCOMPARE(auth(t).state().accounts[1].name, QStringLiteral("Vali"));
        QCOMPARE(auth(t).state().accounts[0].name, QStringLiteral("A"));
        QCOMPARE(AuthUser::decode(t.secrets->values.value("auth_user"))->name, QStringLiteral("Vali"));
        const QJsonObject saved = storedAccounts(t)[1].toObject();
        QCOMPARE(saved.value("user").toObject().value("name").toString(), QStringLiteral("Vali"));
        QCOMPARE(saved.value("token").toString(), QStringLiteral("tok-b-2"));
    }

    void addingAnAccount()
    {
        TestContext t;
        scriptLogin(t.server);
        QVERIFY(signInAs(t, "a").ok);
        QVERIFY(signInAs(t, "b").ok);
        await(auth(t).removeAccount("b"));
        QCOMPARE(auth(t).state().screenKey(), QStringLiteral("lock"));

        // Adding an account takes precedence over the lock while it lasts, and cancelling brings
        // the lock back because a is still saved.
        auth(t).beginAddAccount();
        QCOMPARE(auth(t).state().screenKey(), QStringLiteral("login"));
        auth(t).cancelAddAccount();
        QCOMPARE(auth(t).state().screenKey(), QStringLiteral("lock"));

        auth(t).beginAddAccount();
        // A finished sign-in ends the adding by itself. The new account goes after a, and b,
        // removed earlier, does not come back.
        QVERIFY(signInAs(t, "c").ok);
        QVERIFY(!auth(t).state().addingAccount);
        QCOMPARE(accountIds(auth(t).state()), (QStringList{"a", "c"}));
        QCOMPARE(auth(t).state().screenKey(), QStringLiteral("home"));
    }

    void userRecordJson()
    {
        // Only the id is given: the role falls back to "CASHIER" and the other fields to empty
        // text.
        const auto u = AuthUser::fromJson(QJsonObject{{"id", "7"}});
        QVERIFY(u);
        QCOMPARE(u->role, QStringLiteral("CASHIER"));
        QCOMPARE(u->toJson(),
                 (QJsonObject{
                     {"id", "7"}, {"name", ""}, {"email", ""}, {"role", "CASHIER"}, {"organizationId", ""}}));
        QCOMPARE(AuthUser::decode(u->encode()), u);
        // Every text comes back from the store as sent, a byte-order mark
        // that opens it (which the JSON parser drops when written raw) too.
        const QString marked = QStringLiteral("\uFEFFAli \uFEFF\u200B");
        // The mark stands both at the start and inside the name, next to a zero-width space, so
        // stripping invisible characters at either place would fail the comparison.
        const AuthUser m = u->copyWith(marked);
        QCOMPARE(AuthUser::decode(m.encode())->name, marked);
        QCOMPARE(u->copyWith("N").name, QStringLiteral("N"));
        // Defaults apply to missing fields only; a role of the wrong type rejects the whole
        // record. In the same way, a saved account without a token is no account.
        QVERIFY(!AuthUser::fromJson(QJsonObject{{"id", "7"}, {"role", true}}));
        QVERIFY(!SavedAccount::fromJson(QJsonObject{{"user", userJson("a")}}));
    }
};

// The class is defined in a .cpp file, so the code that moc generates for it has to be included
// here, below the class.
QTEST_MAIN(AuthControllerTest)
#include "test_auth_controller.moc"
