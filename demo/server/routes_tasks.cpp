/*
 * Registers the request handlers for tasks and notifications, all working on the tables of one
 * Organisation. A task write builds or copies a JSON row, checks its fields through pick and
 * dueDate, and calls put last, so a refusal on the way leaves the table as it was. Replies that
 * carry a task pass through taskView, whose added fields are not written back. Notifications are
 * shared rows, and each holds the ids of the users who have read it.
 */
#include "routes.h"
#include "views.h"

namespace {
using views::str;

const QString kNoTask = QStringLiteral("Vazifa topilmadi");
const QStringList kStatuses{"NEW", "IN_PROGRESS", "DONE", "CANCELLED"};
const QStringList kPriorities{"LOW", "NORMAL", "HIGH", "URGENT"};

QJsonObject taskView(const Organisation &org, const QJsonObject &t)
{
    QJsonObject out = t;
    const QJsonValue cp = views::ref(org.counterparties, str(t, "counterpartyId"));
    out.insert(QStringLiteral("counterparty"), cp);
    if (cp.isObject())
        out.insert(QStringLiteral("counterpartyName"), cp.toObject().value(QStringLiteral("name")));
    // Derived from the status on each reply, so the two cannot disagree: DONE gives true,
    // CANCELLED gives false.
    out.insert(QStringLiteral("done"), str(t, "status") == QLatin1String("DONE"));
    return out;
}

QString pick(const Fields &f, const QString &key, const QStringList &allowed, const QString &def)
{
    // The default goes through the same check as sent text, so an empty default makes the field
    // mandatory: without a sent status, "NEW" yields NEW, while {} ends in the 400.
    const QString v = f.optText(key).value_or(def);
    if (!allowed.contains(v))
        refuse(400, QStringLiteral("\"%1\" noto'g'ri").arg(key));
    return v;
}

// Due dates come as local times without a zone; anything else that parses is
// kept too. A null clears the date.
void dueDate(const Fields &f, QJsonObject &t)
{
    // An absent key reads as undefined, not null, so an update that does not mention dueDate keeps
    // the stored date.
    if (f.object().value(QStringLiteral("dueDate")).isNull()) {
        t.remove(QStringLiteral("dueDate"));
        return;
    }
    const auto due = f.optText(QStringLiteral("dueDate"));
    if (!due)
        return;
    if (!QDateTime::fromString(*due, Qt::ISODateWithMs).isValid())
        refuse(400, QStringLiteral("Muddat noto'g'ri"));
    t.insert(QStringLiteral("dueDate"), *due);
}

bool readBy(const QJsonObject &n, const QString &userId)
{
    return n.value(QStringLiteral("readBy")).toArray().contains(userId);
}
} // namespace

void addTaskRoutes(RouteContext c)
{
    // The handlers capture this reference and run after the function has returned, so the
    // organisation must outlive the router.
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("GET", "/api/tasks", [&org](DemoRequest &) {
        return DemoReply::data(views::array(views::newestFirst(org.tasks.rows(), QStringLiteral("createdAt")),
                                            [&org](const QJsonObject &t) { return taskView(org, t); }));
    });

    r.add("POST", "/api/tasks", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        QJsonObject t{
            {QStringLiteral("id"), org.newId(QStringLiteral("tsk"))},
            {QStringLiteral("title"), f.text(QStringLiteral("title")).trimmed()},
            {QStringLiteral("priority"), pick(f, QStringLiteral("priority"), kPriorities, "NORMAL")},
            {QStringLiteral("status"), pick(f, QStringLiteral("status"), kStatuses, "NEW")},
            {QStringLiteral("createdAt"), org.nowIso()},
            {QStringLiteral("createdById"), req.user.id}};
        if (const auto d = f.optText(QStringLiteral("description")); d && !d->isEmpty())
            t.insert(QStringLiteral("description"), *d);
        dueDate(f, t);
        if (const auto cp = f.optText(QStringLiteral("counterpartyId"))) {
            // Called for its check alone: an unknown id is refused before the task is stored.
            org.counterparties.require(*cp, QStringLiteral("Kontragent topilmadi"));
            t.insert(QStringLiteral("counterpartyId"), *cp);
        }
        org.tasks.put(t);
        return DemoReply::data(taskView(org, t), 201);
    });

    r.add("PUT", "/api/tasks/:id", [&org](DemoRequest &req) {
        // This is a copy of the row; the edits below reach the table only through put.
        QJsonObject t = org.tasks.require(req.param("id"), kNoTask);
        const Fields f = req.fields();
        // The empty default makes status mandatory in every update, while priority and title
        // change only when sent.
        t.insert(QStringLiteral("status"), pick(f, QStringLiteral("status"), kStatuses, {}));
        if (f.has(QStringLiteral("priority")))
            t.insert(QStringLiteral("priority"), pick(f, QStringLiteral("priority"), kPriorities, {}));
        if (f.has(QStringLiteral("title")))
            t.insert(QStringLiteral("title"), f.text(QStringLiteral("title")).trimmed());
        if (const auto d = f.optText(QStringLiteral("description")))
            t.insert(QStringLiteral("description"), *d);
        dueDate(f, t);
        org.tasks.put(t);
        return DemoReply::data(taskView(org, t));
    });

    r.add("DELETE", "/api/tasks/:id", [&org](DemoRequest &req) {
        // remove merely returns false for an unknown id, so this call is what produces the 404.
        org.tasks.require(req.param("id"), kNoTask);
        org.tasks.remove(req.param("id"));
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), req.param("id")}});
    });

    r.add("GET", "/api/notifications", [&org](DemoRequest &req) {
        QJsonArray items;
        int unread = 0;
        for (const QJsonObject &n :
             views::newestFirst(org.notifications.rows(), QStringLiteral("createdAt"))) {
            QJsonObject v = n;
            // The list of readers becomes one flag for the requesting user, which keeps other
            // users' ids out of the reply.
            v.remove(QStringLiteral("readBy"));
            v.insert(QStringLiteral("read"), readBy(n, req.user.id));
            unread += readBy(n, req.user.id) ? 0 : 1;
            items.append(v);
        }
        return DemoReply::json(200, {{QStringLiteral("items"), items}, {QStringLiteral("unread"), unread}});
    });

    r.add("POST", "/api/notifications", [&org](DemoRequest &req) {
        // rows() builds a separate list, so calling put inside the loop does not disturb the
        // iteration.
        for (QJsonObject n : org.notifications.rows()) {
            // Skipping these keeps each user id in readBy once, however often the request is
            // repeated.
            if (readBy(n, req.user.id))
                continue;
            QJsonArray by = n.value(QStringLiteral("readBy")).toArray();
            by.append(req.user.id);
            n.insert(QStringLiteral("readBy"), by);
            org.notifications.put(n);
        }
        return DemoReply::json(200, {{QStringLiteral("ok"), true}});
    });
}
