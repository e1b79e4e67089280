/*
 * Checks the state behind the counterparties tab against a fake server: money text, search,
 * loading, retry, creating, editing, the detail page and the right to import. Most tests set the
 * server's replies first, then open the state and wait for its first load, since that load goes
 * out at once. Dialogs are played by popping the top route of the Navigator with the values a user
 * would have entered, and the outcome is read from the last snack and from the requests the server
 * received. One test loads the real page to see how a failed read looks there.
 */
#include "core/navigator.h"
#include "core/snackbar.h"
#include "features/counterparties/counterparties_screen_state.h"
#include "features/counterparties/counterparty_money.h"
#include "failed_read_view.h"
#include "qml_harness.h"
#include "session/auth_controller.h"
#include "shell_fixture.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace test_counterparties_tab {
namespace {

const QString kPath = QStringLiteral("/api/counterparties");

// Text that doesn't parse gives an empty object, so a typo in a literal shows up as missing data
// and not as a parse error.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Ali with a phone in groups; the others as the band and filter need them.
const char *kList = R"({"data":[
    {"id":"c1","name":"Ali Valiyev","phone":"+998 90 123 45 67","balance":100,"type":"CUSTOMER"},
    {"id":"c2","name":"Bahrom","phone":"+998 91 555 00 11","balance":-50,"type":"SUPPLIER"},
    {"id":"c3","name":"","balance":0,"type":"BOTH"},
    {"id":"c4","name":"oʻlmas","balance":250.4,"type":"CUSTOMER"}]})";

// The user is stored before the restart so that the restarted session finds it. An empty role
// stores nobody. The wait lets the controller finish loading before a test asks about rights.
void signIn(TestContext &t, const QString &role)
{
    if (!role.isEmpty())
        shell::storeSignedIn(t, shell::userJson("u1", role));
    t.restart();
    QVERIFY(QTest::qWaitFor([&] { return !t->get<AuthController>().state().loading; }));
}

// Waits for the end of loading, whatever its outcome, so it also serves tests whose first read
// fails. A timeout just warns and still returns the state; the caller's own checks then fail.
std::unique_ptr<CounterpartiesScreenState> opened(TestContext &t)
{
    auto s = std::make_unique<CounterpartiesScreenState>(t.ctx());
    s->start();
    if (!QTest::qWaitFor([&] { return !s->loading(); }, kTryTimeoutMs))
        qWarning("the counterparties did not load");
    return s;
}

// Ids in the order shown, so comparing the list checks both the filter and the order of the rows.
QStringList ids(const CounterpartiesScreenState &s)
{
    QStringList out;
    for (const CounterpartyRow &r : s.shownRows())
        out << r.id;
    return out;
}

// The first route is the base, so a single route means nothing was opened and gives an empty
// string. Otherwise it is the file name at the end of the last route's url.
QString topRoute(TestContext &t)
{
    const auto routes = t->get<Navigator>().routes();
    return routes.size() > 1 ? routes.last().url.fileName() : QString();
}

} // namespace

class CounterpartiesTabTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void money_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("groups") << 1234567.6 << "1 234 568";
        QTest::newRow("three digits") << 500.0 << "500";
        QTest::newRow("thousands") << 12000.0 << "12 000";
        // The sign comes from the value before rounding: -0.3 rounds to 0 but keeps its minus.
        QTest::newRow("negative below one") << -0.3 << "-0";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("half away from zero") << 0.5 << "1";
        // Halves round on the magnitude: 1234.5 becomes 1235, and then the minus goes back in
        // front.
        QTest::newRow("negative half") << -1234.5 << "-1 235";
        // Rounding has to come before grouping: 999999.5 turns into 1000000, which needs one more
        // group.
        QTest::newRow("carry into a group") << 999999.5 << "1 000 000";
    }
    void money()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // Plain blanks, not the no-break space of the shared formatter.
        QCOMPARE(counterparties::money(value), text);
    }

    // Tokens are substrings of the normalised name and phone, all required, any order.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("debtors");
        QTest::addColumn<QStringList>("shown");
        // One token matches the name and the other the phone: "ali" is in "Ali Valiyev" and "90"
        // in "+998 90 123 45 67".
        QTest::newRow("name and phone group") << "ali 90" << false << QStringList{"c1"};
        QTest::newRow("any order") << "123 VALIYEV" << false << QStringList{"c1"};
        // The phone keeps its blanks when searched, so "90 123 45 67" does not contain the
        // unbroken digits.
        QTest::newRow("national digits unbroken") << "901234567" << false << QStringList{};
        // c3 and c4 have no phone, so a token found just in phones drops them.
        QTest::newRow("country code") << "+998" << false << QStringList{"c1", "c2"};
        // A query of blanks holds no tokens, and with nothing required the whole list stays.
        QTest::newRow("blanks") << "   " << false << QStringList{"c1", "c2", "c3", "c4"};
        QTest::newRow("second word nowhere") << "ali zzz" << false << QStringList{};
        // The typed apostrophe and the letter-like mark in "oʻlmas" differ as characters, so both
        // sides must be normalised, along with their case.
        QTest::newRow("apostrophe look-alike") << "O'LMAS" << false << QStringList{"c4"};
        // A debtor has a balance above zero: 100 and 250.4 pass, while -50 and 0 do not.
        QTest::newRow("debtors") << "" << true << QStringList{"c1", "c4"};
        QTest::newRow("debtors and search") << "998" << true << QStringList{"c1"};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(bool, debtors);
        QFETCH(QStringList, shown);
        TestContext t;
        t.server.on("GET", kPath, FakeReply::json(obj(kList)));
        auto s = opened(t);
        s->setQuery(query);
        s->setDebtorsOnly(debtors);
        QCOMPARE(ids(*s), shown);
        // The count follows the filter but the total does not. The positive balances 100 and 250.4
        // make 350.4, shown as 350; the -50 of c2 is not taken off.
        QCOMPARE(s->countText(), QString::number(shown.size()) + " ta");
        // The band sums every debt of the whole list, whatever is shown.
        QCOMPARE(s->totalText(), QStringLiteral("350 so'm"));
        QCOMPARE(s->status(), shown.isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready"));
        QCOMPARE(t.server.count("GET", kPath), 1); // filtering asks nothing
    }

    void rowsShowBalance()
    {
        TestContext t;
        t.server.on("GET", kPath, FakeReply::json(obj(R"({"data":[
            {"id":"a","name":"ali","balance":-0.3},
            {"id":"b","name":"","balance":0},
            {"id":"c","name":"Vali","phone":"+998 90 1","balance":1234567.6}]})")));
        auto s = opened(t);
        const QList<CounterpartyRow> rows = s->shownRows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].amountText, QStringLiteral("-0 so'm"));
        // The sign is taken from the raw balance. Taken from the rounded amount, -0.3 would count
        // as settled and lose its label.
        QCOMPARE(rows[0].sign, -1);
        QCOMPARE(rows[0].balanceLabel, QStringLiteral("biz qarzdormiz"));
        QCOMPARE(rows[0].initial, QStringLiteral("A"));
        QCOMPARE(rows[1].amountText, QStringLiteral("0 so'm"));
        QCOMPARE(rows[1].sign, 0);
        QCOMPARE(rows[1].balanceLabel, QString());
        // With an empty name there is no first letter to show, so the initial falls back to a
        // question mark.
        QCOMPARE(rows[1].initial, QStringLiteral("?"));
        QCOMPARE(rows[2].amountText, QStringLiteral("1 234 568 so'm"));
        QCOMPARE(rows[2].sign, 1);
        QCOMPARE(rows[2].balanceLabel, QStringLiteral("qarzdor"));
        QCOMPARE(rows[2].phone, QStringLiteral("+998 90 1"));
    }

    // An empty answer is asked again once, 2 s later; "Topilmadi" between.
    void emptyAnswerIsRetriedOnce()
    {
        TestContext t;
        t.server.on("GET", kPath, FakeReply::json(obj(R"({"data":[]})")));
        auto s = opened(t);
        QCOMPARE(s->status(), QStringLiteral("empty"));
        QVERIFY(s->retryPending());
        QCOMPARE(CounterpartiesScreenState::kRetryMs, 2000);
        // The second request comes from the retry timer, as nothing in the test asks for it.
        QTRY_COMPARE(t.server.count("GET", kPath), 2);
        QTRY_VERIFY(!s->loading());
        // The second answer is empty too and must not arm the timer again, or an organisation
        // without counterparties would be asked about forever.
        QVERIFY(!s->retryPending());
        QVERIFY(eventsDrained());
        QVERIFY(networkIdle(t));
        QCOMPARE(t.server.count("GET", kPath), 2);
        for (const auto &r : t.server.requestsTo("GET", kPath))
            QCOMPARE(r.rawPathAndQuery, QByteArray("/api/counterparties?q=&lite=1"));
    }

    // A failed read is no empty organisation: the error with its retry, no timer.
    void failedReadShowsError()
    {
        TestContext t;
        t.server.on("GET", kPath, FakeReply::json(500, QJsonObject()));
        auto s = opened(t);
        QCOMPARE(s->status(), QStringLiteral("failed"));
        QVERIFY(!s->retryPending());
        // The reply is swapped before the retry, because the new request goes out with it.
        t.server.on("GET", kPath, FakeReply::json(obj(kList)));
        s->retry();
        QTRY_COMPARE(s->shownRows().size(), 4);
        QCOMPARE(s->status(), QStringLiteral("ready"));
    }

    // On the page a failed read is the error alone: no debt band, no count,
    // no "Topilmadi"; once read, a failed refresh keeps the rows and says so.
    void failedReadOnThePage()
    {
        TestContext t;
        t.server.on("GET", kPath, FakeReply::json(500, QJsonObject()));
        QmlHarness qml;
        // The app's objects are attached to the engine before the page loads, since the page needs
        // them while it is being built.
        t->attach(&qml.engine);
        QQuickItem *page = qml.load("import Dorvexa.Counterparties\nCounterpartiesScreen { }");
        QVERIFY2(page, qml.why());
        auto *s = page->property("screenState").value<CounterpartiesScreenState *>();
        QVERIFY(s);
        QTRY_COMPARE(s->status(), QStringLiteral("failed"));
        QString why;
        // The listed texts must all be absent: a zero debt or "Topilmadi" would present a failed
        // read as a true answer.
        QVERIFY2(showsFailedRead(&qml.window, {"so'm", " ta", "Bizga jami qarz", "Topilmadi"}, &why), qPrintable(why));
        QCOMPARE(s->totalText(), QString());
        QCOMPARE(s->countText(), QString());

        t.server.on("GET", kPath, FakeReply::json(obj(kList)));
        qml.click(findItem(&qml.window, "stateRetry"));
        QTRY_VERIFY(findItem(&qml.window, "counterpartyRow0"));
        QCOMPARE(findItem(&qml.window, "debtTotal")->property("text").toString(), QStringLiteral("350 so'm"));
        QCOMPARE(findItem(&qml.window, "shownCount")->property("text").toString(), QStringLiteral("4 ta"));

        t.server.on("GET", kPath, FakeReply::json(500, QJsonObject()));
        s->reload();
        // The snack shows that the failed refresh has been dealt with. Checking the rows sooner
        // could pass before the failure had any effect.
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), ScreenState::kRefreshFailedText);
        QTRY_VERIFY(findItem(&qml.window, "counterpartyRow3"));
        QCOMPARE(findItem(&qml.window, "debtTotal")->property("text").toString(), QStringLiteral("350 so'm"));
        QVERIFY(!findItem(&qml.window, "stateError"));
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // Only the newest load fills the list.
    void olderAnswerIsDropped()
    {
        TestContext t;
        FakeReply slow = FakeReply::json(obj(R"({"data":[{"id":"old","name":"Old"}]})"));
        // The delay holds the first answer back so that the second load, whose reply has none, can
        // overtake it.
        slow.delayMs = 600;
        t.server.on("GET", kPath, slow);
        auto s = std::make_unique<CounterpartiesScreenState>(t.ctx());
        s->start();
        // The first request must have reached the server before the reply is swapped, or it would
        // get the new list and nothing old would be left to drop.
        QTRY_COMPARE(t.server.count("GET", kPath), 1);
        t.server.on("GET", kPath, FakeReply::json(obj(kList)));
        s->reload();
        QTRY_COMPARE(s->shownRows().size(), 4);
        // The late answer has to come in before the last check. Without this wait the test would
        // end while the old one was still on its way.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(eventsDrained());
        QCOMPARE(ids(*s), (QStringList{"c1", "c2", "c3", "c4"}));
    }

    void create_data()
    {
        QTest::addColumn<QVariantMap>("typed");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QByteArray>("body"); // empty: nothing is sent
        QTest::addColumn<QString>("snack");
        // Shared by the rows that can succeed. The blank name gets it as well, so its failure
        // can't come from the server.
        const FakeReply made = FakeReply::json(201, obj(R"({"data":{"id":"c9","name":"Ali"}})"));
        QTest::newRow("blank name") << QVariantMap{{"name", "  "},
                                                   {"phone", "+998 90 1"},
                                                   {"type", "CUSTOMER"}}
                                    << made << QByteArray() << "Nomini kiriting";
        // A phone left at its bare prefix counts as not given, so the field is left out of the
        // body. The name is trimmed from " Ali " to "Ali".
        QTest::newRow("phone at its prefix")
            << QVariantMap{{"name", " Ali "}, {"phone", "+998 "}, {"type", "CUSTOMER"}} << made
            << QByteArray(R"({"name":"Ali","type":"CUSTOMER"})") << "Kontragent qo'shildi";
        QTest::newRow("phone and supplier")
            << QVariantMap{{"name", "Ali"}, {"phone", "+998 90 123 45 67 "}, {"type", "SUPPLIER"}} << made
            << QByteArray(R"({"name":"Ali","type":"SUPPLIER","phone":"+998 90 123 45 67"})")
            << "Kontragent qo'shildi";
        // A refusal that carries an error text shows that text; the next row has none and falls
        // back to a general one.
        QTest::newRow("refused") << QVariantMap{{"name", "Ali"}, {"phone", ""}, {"type", "BOTH"}}
                                 << FakeReply::json(400, obj(R"({"error":"Band"})"))
                                 << QByteArray(R"({"name":"Ali","type":"BOTH"})") << "Band";
        QTest::newRow("refused bare") << QVariantMap{{"name", "Ali"}, {"phone", ""}, {"type", "BOTH"}}
                                      << FakeReply::json(400, QJsonObject())
                                      << QByteArray(R"({"name":"Ali","type":"BOTH"})") << "Saqlanmadi";
    }
    void create()
    {
        QFETCH(QVariantMap, typed);
        QFETCH(FakeReply, reply);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        TestContext t;
        t.server.on("GET", kPath, FakeReply::json(obj(kList)));
        t.server.on("POST", kPath, reply);
        auto s = opened(t);
        s->create();
        QCOMPARE(topRoute(t), QStringLiteral("CounterpartyDialog.qml"));
        QCOMPARE(t->get<Navigator>().routes().last().properties.value("editing"), QVariant(false));
        // Popping with a map plays the user pressing save: the map is the dialog's result, and the
        // state carries on from there.
        t->get<Navigator>().pop(typed);
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), snack);
        const auto posted = t.server.requestsTo("POST", kPath);
        QCOMPARE(posted.size(), body.isEmpty() ? 0 : 1);
        if (!body.isEmpty()) {
            // Compared as objects, so the order of the fields is free but an extra or missing
            // field fails, such as an empty phone.
            QCOMPARE(posted.first().json.toObject(), QJsonDocument::fromJson(body).object());
            QVERIFY(!posted.first().header("Idempotency-Key").isEmpty());
        }
        // Only a saved one reloads the list.
        QTRY_COMPARE(t.server.count("GET", kPath), snack == u"Kontragent qo'shildi" ? 2 : 1);
        QTRY_VERIFY(networkIdle(t));
    }

    void edit_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        const FakeReply ok = FakeReply::json(obj(R"({"data":{}})"));
        // Here a bare prefix is sent as an empty phone and not left out as on creating, because
        // the stored number has to be cleared.
        QTest::newRow("prefix clears")
            << "+998 " << ok << QByteArray(R"({"name":"Ali","phone":""})") << "Saqlandi";
        QTest::newRow("emptied") << "" << ok << QByteArray(R"({"name":"Ali","phone":""})") << "Saqlandi";
        QTest::newRow("new number") << "+998 93 000 11 22" << ok
                                    << QByteArray(R"({"name":"Ali","phone":"+998 93 000 11 22"})")
                                    << "Saqlandi";
        QTest::newRow("refused bare") << "+998 " << FakeReply::json(400, QJsonObject())
                                      << QByteArray(R"({"name":"Ali","phone":""})") << "Xato";
    }
    void edit()
    {
        QFETCH(QString, phone);
        QFETCH(FakeReply, reply);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        TestContext t;
        t.server.on("GET", kPath, FakeReply::json(obj(kList)));
        t.server.on("PUT", kPath + "/c1", reply);
        auto s = opened(t);
        // The argument is a position in the shown rows. Without a search, row 0 is c1, which is
        // why the PUT is expected under its id.
        s->edit(0);
        QCOMPARE(topRoute(t), QStringLiteral("CounterpartyDialog.qml"));
        // The dialog starts from the stored values, with the phone's grouping unchanged.
        const QVariantMap start = t->get<Navigator>().routes().last().properties;
        QCOMPARE(start.value("name"), QVariant("Ali Valiyev"));
        QCOMPARE(start.value("initialPhone"), QVariant("+998 90 123 45 67"));
        t->get<Navigator>().pop(QVariantMap{{"name", " Ali "}, {"phone", phone}});
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), snack);
        const auto put = t.server.requestsTo("PUT", kPath + "/c1");
        QCOMPARE(put.size(), 1);
        QCOMPARE(put.first().json.toObject(), QJsonDocument::fromJson(body).object());
        QTRY_VERIFY(networkIdle(t));
    }

    void blankEditSendsNothing()
    {
        TestContext t;
        t.server.on("GET", kPath, FakeReply::json(obj(kList)));
        auto s = opened(t);
        // A blank name stops the edit before any request, even though the phone was changed.
        s->edit(1);
        t->get<Navigator>().pop(QVariantMap{{"name", " "}, {"phone", "+998 91"}});
        QTRY_COMPARE(lastSnack(t->get<Snackbar>()), QStringLiteral("Nomini kiriting"));
        s->edit(1);
        // A result of false stands for closing the dialog without saving, which must not lead to a
        // request either.
        t->get<Navigator>().pop(false);
        // Pending events are worked off before counting, so a request that was still to be sent
        // would be seen.
        QVERIFY(eventsDrained());
        QVERIFY(networkIdle(t));
        QCOMPARE(t.server.count("PUT", kPath + "/c2"), 0);
    }

    // The detail opens with the row's counterparty; closing it reloads.
    void detailClosesIntoReload()
    {
        TestContext t;
        t.server.on("GET", kPath, FakeReply::json(obj(kList)));
        auto s = opened(t);
        // With this search the first shown row is c2, while the first of the whole list is c1. The
        // check on the id therefore proves that the position is looked up in the filtered rows.
        s->setQuery("bahrom");
        s->openDetail(0);
        QCOMPARE(topRoute(t), QStringLiteral("CounterpartyDetailScreen.qml"));
        const auto picked =
            Customer::fromVariant(t->get<Navigator>().routes().last().properties.value("customer"));
        QVERIFY(picked);
        QCOMPARE(picked->id, QStringLiteral("c2"));
        // Opening the detail asks for no list. The second read below comes from closing it, even
        // without a result.
        QCOMPARE(t.server.count("GET", kPath), 1);
        t->get<Navigator>().pop();
        QTRY_COMPARE(t.server.count("GET", kPath), 2);
        QCOMPARE(s->query(), QStringLiteral("bahrom")); // a load keeps the search
    }

    void importOnlyForOwnersAndAdmins_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canImport");
        QTest::newRow("owner") << "OWNER" << true;
        QTest::newRow("admin") << "ADMIN" << true;
        QTest::newRow("manager") << "MANAGER" << false;
        QTest::newRow("cashier") << "CASHIER" << false;
        // The empty role means no one is signed in, and that must not grant the import.
        QTest::newRow("nobody") << "" << false;
    }
    void importOnlyForOwnersAndAdmins()
    {
        QFETCH(QString, role);
        QFETCH(bool, canImport);
        TestContext t;
        // Signing in restarts the app, so it comes before the state is built on its context.
        signIn(t, role);
        t.server.on("GET", kPath, FakeReply::json(obj(kList)));
        auto s = opened(t);
        QCOMPARE(s->canImport(), canImport);
    }
};

} // namespace test_counterparties_tab

using test_counterparties_tab::CounterpartiesTabTest;
QTEST_MAIN(CounterpartiesTabTest)
#include "test_counterparties_tab.moc"
