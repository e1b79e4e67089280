/*
 * Runs the task endpoints, the tab and the editor sheet against the demo back office instead of
 * scripted replies. init() builds a fixture and signs the owner in before each test, and cleanup()
 * drops it, so the tests share no fixture. The endpoint test writes and then reads the list again
 * through await(). The two picture tests attach the demo's container to a QML engine and pass a
 * callback that waits for the list to be ready.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/task_endpoints.h"
#include "features/tasks/task_editor_state.h"
#include "features/tasks/tasks_screen_state.h"
#include "qml_harness.h"
#include "session/auth_controller.h"

#include <QQuickItem>
#include <QtTest>

namespace test_tasks_demo {
namespace {

// Null until the screen exists or while it has no state of this type, so callers test the pointer
// first and poll inside a QTRY macro.
TasksScreenState *tabOf(QQuickWindow *w)
{
    QQuickItem *screen = findItem(w->contentItem(), QStringLiteral("tasksScreen"));
    return screen ? screen->property("screenState").value<TasksScreenState *>() : nullptr;
}

} // namespace

// The tab and the editor against the demo back office, as its owner sees
// them; with DORVEXA_SCREENSHOTS set, their pictures in both looks.
class TasksDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        demo = std::make_unique<DemoFixture>();
        QVERIFY(demo->signInReady(DemoFixture::kOwner));
    }
    void cleanup() { demo.reset(); }

    // A due date set, then cleared: the server forgets it.
    void dueDateCleared()
    {
        auto &tasks = TaskEndpoints::of(*demo->app);
        std::optional<TaskItem> found;
        for (const TaskItem &t : await(tasks.loadTasks()))
            if (t.dueDate && !found)
                found = t;
        QVERIFY(found);
        const TaskItem due = *found;
        // The due date is an explicit JSON null, a value to store, whereas std::nullopt passes no
        // value at all.
        const WriteResult cleared = await(
            tasks.updateTask(due.id, due.status, due.title, std::nullopt, QJsonValue(QJsonValue::Null)));
        QVERIFY2(cleared.ok, qPrintable(cleared.error.value_or(QString())));
        // The list is read again so that the check covers what the server stored, not just the
        // answer to the write.
        for (const TaskItem &t : await(tasks.loadTasks()))
            if (t.id == due.id)
                QVERIFY(!t.dueDate);
        const WriteResult set = await(tasks.updateTask(due.id, due.status, std::nullopt, std::nullopt,
                                                       QJsonValue("2025-03-05T00:00:00.000")));
        QVERIFY(set.ok);
        for (const TaskItem &t : await(tasks.loadTasks()))
            if (t.id == due.id)
                QCOMPARE(t.dueDate->date(), QDate(2025, 3, 5));
    }

    void tab()
    {
        QmlHarness qml;
        demo->app->attach(&qml.engine);
        screenshotsInBothThemes(qml, "import Dorvexa.Tasks", "TasksScreen { anchors.fill: parent }",
                                "tasks-tab", [](QQuickWindow *w) {
                                    // On failure a QTRY macro records it and returns from the
                                    // enclosing function, here the callback, which must therefore
                                    // return void.
                                    QTRY_VERIFY_WITH_TIMEOUT(tabOf(w) && tabOf(w)->status() == u"ready",
                                                             DemoFixture::kWaitMs);
                                    QVERIFY(tabOf(w)->shown().count() > 3);
                                });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    void editor()
    {
        const QList<TaskItem> tasks = await(TaskEndpoints::of(*demo->app).loadTasks());
        QVERIFY(!tasks.isEmpty());
        const QVariant held = QVariant::fromValue(tasks.first());
        QmlHarness qml;
        demo->app->attach(&qml.engine);
        // Later siblings paint over earlier ones, so the order puts the scrim above the tab and
        // the sheet above the scrim.
        const QString page = QStringLiteral(R"(
            TasksScreen { anchors.fill: parent }
            Rectangle { anchors.fill: parent; color: Theme.scrim }
            Item {
                anchors.fill: parent
                TaskEditorSheet {
                    objectName: "shownSheet"
                    anchors.bottom: parent.bottom
                    width: parent.width
                }
            })");
        screenshotsInBothThemes(qml, "import Dorvexa.Tasks", page, "tasks-editor", [&held](QQuickWindow *w) {
            QQuickItem *sheet = findItem(w->contentItem(), QStringLiteral("shownSheet"));
            QVERIFY(sheet);
            // The sheet lives in the window passed in, so its task is set here, before waiting for
            // the tab behind it.
            sheet->setProperty("task", held);
            QTRY_VERIFY_WITH_TIMEOUT(tabOf(w) && tabOf(w)->status() == u"ready", DemoFixture::kWaitMs);
        });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

private:
    std::unique_ptr<DemoFixture> demo;
};

} // namespace test_tasks_demo

using test_tasks_demo::TasksDemoTest;
QTEST_MAIN(TasksDemoTest)
#include "test_tasks_demo.moc"
