/*
 * Drives the task editor's state against a scripted back office and checks the JSON a save sends,
 * the texts shown and what a refusal leaves behind. Editor does the work of a QML engine for a
 * bare state, so a TestContext must exist before one is made. The data tables feed tests that
 * expect POST for a new task and PUT for a held one, and settleNetwork() lets the answer be
 * handled before results are compared. The last test loads the real sheet in QML instead.
 */
#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "features/tasks/task_editor_state.h"
#include "qml_harness.h"
#include "ui/kit_dialogs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace test_task_editor {
namespace {

// Pinned so that the day the picker opens on for a new task is known: 1 March 2025.
const QDateTime kNow(QDate(2025, 3, 1), QTime(9, 0));

struct Editor
{
    // The calls follow an engine's order, with the container handed over first. The task is set
    // after completion, the way loadsInQml() sets it on a finished sheet.
    explicit Editor(const QJsonObject &task = {})
    {
        dorvexa::testing::handContainer(state);
        state.classBegin();
        state.componentComplete();
        if (!task.isEmpty())
            state.setTask(QVariant::fromValue(*TaskItem::fromJson(task)));
    }
    TaskEditorState state;
};

// Midnight UTC on 10 March is 01:00 the same day in UTC+1, so the due text reads 10.03.2025. The
// counterparty is held here but absent from the bodies the edit rows expect.
const QJsonObject kHeld{{"id", "t1"},
                        {"title", "Qongiroq"},
                        {"description", "Eslatish"},
                        {"status", "IN_PROGRESS"},
                        {"priority", "HIGH"},
                        {"dueDate", "2025-03-10T00:00:00.000Z"},
                        {"counterpartyId", "c1"},
                        {"counterpartyName", "Aziz"}};

// Malformed text gives an empty object, so a typo in a row shows up as a mismatch with the
// request.
QJsonObject parsed(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TaskEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected date texts depend on the local zone: west of UTC, the held midnight would fall
    // on 9 March.
    void initTestCase() { qputenv("TZ", "Africa/Lagos"); } // UTC+1 all year

    // What a save sends, per change made in the editor.
    void saves_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("change"); // "", "desc", "pick", "clear", "priority"
        QTest::addColumn<QJsonObject>("sent");
        // Fields left unset on a new task are missing from the body, not sent as null or empty.
        QTest::newRow("new, title only")
            << false << "X"
            << "" << parsed(R"({"title":"X","priority":"NORMAL","status":"NEW"})");
        // A picked day goes out as local midnight without a zone suffix, unlike the "Z" form the
        // server sent.
        QTest::newRow("new, trimmed, priority and day")
            << false << "  X  "
            << "pick"
            << parsed(
                   R"({"title":"X","dueDate":"2025-03-05T00:00:00.000","priority":"NORMAL","status":"NEW"})");
        // An untouched date goes back exactly as it was read, so saving another change cannot move
        // it by the zone offset.
        QTest::newRow("edit unchanged: the date as read")
            << true << "Qongiroq"
            << ""
            << parsed(R"({"title":"Qongiroq","description":"Eslatish","dueDate":"2025-03-10T00:00:00.000Z",
                          "status":"IN_PROGRESS","priority":"HIGH"})");
        // Blanks are trimmed to "" and still sent, so the erased description reaches the server
        // instead of looking like an unchanged one.
        QTest::newRow("edit: emptied description")
            << true << "Qongiroq"
            << "desc" << parsed(R"({"title":"Qongiroq","description":"","dueDate":"2025-03-10T00:00:00.000Z",
                          "status":"IN_PROGRESS","priority":"HIGH"})");
        QTest::newRow("edit: 5 March picked")
            << true << "Qongiroq"
            << "pick"
            << parsed(R"({"title":"Qongiroq","description":"Eslatish","dueDate":"2025-03-05T00:00:00.000",
                          "status":"IN_PROGRESS","priority":"HIGH"})");
        // A cleared date on an edit is an explicit null, while a new task without a date has no
        // such key.
        QTest::newRow("edit: date cleared")
            << true << "Qongiroq"
            << "clear" << parsed(R"({"title":"Qongiroq","description":"Eslatish","dueDate":null,
                          "status":"IN_PROGRESS","priority":"HIGH"})");
        QTest::newRow("edit: priority")
            << true << "Qongiroq"
            << "priority"
            << parsed(R"({"title":"Qongiroq","description":"Eslatish","dueDate":"2025-03-10T00:00:00.000Z",
                          "status":"IN_PROGRESS","priority":"URGENT"})");
    }
    void saves()
    {
        QFETCH(bool, existing);
        QFETCH(QString, title);
        QFETCH(QString, change);
        QFETCH(QJsonObject, sent);
        TestContext t;
        t.clock = std::make_shared<FixedClock>(kNow);
        // The clock reaches the container only when one is built. This must come before the
        // Editor, which takes the container alive at that moment and would otherwise be left with
        // the destroyed one.
        t.restart();
        // Both routes answer with kHeld whatever was sent, so the test judges the recorded
        // request, not the reply.
        t.server.on("POST", "/api/tasks", FakeReply::json(201, QJsonObject{{"data", kHeld}}));
        t.server.on("PUT", "/api/tasks/t1", FakeReply::json(QJsonObject{{"data", kHeld}}));
        Editor editor(existing ? kHeld : QJsonObject());
        QSignalSpy saved(&editor.state, &TaskEditorState::saved);
        editor.state.setTitle(title);
        if (change == u"desc")
            editor.state.setDescription("  ");
        if (change == u"clear") {
            editor.state.clearDue();
            QCOMPARE(editor.state.dueText(), QStringLiteral("Muddat"));
        }
        // Index 3 is URGENT, one past the HIGH that kHeld shows at index 2.
        if (change == u"priority")
            editor.state.setPriorityIndex(3);
        if (change == u"pick") {
            editor.state.pickDue();
            auto &nav = t->get<Navigator>();
            // Depth 2 is the root plus the picker. The route appears some time after pickDue()
            // returns, hence the wait.
            QTRY_COMPARE(nav.depth(), 2);
            const auto picker = nav.routes().last();
            QCOMPARE(picker.url, KitDialogs::datePickerUrl());
            // The picker opens on the held due date, or on the pinned today when the task has
            // none.
            QCOMPARE(picker.properties.value("day").toDateTime().date(),
                     existing ? QDate(2025, 3, 10) : QDate(2025, 3, 1));
            QVERIFY(answer(t, KitDialogs::datePickerUrl(), QDate(2025, 3, 5).startOfDay()));
            // The text changes once the pick has been handled. Saving before that would send the
            // old date.
            QTRY_COMPARE(editor.state.dueText(), QStringLiteral("05.03.2025"));
        }
        editor.state.save();
        settleNetwork(t);
        const auto requests = existing ? t.server.requestsTo("PUT", "/api/tasks/t1")
                                       : t.server.requestsTo("POST", "/api/tasks");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].json, QJsonValue(sent));
        QVERIFY(requests[0].hasHeader("Idempotency-Key"));
        QCOMPARE(saved.count(), 1);
        QVERIFY(!editor.state.saving());
    }

    // Held dates show as held; the counterparty picked is sent with a new task.
    void heldTexts()
    {
        TestContext t;
        Editor editor(kHeld);
        QCOMPARE(editor.state.heading(), QStringLiteral("Vazifani tahrirlash"));
        QCOMPARE(editor.state.dueText(), QStringLiteral("10.03.2025"));
        QCOMPARE(editor.state.priorityIndex(), 2);
        QCOMPARE(editor.state.statusIndex(), 1);
        Editor fresh;
        QCOMPARE(fresh.state.heading(), QStringLiteral("Yangi vazifa"));
        QCOMPARE(fresh.state.dueText(), QStringLiteral("Muddat"));
        QCOMPARE(fresh.state.counterpartyText(), QStringLiteral("Kontragent (ixtiyoriy)"));
    }

    void counterpartyOfNewTask()
    {
        TestContext t;
        t.server.on("POST", "/api/tasks", FakeReply::json(201, QJsonObject{{"data", kHeld}}));
        Editor editor;
        editor.state.setTitle("X");
        editor.state.pickCounterparty();
        auto &nav = t->get<Navigator>();
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::CustomerPicker));
        // The picker's result is a map: the name goes to the screen and the id into the request.
        nav.pop(QVariantMap{{"id", "c9"}, {"name", "Gulnora"}});
        QTRY_COMPARE(editor.state.counterpartyText(), QStringLiteral("Gulnora"));
        editor.state.save();
        settleNetwork(t);
        QCOMPARE(t.server.last().json.toObject().value("counterpartyId").toString(), QStringLiteral("c9"));
    }

    // Refusals keep the editor open with what was typed; a blank title sends nothing.
    void refusals_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("said");
        // The scripted 201 would let this save succeed if it were sent, so the count of 0 shows
        // that the blank title is stopped before any request.
        QTest::newRow("blank title") << false << "   " << FakeReply::json(201, QJsonObject{}) << 0
                                     << "Sarlavhani kiriting";
        QTest::newRow("create refused")
            << false << "X" << FakeReply::json(400, QJsonObject{{"error", "E"}}) << 1 << "E";
        // Without an "error" in the answer, the editor falls back to its own text.
        QTest::newRow("create refused, no word")
            << false << "X" << FakeReply::json(400, QJsonObject{}) << 1 << "Saqlanmadi";
        QTest::newRow("update refused")
            << true << "Y" << FakeReply::json(409, QJsonObject{{"error", "Band"}}) << 1 << "Band";
    }
    void refusals()
    {
        QFETCH(bool, existing);
        QFETCH(QString, title);
        QFETCH(FakeReply, reply);
        QFETCH(int, requests);
        QFETCH(QString, said);
        TestContext t;
        t.server.on(existing ? "PUT" : "POST", existing ? "/api/tasks/t1" : "/api/tasks", reply);
        Editor editor(existing ? kHeld : QJsonObject());
        QSignalSpy saved(&editor.state, &TaskEditorState::saved);
        editor.state.setTitle(title);
        editor.state.save();
        // With a blank title nothing is in flight, and this still runs the posted events before
        // the count is taken.
        settleNetwork(t);
        QCOMPARE(t.server.count(existing ? "PUT" : "POST", existing ? "/api/tasks/t1" : "/api/tasks"),
                 requests);
        QCOMPARE(lastSnack(t->get<Snackbar>()), said);
        QCOMPARE(saved.count(), 0);
        // The title stays as typed, blanks included; trimming applies to what is sent.
        QCOMPARE(editor.state.title(), title);
        QVERIFY(!editor.state.saving());
    }

    // The sheet loads offscreen without a warning, for a new and a held task.
    void loadsInQml_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new") << false;
        QTest::newRow("held") << true;
    }
    void loadsInQml()
    {
        QFETCH(bool, existing);
        TestContext t;
        QmlHarness qml;
        // The container must be attached before the engine creates the sheet, whose state works
        // with it.
        t->attach(&qml.engine);
        QString error;
        auto window = qml.show("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Tasks\n"
                               "ApplicationWindow { width: 800; height: 700\n"
                               "  Item { anchors.fill: parent\n"
                               "    TaskEditorSheet { objectName: \"shown\"; anchors.bottom: parent.bottom;"
                               " width: parent.width } } }",
                               &error);
        QVERIFY2(window, qPrintable(error));
        QQuickItem *sheet = findItem(window->contentItem(), QStringLiteral("shown"));
        QVERIFY(sheet);
        // Setting the task on a loaded sheet also covers its change from a new task to a held one.
        if (existing)
            sheet->setProperty("task", QVariant::fromValue(*TaskItem::fromJson(kHeld)));
        QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("saveTask")));
        // The status choice and the clear button belong to a held task; kHeld has a due date to
        // clear.
        QCOMPARE(findItem(window->contentItem(), QStringLiteral("taskStatus"))->isVisible(), existing);
        QCOMPARE(findItem(window->contentItem(), QStringLiteral("clearDue"))->isVisible(), existing);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

} // namespace test_task_editor

using test_task_editor::TaskEditorTest;
QTEST_MAIN(TaskEditorTest)
#include "test_task_editor.moc"
