/*
 * Checks the task and notification endpoints: the requests they send, above all which optional
 * fields go into the body, and how replies turn into results. run() maps an operation name to one
 * call with fixed arguments and renders the outcome as JSON for comparison with the rows. Names
 * with a colon, such as createTask:bare, are variants of one call with other arguments. The
 * failure results differ by operation: an empty list, false, an error text or null.
 */
#include "backoffice/task_endpoints.h"
#include "endpoint_rows.h"

namespace test_task_endpoints {
using namespace rows;

namespace {
// Shared by the calls in run() and the expected bodies, so the two cannot drift apart.
const QString due = QStringLiteral("2025-03-05T18:30:00.000");

QJsonValue run(TestContext &t, const QString &op)
{
    // loadTasks() yields a plain list, so a failed read shows as [] here, the same as having no
    // tasks.
    if (op == "loadTasks") {
        QJsonArray out;
        for (const TaskItem &task : await(TaskEndpoints::of(t.ctx()).loadTasks()))
            out.append(QJsonObject{{"id", task.id}, {"status", task.status}, {"done", task.done()}});
        return out;
    }
    if (op == "createTask")
        return toJson(await(TaskEndpoints::of(t.ctx()).createTask(
            QStringLiteral("C1"), due, "HIGH", "Qo'ng'iroq qilish", QStringLiteral("narx haqida"))));
    // The description is an empty string, not an unset one; creating leaves it out of the body
    // either way.
    if (op == "createTask:bare")
        return toJson(await(TaskEndpoints::of(t.ctx()).createTask(std::nullopt, std::nullopt, "NORMAL",
                                                                  "Sanash", QString())));
    if (op == "createTask:status")
        return toJson(await(TaskEndpoints::of(t.ctx()).createTask(std::nullopt, std::nullopt, "LOW", "Sanash",
                                                                  std::nullopt, "DONE")));
    if (op == "updateTask")
        return toJson(await(TaskEndpoints::of(t.ctx()).updateTask("T/1", "DONE")));
    // The empty description is meant to be sent here: on update it blanks the stored text, while
    // std::nullopt leaves the field out.
    if (op == "updateTask:all")
        return toJson(await(TaskEndpoints::of(t.ctx()).updateTask(
            "T/1", "IN_PROGRESS", QStringLiteral("Sanash"), QString(), due, QStringLiteral("URGENT"))));
    // A JSON null is a value that is set, unlike std::nullopt. It puts "dueDate":null in the body,
    // where an unset date would be left out.
    if (op == "updateTask:clearDue")
        return toJson(await(TaskEndpoints::of(t.ctx()).updateTask("T/1", "NEW", std::nullopt, std::nullopt,
                                                                  QJsonValue(QJsonValue::Null))));
    if (op == "deleteTask")
        return toJson(await(TaskEndpoints::of(t.ctx()).deleteTask("T/1")));
    if (op == "notifications") {
        const std::optional<NotificationList> read = await(TaskEndpoints::of(t.ctx()).notifications());
        // An unset result is a failed read; an empty list with unread 0 is a good one.
        if (!read)
            return QJsonValue(QJsonValue::Null);
        const NotificationList &r = *read;
        QJsonArray items;
        for (const Notification &n : r.items) {
            QJsonObject o{{"type", n.type}, {"label", n.label}, {"href", n.href}};
            // read is optional, so the member appears only when it is set; false is a set value
            // and is shown.
            if (n.read)
                o.insert("read", *n.read);
            items.append(o);
        }
        return QJsonObject{{"items", items}, {"unread", r.unread}};
    }
    if (op == "markNotificationsRead") {
        // The call gives no result to compare, so null only shows that it came to an end.
        await(TaskEndpoints::of(t.ctx()).markNotificationsRead());
        return QJsonValue(QJsonValue::Null);
    }
    // Stops the program on an unknown name, so a typing error in a row cannot look like a null
    // result.
    qFatal("unknown operation %s", qPrintable(op));
}

// Only the base names are listed, since the colon variants reach the same methods. A name added
// here needs a branch in run().
const QStringList allOps{"loadTasks",  "createTask",    "updateTask",
                         "deleteTask", "notifications", "markNotificationsRead"};
} // namespace

// Each _data slot supplies the rows for the slot named like it without the suffix, which Qt Test
// then calls once per row.
class TaskEndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data()
    {
        addRequestColumns();

