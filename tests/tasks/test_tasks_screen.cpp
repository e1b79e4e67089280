/*
 * Checks the task list's state and page against scripted answers: filtering, row texts, ticking,
 * deleting and reloading after an edit. The tests of the state alone make a TestContext, script
 * its routes and then make a Screen, in that order, because a Screen takes the current container
 * and starts reading by itself. The tests of the page attach the same container to a QML engine
 * and look items up by object name. Several checks rest on the scripted list staying the same
 * after a write, which tells a local change from a second read.
 */
#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "core/dialogs.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "features/tasks/tasks_screen_state.h"
#include "qml_harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace test_tasks_screen {
namespace {

// Noon on 17 March 2025, local time (the tests run under UTC+1).
const QDateTime kNow(QDate(2025, 3, 17), QTime(12, 0));

// A page state without its page. Completing it starts the first read with no further call, so the
// list route has to be scripted beforehand.
struct Screen
{
    Screen()
    {
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
    }
    TasksScreenState state;
};

// The named arguments are inserted last and win over the same keys in `more`. Whatever neither
// gives, such as a priority, stays absent from the JSON.
QJsonObject task(const QString &id, const QString &title, const QString &status, const QJsonObject &more = {})
{
    QJsonObject t = more;
    t.insert("id", id);
    t.insert("title", title);
    t.insert("status", status);
    return t;
}

// The list is wrapped in a "data" object, the shape the screen reads its rows from.
FakeReply data(const QJsonArray &rows)
{
    return FakeReply::json(QJsonObject{{"data", rows}});
}

// The rows differ where the filters and the search look: t3 is the one finished task, t2 has a
// counterparty name, t3 a description, and t4 a priority code the screen does not know. The
// statuses are mixed so that sorting by status would show up as a changed order.
const QJsonArray kTasks{
    task("t1", "Bekor", "CANCELLED"),
    task("t2", "Qo'ng'iroq", "NEW", {{"priority", "URGENT"}, {"counterpartyName", "Aziz Qodirov"}}),
    task("t3", "Hisobot", "DONE", {{"description", "Oylik hisobot"}, {"priority", "LOW"}}),
    task("t4", "Buyurtma", "IN_PROGRESS", {{"priority", "SOMETHING"}}),
};

// Reads the rows left after chip and search, in display order, so comparing the list checks the
// order as well as the choice.
QStringList ids(const TasksScreenState &s)
{
    QStringList out;
    for (const TaskRow &r : s.shown().items())
        out << r.id;
    return out;
}

// Replaces the container, since a clock is read only when one is built. Call it before attaching
// an engine or making a Screen, which would otherwise keep the destroyed container.
void pin(TestContext &t)
{
    t.clock = std::make_shared<FixedClock>(kNow);
    t.restart();
}

} // namespace

class TasksScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("TZ", "Africa/Lagos"); } // UTC+1 all year

    // Chips and search over what is loaded, in the server's order.
    void filtering_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("emptyText");
        // Active means not done: the cancelled t1 stays and DONE alone drops out, which leaves t1,
        // t2 and t4.
        QTest::newRow("active keeps cancelled and other codes") << "active"
                                                                << "" << QStringList{"t1", "t2", "t4"} << "";
        QTest::newRow("all") << "all"
                             << "" << QStringList{"t1", "t2", "t3", "t4"} << "";
        QTest::newRow("done") << "done"
                              << "" << QStringList{"t3"} << "";
        // The search is trimmed and ignores case, so "  AZIZ " finds "Aziz Qodirov" on t2.
        QTest::newRow("counterparty name, any case") << "active"
                                                     << "  AZIZ " << QStringList{"t2"} << "";
        // The title of t3 is "Hisobot", so "oylik" can match only through its description.
        QTest::newRow("description") << "all"
                                     << "oylik" << QStringList{"t3"} << "";
        QTest::newRow("blanks pass every task") << "active"
                                                << "   " << QStringList{"t1", "t2", "t4"} << "";
        QTest::newRow("nothing passing") << "done"
                                         << "zzz" << QStringList{} << "Hech narsa topilmadi";
    }
    void filtering()
    {
        QFETCH(QString, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        QFETCH(QString, emptyText);
        TestContext t;
        t.server.on("GET", "/api/tasks", data(kTasks));
        Screen screen;
        // The list must be loaded before the filters are set. They then work on the loaded rows at
        // once, which is why the comparisons below need no waiting.
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        screen.state.setFilter(filter);
        screen.state.setSearch(search);
        QCOMPARE(ids(screen.state), shown);
        // "empty" describes the rows shown, not the rows loaded: the "zzz" search gives it
        // although four tasks are held.
        QCOMPARE(screen.state.status(), shown.isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready"));
        if (!emptyText.isEmpty())
            QCOMPARE(screen.state.emptyText(), emptyText);
    }

    // The empty views: no tasks at all, and blanks with nothing passing.
    void emptyTexts()
    {
        TestContext t;
        t.server.on("GET", "/api/tasks", data({}));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("empty"));
        QCOMPARE(screen.state.emptyText(), QStringLiteral("Hozircha vazifa yo'q"));
        // Blanks filter nothing out, yet the empty text goes by the search as typed, so three
        // spaces already change it from "no tasks" to "nothing found".
        screen.state.setSearch("   ");
        QCOMPARE(screen.state.emptyText(), QStringLiteral("Hech narsa topilmadi"));
    }

    // A failed read is an error with "Qayta urinish", never "no tasks".
    void failedRead()
    {
        TestContext t;
        t.server.on("GET", "/api/tasks", FakeReply::json(500, QJsonObject{}));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("failed"));
        // Scripting the same route again replaces its answer, so the retry meets a working server.
        t.server.on("GET", "/api/tasks", data(kTasks));
        screen.state.retry();
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
    }

    // Labels of the row: priority chip, due date in local time, overdue by the moment.
    void rowTexts_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("overdue");
        // Midnight is before the noon of kNow, so the task is overdue although its date is today.
        QTest::newRow("due at the start of today")
            << task("a", "A", "NEW", {{"dueDate", "2025-03-17T00:00:00.000"}}) << "Oddiy"
            << "17.03.2025" << true;
        // The same date at 18:00 is still ahead of noon: the moment decides, not the day.
        QTest::newRow("due later today")
            << task("a", "A", "NEW", {{"dueDate", "2025-03-17T18:00:00.000"}}) << "Oddiy"
            << "17.03.2025" << false;
        // 1 March is long past, but DONE switches the overdue mark off.
        QTest::newRow("done is never overdue")
            << task("a", "A", "DONE", {{"dueDate", "2025-03-01T00:00:00Z"}, {"priority", "HIGH"}}) << "Yuqori"
            << "01.03.2025" << false;
        // 23:30 UTC on 20 March is 00:30 on 21 March in UTC+1, and the local day is the one shown.
        QTest::newRow("UTC evening is the next local day")
            << task("a", "A", "NEW", {{"dueDate", "2025-03-20T23:30:00Z"}, {"priority", "URGENT"}})
            << "Shoshilinch"
            << "21.03.2025" << false;
        QTest::newRow("no due date, low") << task("a", "A", "NEW", {{"priority", "LOW"}}) << "Past"
                                          << "" << false;
        // An unknown code gets the same label as a missing priority, "Oddiy".
        QTest::newRow("unknown priority") << task("a", "A", "NEW", {{"priority", "X"}}) << "Oddiy"
                                          << "" << false;
    }
    void rowTexts()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, priority);
        QFETCH(QString, due);
        QFETCH(bool, overdue);
        // The current time is passed in, so this test needs no container, server or pinned clock.
        const TaskRow row = TaskRow::of(*TaskItem::fromJson(json), kNow);
        QCOMPARE(row.priorityLabel, priority);
        QCOMPARE(row.dueText, due);
        QCOMPARE(row.overdue, overdue);
    }

    // The box moves at once; a refusal says why and brings back the server's state.
    void toggle_data()
    {
        QTest::addColumn<QString>("status"); // of t1 before
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("said");
        QTest::newRow("cancelled ticked")
            << "CANCELLED" << FakeReply::json(QJsonObject{{"data", QJsonObject{}}}) << "DONE"
            << "";
        // Unticking sends NEW, a fixed status.
        QTest::newRow("done unticked")
            << "DONE" << FakeReply::json(QJsonObject{{"data", QJsonObject{}}}) << "NEW"
            << "";
        QTest::newRow("in progress ticked") << "IN_PROGRESS" << FakeReply::json(QJsonObject{}) << "DONE"
                                            << "";
        QTest::newRow("refused") << "CANCELLED" << FakeReply::json(400, QJsonObject{{"error", "E"}}) << "DONE"
                                 << "E";
        // With no "error" in the answer the screen shows its own text, and the list is still read
        // again.
        QTest::newRow("refused without a word") << "NEW" << FakeReply::json(403, QJsonObject{}) << "DONE"
                                                << "Saqlanmadi";
    }
    void toggle()
    {
        QFETCH(QString, status);
        QFETCH(FakeReply, reply);
        QFETCH(QString, sent);
        QFETCH(QString, said);
        TestContext t;
        t.server.on("GET", "/api/tasks", data({task("t1", "X", status), task("t2", "Y", "NEW")}));
        // Answered late, so the box is seen to move before the answer.
        reply.delayMs = 300;
        t.server.on("PUT", "/api/tasks/t1", reply);
        Screen screen;
        // Under "active" a DONE row is hidden, so index 0 would be t2 before an untick or after a
        // tick. "all" keeps t1 at index 0 throughout.
        screen.state.setFilter("all");
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        screen.state.toggleDone(0);
        // Compared without waiting: the box has to change inside toggleDone() itself, while the
        // answer is still held.
        QCOMPARE(screen.state.shown().at(0).done, sent == u"DONE");
        settleNetwork(t);
        const auto puts = t.server.requestsTo("PUT", "/api/tasks/t1");
        QCOMPARE(puts.size(), 1);
        // The body holds the status alone, so a tick does not write back the title or other fields
        // as this screen last read them.
        QCOMPARE(puts[0].json, QJsonValue(QJsonObject{{"status", sent}}));
        QVERIFY(puts[0].hasHeader("Idempotency-Key"));
        // A success keeps the local change and costs no second read. A refusal reads the list
        // again, which undoes the change with the stored state.
        QCOMPARE(t.server.count("GET", "/api/tasks"), said.isEmpty() ? 1 : 2);
        if (!said.isEmpty()) {
            QCOMPARE(lastSnack(t->get<Snackbar>()), said);
            // The box as stored.
            QCOMPARE(screen.state.shown().at(0).done, status == u"DONE");
        }
    }

    // A tick waits for its answer: while the back office holds it, that
    // row's box gives way to a spinner and a second tick sends nothing;
    // another row's box still acts. The answer gives the box back, as stored.
    void tickWaitsForItsAnswer_data()
    {
        QTest::addColumn<QString>("status"); // of t1 before
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("doneAfter");
        QTest::newRow("ticked") << "NEW" << 200 << true;
        QTest::newRow("unticked") << "DONE" << 200 << false;
        QTest::newRow("refused") << "NEW" << 400 << false;
    }
    void tickWaitsForItsAnswer()
    {
        QFETCH(QString, status);
        QFETCH(int, answer);
        QFETCH(bool, doneAfter);
        TestContext t;
        // This answer stays the same after the PUT, so in the "ticked" row the box can end up
        // checked only if no second read replaces the local change.
        t.server.on("GET", "/api/tasks", data({task("t1", "X", status), task("t2", "Y", "NEW")}));
        FakeReply held = FakeReply::json(answer, QJsonObject{{"data", QJsonObject{}}});
        // The 1.5 s hold is the window in which the spinner, the second tick and the other row are
        // looked at.
        held.delayMs = 1500;
        t.server.on("PUT", "/api/tasks/t1", held);
        t.server.on("PUT", "/api/tasks/t2", FakeReply::json(QJsonObject{{"data", QJsonObject{}}}));
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *page = qml.load("import Dorvexa.Tasks\nTasksScreen { }");
        QVERIFY2(page, qml.why());
        QTRY_VERIFY(qml.shows("tasksChip_all"));
        // Showing all tasks keeps a ticked row in the list and makes the DONE row of the
        // "unticked" case visible.
        qml.click(qml.find("tasksChip_all"));
        // Searches the visible items breadth first. The rows share one object name, so the title
        // tells them apart. Call it again after a change instead of keeping the pointer, as a list
        // may replace its row items.
        const auto rowOf = [&](const QString &title) -> QQuickItem * {
            QList<QQuickItem *> todo{qml.window.contentItem()};
            while (!todo.isEmpty()) {
                QQuickItem *item = todo.takeFirst();
                if (item->objectName() == u"taskRow" && item->isVisible() && item->property("title") == title)
                    return item;
                todo << item->childItems();
            }
            return nullptr;
        };
        QTRY_VERIFY(rowOf("X") && rowOf("Y"));
        QQuickItem *box = findItem(rowOf("X"), "taskDone");
        QTRY_VERIFY(box->isVisible() && box->isEnabled());
        QVERIFY(!findItem(rowOf("X"), "taskBusy"));

        qml.click(box);
        // The first PUT must have reached the server, or the later count of 1 could be the second
        // tick's.
        QTRY_COMPARE(t.server.count("PUT", "/api/tasks/t1"), 1);
        QTRY_VERIFY(findItem(rowOf("X"), "taskBusy") && findItem(rowOf("X"), "taskBusy")->isVisible());
        box = findItem(rowOf("X"), "taskDone");
        QVERIFY(!box->isVisible() && !box->isEnabled());
        auto *s = page->property("screenState").value<TasksScreenState *>();
        QVERIFY(s);
        // The hidden box cannot be clicked, so the state is called directly: it has to refuse the
        // second tick itself, whatever the page shows.
        s->toggleDone(0);
        QVERIFY(eventsDrained());
        QCOMPARE(t.server.count("PUT", "/api/tasks/t1"), 1);
        // The other task is not held up.
        QQuickItem *other = findItem(rowOf("Y"), "taskDone");
        QVERIFY(other->isVisible() && other->isEnabled());
        qml.click(other);
        QTRY_COMPARE(t.server.count("PUT", "/api/tasks/t2"), 1);

        // A refusal starts a new read after the PUT is answered, so the wait covers the list's
        // loading as well as the open requests.
        QTRY_VERIFY(networkIdle(t) && !s->loading());
        QVERIFY(eventsDrained());
        QTRY_VERIFY(rowOf("X"));
        QVERIFY(!findItem(rowOf("X"), "taskBusy"));
        box = findItem(rowOf("X"), "taskDone");
        QVERIFY(box->isVisible() && box->isEnabled());
        QCOMPARE(box->property("checked").toBool(), doneAfter);
        // Counted again with the network idle, when a second request that was slow to arrive would
        // have been recorded too.
        QCOMPARE(t.server.count("PUT", "/api/tasks/t1"), 1);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // Deleting asks first; "Yo'q" and a refusal keep the row.
    void remove_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("said");
        // The answer scripted for DELETE goes unused here, since "no" must send nothing.
        QTest::newRow("no") << false << 200 << QStringList{"t1", "t2"} << "";
        QTest::newRow("yes") << true << 200 << QStringList{"t2"} << "";
        QTest::newRow("refused") << true << 400 << QStringList{"t1", "t2"} << "O'chirilmadi";
    }
    void remove()
    {
        QFETCH(bool, yes);
        QFETCH(int, status);
        QFETCH(QStringList, left);
        QFETCH(QString, said);
        TestContext t;
        t.server.on("GET", "/api/tasks", data({task("t1", "X", "NEW"), task("t2", "Y", "NEW")}));
        t.server.on("DELETE", "/api/tasks/t1", FakeReply::json(status, QJsonObject{}));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        screen.state.remove(0);
        auto &nav = t->get<Navigator>();
        // remove() only opens the question. The request waits for the dialog's result, so nothing
        // has been deleted at this point.
        QTRY_COMPARE(nav.depth(), 2);
        const auto dialog = nav.routes().last();
        QCOMPARE(dialog.url, Routes::url(Routes::ConfirmDialog));
        QCOMPARE(dialog.properties.value("title").toString(), QStringLiteral("O'chirish"));
        QCOMPARE(dialog.properties.value("text").toString(), QStringLiteral("«X» vazifasi o'chirilsinmi?"));
        QCOMPARE(dialog.properties.value("cancelText").toString(), QStringLiteral("Yo'q"));
        // The popped value is the user's answer: true deletes, false leaves the row alone.
        nav.pop(yes);
        settleNetwork(t);
        QCOMPARE(t.server.count("DELETE", "/api/tasks/t1"), yes ? 1 : 0);
        if (yes)
            QVERIFY(t.server.requestsTo("DELETE", "/api/tasks/t1")[0].hasHeader("Idempotency-Key"));
        // The scripted list still holds both tasks, so t1 can be missing after a "yes" only
        // because the screen dropped the row itself.
        QCOMPARE(ids(screen.state), left);
        if (!said.isEmpty())
            QCOMPARE(lastSnack(t->get<Snackbar>()), said);
    }

    // The editor opens as a sheet with the task; a save reloads the list.
    void editorReloads()
    {
        TestContext t;
        t.server.on("GET", "/api/tasks", data(kTasks));
        Screen screen;
        QTRY_COMPARE(screen.state.status(), QStringLiteral("ready"));
        auto &nav = t->get<Navigator>();
        // The index counts the rows shown, so 1 is t2. The sheet gets the whole task, not just its
        // id.
        screen.state.openEditor(1);
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::TaskEditor));
        QCOMPARE(nav.routes().last().kind, Navigator::Sheet);
        QCOMPARE(nav.routes().last().properties.value("task").value<TaskItem>().id, QStringLiteral("t2"));
        // Closing without a result means nothing was saved, so the count of reads stays at 1.
        nav.pop(QVariant());
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/tasks"), 1);
        // An index of -1 asks for a new task, and the route then carries no "task" property at
        // all.
        screen.state.openEditor(-1);
        QTRY_COMPARE(nav.depth(), 2);
        QVERIFY(!nav.routes().last().properties.contains("task"));
        // A result of true stands for a save and brings the second read.
        nav.pop(true);
        settleNetwork(t);
        QCOMPARE(t.server.count("GET", "/api/tasks"), 2);
    }

    // The tab loads offscreen without a warning, and overdue rows show red.
    void loadsInQml()
    {
        TestContext t;
        // Pinned before the engine is attached, because pinning replaces the container. At the
        // fixed noon, t1's due time of midnight is overdue on whatever day the test runs.
        pin(t);
        t.server.on(
            "GET", "/api/tasks",
            data({task("t1", "X", "NEW", {{"dueDate", "2025-03-17T00:00:00.000"}, {"description", "d"}}),
                  task("t2", "Y", "DONE")}));
        QmlHarness qml;
        t->attach(&qml.engine);
        QString error;
        auto window = qml.show("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Tasks\n"
                               "ApplicationWindow { width: 800; height: 600\n"
                               "  TasksScreen { anchors.fill: parent } }",
                               &error);
        QVERIFY2(window, qPrintable(error));
        QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("taskDue")));
        QQuickItem *due = findItem(window->contentItem(), QStringLiteral("taskDue"));
        QCOMPARE(due->property("text").toString(), QStringLiteral("17.03.2025"));
        // The overdue date is recognised by its demi-bold weight.
        QCOMPARE(due->property("font").value<QFont>().weight(), QFont::DemiBold);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_tasks_screen

using test_tasks_screen::TasksScreenTest;
QTEST_MAIN(TasksScreenTest)
#include "test_tasks_screen.moc"
