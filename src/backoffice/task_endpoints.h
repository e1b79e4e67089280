#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/notification.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/task_item.h"
#include "backoffice/write_request.h"

#include <QJsonValue>
#include <QList>
#include <optional>

// A new task. `dueDate` is a local date and time in ISO-8601 without a zone,
// sent as given.
struct NewTask
{
    std::optional<QString> counterpartyId;
    std::optional<QString> dueDate;
    QString priority;
    QString title;
    std::optional<QString> description; // an empty one is left out
    QString status = QStringLiteral("NEW");

    // {"title", "description"?, "dueDate"?, "counterpartyId"?, "priority", "status"}
    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// A change to a saved task: only the fields given are sent, so a status
// change alone sends "status" alone.
struct TaskChange
{
    QString id;
    QString status;
    std::optional<QString> title;
    std::optional<QString> description; // an empty one is sent: it clears the saved one
    std::optional<QString> dueDate;
    bool clearDue = false; // without a date: send null, which clears the saved one
    std::optional<QString> priority;

    // {"title"?, "description"?, "dueDate"?, "status", "priority"?}; the id goes in the path.
    OrderedJson toJson() const;
    QByteArray keyContent() const { return id.toUtf8() + ' ' + toJson().keyContent(); }
};

// The organisation's tasks and the signed-in user's notifications.
class TaskEndpoints : public EndpointFamily<TaskEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    QCoro::Task<QList<TaskItem>> loadTasks();
    // The same, telling a failed read from an empty answer.
    QCoro::Task<records::ListRead<TaskItem>> readTasks();
    QCoro::Task<WriteResult> createTask(NewTask task, ActionKey key = {});
    QCoro::Task<WriteResult> updateTask(TaskChange change, ActionKey key = {});
    // The same writes from their parts. `dueDate` of a change: none leaves
    // it out, a null value clears the date, a text sets it.
    QCoro::Task<WriteResult> createTask(std::optional<QString> counterpartyId, std::optional<QString> dueDate,
                                        QString priority, QString title,
                                        std::optional<QString> description = std::nullopt,
                                        QString status = QStringLiteral("NEW"), ActionKey key = {});
    QCoro::Task<WriteResult> updateTask(QString id, QString status,
                                        std::optional<QString> title = std::nullopt,
                                        std::optional<QString> description = std::nullopt,
                                        std::optional<QJsonValue> dueDate = std::nullopt,
                                        std::optional<QString> priority = std::nullopt, ActionKey key = {});
    // True only on status 200.
    QCoro::Task<bool> deleteTask(QString id, ActionKey key = {});

    QCoro::Task<std::optional<NotificationList>> notifications();
    // The outcome is not reported.
    QCoro::Task<> markNotificationsRead(ActionKey key = {});
};

namespace replies {
// The top-level "items" and "unread"; none when either cannot be read.
std::optional<NotificationList> notifications(const Reply &reply);
} // namespace replies