        QTest::newRow("tasks") << "loadTasks"
                               << "GET"
                               << "/api/tasks"
                               << ""
                               << "";
        // arg() puts the due date in place of %1. No status was passed to the call, yet the body
        // is expected with "NEW".
        QTest::newRow("create")
            << "createTask"
            << "POST"
            << "/api/tasks"
            << ""
            << QString(R"({"title":"Qo'ng'iroq qilish","description":"narx haqida",)"
                       R"("dueDate":"%1","counterpartyId":"C1","priority":"HIGH","status":"NEW"})")
                   .arg(due);
        QTest::newRow("create, empty description")
            << "createTask:bare"
            << "POST"
            << "/api/tasks"
            << ""
            << R"({"title":"Sanash","priority":"NORMAL","status":"NEW"})";
        QTest::newRow("create, status given") << "createTask:status"
                                              << "POST"
                                              << "/api/tasks"
                                              << ""
                                              << R"({"title":"Sanash","priority":"LOW","status":"DONE"})";
        // The status goes out in every update row; unset fields are left out, so they are not
        // overwritten by accident.
        QTest::newRow("status change alone") << "updateTask"
                                             << "PUT"
                                             << "/api/tasks/T%2F1"
                                             << ""
                                             << R"({"status":"DONE"})";
        // arg() works on the body only. The %2F1 in the path is a separate column and must stay
        // out of that string, or it would be read as a place marker.
        QTest::newRow("update, empty description sent")
            << "updateTask:all"
            << "PUT"
            << "/api/tasks/T%2F1"
            << ""
            << QString(R"({"title":"Sanash","description":"","dueDate":"%1","status":"IN_PROGRESS",)"
                       R"("priority":"URGENT"})")
                   .arg(due);
        QTest::newRow("update, due date cleared") << "updateTask:clearDue"
                                                  << "PUT"
                                                  << "/api/tasks/T%2F1"
                                                  << ""
                                                  << R"({"dueDate":null,"status":"NEW"})";
        QTest::newRow("delete") << "deleteTask"
                                << "DELETE"
                                << "/api/tasks/T%2F1"
                                << ""
                                << "";
        QTest::newRow("notifications") << "notifications"
                                       << "GET"
                                       << "/api/notifications"
                                       << ""
                                       << "";
        QTest::newRow("mark read") << "markNotificationsRead"
                                   << "POST"
                                   << "/api/notifications"
                                   << ""
                                   << "";
    }
    void requests() { checkRequest(run); }

    void outcomes_data()
    {
        addOutcomeColumns();

        // T1 has done true and no status, and is read as DONE; T2 takes its status as given and is
        // not done.
        addOutcomes(
            "loadTasks",
            R"(200 {"data":[{"id":"T1","title":"A","done":true},{"id":"T2","status":"IN_PROGRESS"}]})",
            R"([{"id":"T1","status":"DONE","done":true},{"id":"T2","status":"IN_PROGRESS","done":false}])",
            "[]", "[]", "[]", "[]");
        // One bad record empties the whole list: T1 is not returned alone.
        QTest::newRow("tasks: one without an id") << "loadTasks"
                                                  << R"(200 {"data":[{"id":"T1"},{"title":"B"}]})"
                                                  << "[]";
        // The due date must be a text. A number fails the read in the same way, although the
        // record has its id.
        QTest::newRow("tasks: a due date that is a number") << "loadTasks"
                                                            << R"(200 {"data":[{"id":"T1","dueDate":5}]})"
                                                            << "[]";

        // The next-to-last expectation is ok(), where creating a supplier order expects the server
        // error: saving a task does not depend on reading the reply.
        addOutcomes("createTask", "201 {}", ok(), err("E"), err("Saqlanmadi"), ok(),
                    err("Tarmoq xatosi — internet kerak"));
        QTest::newRow("create: 200") << "createTask"
                                     << "200 {}" << ok();
        addOutcomes("updateTask", "200 {}", ok(), err("E"), err("Saqlanmadi"), ok(), err("Tarmoq xatosi"));
        // Updating takes 200 but not 201, while creating a task takes both.
        QTest::newRow("update: 201 is a refusal") << "updateTask"
                                                  << "201 {}" << err("Saqlanmadi");
        QTest::newRow("update: 201 with error") << "updateTask"
                                                << R"(201 {"error":"X"})" << err("X");

        // The result is a bare true or false, so the reply's error text does not reach the caller.
        addOutcomes("deleteTask", "200 {}", "true", "false", "false", "true", "false");
        // A 204 counts as a failure here, though in HTTP it is a success without a body.
        QTest::newRow("delete: 204") << "deleteTask"
                                     << "204"
                                     << "false";

        // A failed read (null) is told from an empty answer.
        const QString nothing = "null";
        // A fractional unread count is cut, not rounded: 2.9 gives 2.
        addOutcomes(
            "notifications",
            R"(200 {"items":[{"type":"db","read":false,"label":"Kam qoldi","href":"/products/P1"}],"unread":2.9})",
            R"({"items":[{"type":"db","read":false,"label":"Kam qoldi","href":"/products/P1"}],"unread":2})",
            nothing, nothing, nothing, nothing);
        QTest::newRow("notifications: none") << "notifications"
                                             << R"(200 {"items":[],"unread":0})"
                                             << R"({"items":[],"unread":0})";
        // unread is taken from the reply, not counted from the items: 3 stands beside an empty
        // list.
        QTest::newRow("notifications: unread alone") << "notifications"
                                                     << R"(200 {"unread":3})"
                                                     << R"({"items":[],"unread":3})";
        // A missing items member is fine, but one of the wrong kind fails the whole read, even
        // with a good unread count.
        QTest::newRow("notifications: items an object") << "notifications"
                                                        << R"(200 {"items":{},"unread":3})" << nothing;
        QTest::newRow("notifications: unread a word") << "notifications"
                                                      << R"(200 {"items":[],"unread":"uch"})" << nothing;
        // Neither member present: an answer with none, as their defaults say.
        QTest::newRow("notifications: under data") << "notifications"
                                                   << R"(200 {"data":{"items":[{}],"unread":1}})"
                                                   << R"({"items":[],"unread":0})";

        // Null is expected for failures too, so a caller cannot learn from this operation whether
        // the marking worked.
        addOutcomes("markNotificationsRead", "200 {}", "null", "null", "null", "null", "null");
    }
    void outcomes() { checkOutcome(run); }

    void malformedRepliesNeverCrash() { checkMalformed(run, allOps); }
};

} // namespace test_task_endpoints

using test_task_endpoints::TaskEndpointsTest;
// The using line above lets the macro name the class without its namespace. The .moc include must
// follow the class, whose Q_OBJECT code it holds.
QTEST_MAIN(TaskEndpointsTest)
#include "test_task_endpoints.moc"
