/*
 * Turns calls about tasks and notifications into requests on the shared frame and reads typed
 * results from the replies. Task writes follow one path: the overloads taking loose parts fill a
 * NewTask or TaskChange and hand it to the overload taking the struct, which builds the body and
 * its WriteRule. Notifications are parsed by a free function that needs only a Reply, so it works
 * without a request.
 */
#include "backoffice/task_endpoints.h"

#include "backoffice/strict_json.h"

#include <cmath>

namespace {
const QString kTasks = QStringLiteral("/api/tasks");
const QString kNotifications = QStringLiteral("/api/notifications");
} // namespace

QCoro::Task<QList<TaskItem>> TaskEndpoints::loadTasks()
{
    // One task that cannot be read empties the whole list.
    co_return records::readListOf<TaskItem>(co_await frame().get(kTasks));
}

QCoro::Task<records::ListRead<TaskItem>> TaskEndpoints::readTasks()
{
    co_return records::readListRead<TaskItem>(co_await frame().get(kTasks));
}

OrderedJson NewTask::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // opt() leaves out the key of an absent value. The description has its own test because an
    // empty text is present and would otherwise be sent.
    body.add(QStringLiteral("title"), title)
        .addIf(description && !description->isEmpty(), QStringLiteral("description"),
               OrderedJson::opt(description))
        .add(QStringLiteral("dueDate"), OrderedJson::opt(dueDate))
        .add(QStringLiteral("counterpartyId"), OrderedJson::opt(counterpartyId))
        .add(QStringLiteral("priority"), priority)
        .add(QStringLiteral("status"), status);
    return body;
}

OrderedJson TaskChange::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // A bare status change to "DONE" gives {"status": "DONE"}: the absent fields drop out and
    // clearDue is false. When both dueDate and clearDue are set, the date wins.
    body.add(QStringLiteral("title"), OrderedJson::opt(title));
    // An empty description is sent: it clears the one saved.
    body.add(QStringLiteral("description"), OrderedJson::opt(description));
    // A null clears the saved date; leaving the key out would keep it.
    if (dueDate)
        body.add(QStringLiteral("dueDate"), *dueDate);
    else if (clearDue)
        body.add(QStringLiteral("dueDate"), nullptr);
    body.add(QStringLiteral("status"), status).add(QStringLiteral("priority"), OrderedJson::opt(priority));
    return body;
}

QCoro::Task<WriteResult> TaskEndpoints::createTask(NewTask task, ActionKey key)
{
    const OrderedJson body = task.toJson();
    WriteRule rule;
    rule.fallback = QStringLiteral("Saqlanmadi");
    rule.created();
    co_return co_await frame().post(kTasks, body, rule, key);
}

QCoro::Task<WriteResult> TaskEndpoints::updateTask(TaskChange change, ActionKey key)
{
    const OrderedJson body = change.toJson();
    WriteRule rule;
    rule.fallback = QStringLiteral("Saqlanmadi");
    rule.network = WriteRule::kNetworkShort;
    // The id goes into the path alone; toJson() does not write it into the body.
    co_return co_await frame().put(kTasks + QLatin1Char('/') + RepositoryFrame::seg(change.id), body, rule,
                                   key);
}

QCoro::Task<WriteResult> TaskEndpoints::createTask(std::optional<QString> counterpartyId,
                                                   std::optional<QString> dueDate, QString priority,
                                                   QString title, std::optional<QString> description,
                                                   QString status, ActionKey key)
{
    // Filled by position, so the order must match the fields of NewTask. The first two have the
    // same type, and swapping them would still compile.
    const NewTask task{counterpartyId, dueDate, priority, title, description, status};
    co_return co_await createTask(task, key);
}

QCoro::Task<WriteResult> TaskEndpoints::updateTask(QString id, QString status, std::optional<QString> title,
                                                   std::optional<QString> description,
                                                   std::optional<QJsonValue> dueDate,
                                                   std::optional<QString> priority, ActionKey key)
{
    TaskChange change;
    change.id = id;
    change.status = status;
    change.title = title;
    change.description = description;
    // Three cases meet here. No value leaves both fields unset and the saved date stays; a JSON
    // null sets only clearDue; a text sets only change.dueDate.
    if (dueDate && dueDate->isString())
        change.dueDate = dueDate->toString();
    change.clearDue = dueDate && dueDate->isNull();
    change.priority = priority;
    co_return co_await updateTask(change, key);
}

QCoro::Task<bool> TaskEndpoints::deleteTask(QString id, ActionKey key)
{
    const Reply reply = co_await frame().del(kTasks + QLatin1Char('/') + RepositoryFrame::seg(id), key);
    co_return !reply.failed && reply.status == 200;
}

std::optional<NotificationList> replies::notifications(const Reply &reply)
{
    // The payload sits at the top level: {"items": [...], "unread": n}.
    if (reply.failed || reply.status != 200 || !reply.isObject())
        return std::nullopt;
    const auto items = payloadList(reply.object(), QStringLiteral("items"));
    const auto unread = payloadNumber(reply.object(), QStringLiteral("unread"));
    // The bound comes before the conversion to int below: 2.0e9 still fits under the int maximum
    // of 2147483647, while an unread of 3.0e9 would overflow and so rejects the whole reply.
    if (!items || !unread || std::abs(*unread) > 2.0e9)
        return std::nullopt;
    // One notification that cannot be read rejects the reply, so the unread number is not paired
    // with a shortened list.
    std::optional<QList<Notification>> read = readRecordsOpt<Notification>(*items);
    if (!read)
        return std::nullopt;
    return NotificationList{std::move(*read), int(*unread)};
}

QCoro::Task<std::optional<NotificationList>> TaskEndpoints::notifications()
{
    const Reply reply = co_await frame().get(kNotifications);
    // The qualifier is needed: inside this method the plain name finds the member, not the parser.
    co_return replies::notifications(reply);
}

QCoro::Task<> TaskEndpoints::markNotificationsRead(ActionKey key)
{
    // Default-constructed rather than OrderedJson::object(), the same form RecordAction uses for a
    // write that sends no body.
    const OrderedJson noBody;
    (void)co_await frame().post(kNotifications, noBody, key);
}
