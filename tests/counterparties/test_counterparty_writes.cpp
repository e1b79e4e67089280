/*
 * Loads the counterparty list and detail screens as real QML pages and presses their controls
 * while a reply is delayed. Each test registers the slow reply, clicks, closes the dialog if there
 * is one, and waits until the request has reached the server. It then presses again, both by mouse
 * and by calling the screen state directly, and compares route depth and request counts to see
 * that nothing more happened. At the end it lets the answer in and checks that the control works
 * again.
 */
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/counterparties/counterparties_screen_state.h"
#include "features/counterparties/counterparty_detail_screen_state.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "test_context.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Writes held open at the fake back office: each control waits for its
// answer, and a second press meanwhile sends nothing.
namespace test_counterparty_writes {
namespace {

// Also the base of the edit path and of the detail page's payments path, which append an id to it.
const QString kPath = QStringLiteral("/api/counterparties");
const QString kTasks = QStringLiteral("/api/tasks");

QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// c1 comes first on purpose: the tests edit row 0 and expect the PUT to go to /c1.
const char *kList = R"({"data":[
    {"id":"c1","name":"Ali Valiyev","phone":"+998 90 123 45 67","balance":100,"type":"CUSTOMER"},
    {"id":"c2","name":"Bahrom","balance":-50,"type":"SUPPLIER"}]})";

// The counterparty C1's page reads: no sales or payments, one task.
void serve(TestContext &t, const char *sales, const char *tasks)
{
    // The id is C1 here, as in the customer given to the detail page, and not the c1 of the list
    // above.
    t.server.on("GET", kPath + "/C1/payments", FakeReply::json(obj(R"({"data":[]})")));
    t.server.on("GET", "/api/retail-sales", FakeReply::json(obj(sales)));
    t.server.on("GET", kTasks, FakeReply::json(obj(tasks)));
}

} // namespace

// Both tests are tables run once per row, with a fresh server, engine and page each time, so a
// request count always starts at zero.
class CounterpartyWritesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A create or an edit waits for its answer: while the back office holds
    // it, "Yangi" spins and takes no press, and neither a second create nor
    // an edit asks anything or sends anything; the answer gives it back.
    void tabWriteWaitsForItsAnswer_data()
    {
        QTest::addColumn<bool>("creating");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // A create is answered with 201 and an edit with 200; both end in the same dialog, the
        // same saving() flag and the same busy button.
        QTest::newRow("create") << true << QByteArray("POST") << kPath << 201;
        QTest::newRow("edit") << false << QByteArray("PUT") << kPath + "/c1" << 200;
    }
    void tabWriteWaitsForItsAnswer()
    {
        QFETCH(bool, creating);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        TestContext t;
        t.server.on("GET", kPath, FakeReply::json(obj(kList)));
        FakeReply held = FakeReply::json(status, obj(R"({"data":{"id":"c9","name":"Ali"}})"));
        // Leaves a window in which the repeated presses happen; the checks up to the second
        // request count have to fit into it.
        held.delayMs = 1500;
        t.server.on(method, path, held);
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *page = qml.load("import Dorvexa.Counterparties\nCounterpartiesScreen { }");
        QVERIFY2(page, qml.why());
        auto *s = page->property("screenState").value<CounterpartiesScreenState *>();
        QVERIFY(s);
        // The first row must exist before edit(0) can refer to it.
        QTRY_VERIFY(qml.find("counterpartyRow0"));
        auto &nav = t->get<Navigator>();
        const int base = nav.depth();
        QQuickItem *button = qml.find("newCounterparty");
        QVERIFY(button && button->isEnabled());
        QVERIFY(!button->property("busy").toBool());

        if (creating)
            qml.click(button);
        else
            s->edit(0); // a long press on the row
        QVERIFY(answer(t, CounterpartiesScreenState::dialogUrl(),
                       QVariantMap{{"name", "Ali"}, {"phone", "+998 "}, {"type", "CUSTOMER"}}));
        QTRY_COMPARE(t.server.count(method, path), 1);
        QVERIFY(s->saving());
        QVERIFY(!button->isEnabled());
        QVERIFY(button->property("busy").toBool());
        // The click tests the disabled button, the two direct calls test the state's own guard.
        // One write blocks the other kind as well: a create in flight also stops an edit.
        qml.click(button);
        s->create();
        s->edit(0);
        QVERIFY(eventsDrained());
        // A dialog opened by any of the three would have made the route stack deeper.
        QCOMPARE(nav.depth(), base);
        QCOMPARE(t.server.count(method, path), 1);

        QTRY_COMPARE(lastSnack(t->get<Snackbar>()),
                     creating ? QStringLiteral("Kontragent qo'shildi") : QStringLiteral("Saqlandi"));
        QTRY_VERIFY(networkIdle(t) && !s->loading());
        QVERIFY(button->isEnabled());
        QVERIFY(!button->property("busy").toBool());
        // Adds up both kinds of write, because the count above looks at one method and path and
        // would miss an edit sent during a create.
        QCOMPARE(t.server.count("POST", kPath) + t.server.count("PUT", kPath + "/c1"), 1);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // A reminder, a new task and a task's tick each wait for their answer:
    // while the back office holds it, the control is disabled with a spinner
    // and a second press, by the control or by the action itself, sends
    // nothing; the answer gives the control back.
    void detailWriteWaitsForItsAnswer_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("spinner");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QUrl>("dialog"); // empty: none asks first
        QTest::addColumn<QVariant>("typed");
        QTest::newRow("reminder") << "reminderButton"
                                  << "spinner" << QByteArray("POST") << "/api/marketing/remind" << 200
                                  << Routes::url(Routes::ConfirmDialog) << QVariant(true);
        QTest::newRow("new task") << "addTaskButton"
                                  << "spinner" << QByteArray("POST") << kTasks << 201
                                  << CounterpartyDetailScreenState::taskDialogUrl()
                                  << QVariant(QVariantMap{{"title", "Qo'ng'iroq"}, {"priority", "LOW"}});
        // A tick asks nothing first, so its dialog is empty and the typed value goes unused. Its
        // spinner has a name of its own.
        QTest::newRow("task tick") << "taskCheck"
                                   << "taskBusy" << QByteArray("PUT") << "/api/tasks/T1" << 200 << QUrl()
                                   << QVariant();
    }
    void detailWriteWaitsForItsAnswer()
    {
        QFETCH(QString, control);
        QFETCH(QString, spinner);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QUrl, dialog);
        QFETCH(QVariant, typed);
        TestContext t;
        serve(t, R"({"data":[]})", R"({"data":[{"id":"T1","title":"A","counterpartyId":"C1","status":"NEW"}]})");
        FakeReply held = FakeReply::json(status, obj(R"({"data":{"id":"T9"}})"));
        held.delayMs = 1500;
        t.server.on(method, path, held);
        QmlHarness qml;
        t->attach(&qml.engine);
        // The customer has no phone; the debt of 100 000 is what makes the reminder available.
        QQuickItem *page = qml.load("import Dorvexa.Counterparties\n"
                                    "CounterpartyDetailScreen { customer: ({ \"id\": \"C1\", "
                                    "\"name\": \"Ali\", \"balance\": 100000 }) }");
        QVERIFY2(page, qml.why());
        auto *s = page->property("screenState").value<CounterpartyDetailScreenState *>();
        QVERIFY(s);
        QTRY_VERIFY(!s->loading());
        // The add button and the tick are on the tasks tab, while the reminder can be reached
        // without switching.
        if (control != u"reminderButton")
            s->setTab(2);
        auto &nav = t->get<Navigator>();
        const int base = nav.depth();
        QQuickItem *pressed = qml.find(control);
        QVERIFY(pressed);
        QTRY_VERIFY(pressed->isVisible() && pressed->isEnabled());
        // Checked beforehand so that the spinner seen later is known to come from this write.
        QVERIFY(!qml.shows(spinner));

        qml.click(pressed);
        if (!dialog.isEmpty())
            QVERIFY(answer(t, dialog, typed));
        QTRY_COMPARE(t.server.count(method, path), 1);
        QVERIFY(!pressed->isEnabled());
        QVERIFY(qml.shows(spinner));
        // Repeats the action in two ways, since a disabled control would swallow the click and
        // hide a missing guard in the state.
        const auto pressAgain = [&] {
            qml.click(pressed);
            if (control == u"reminderButton")
                s->sendReminder();
            else if (control == u"addTaskButton")
                s->addTask();
            else
                s->toggleTask(0);
        };
        pressAgain();
        QVERIFY(eventsDrained());
        QCOMPARE(nav.depth(), base);
        QCOMPARE(t.server.count(method, path), 1);

        // The answer: the control is back (a tick's box after the reload).
        QTRY_VERIFY(networkIdle(t) && !s->loading());
        QVERIFY(eventsDrained());
        QVERIFY(!qml.shows(spinner));
        // Looked up anew instead of through the old pointer, because the reload can rebuild the
        // task rows and destroy the item that was pressed.
        QVERIFY(qml.find(control) && qml.find(control)->isEnabled());
        QCOMPARE(t.server.count(method, path), 1);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_counterparty_writes

using test_counterparty_writes::CounterpartyWritesTest;
QTEST_MAIN(CounterpartyWritesTest)
#include "test_counterparty_writes.moc"
