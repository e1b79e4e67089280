#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/notification.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/task_item.h"

#include <QJsonValue>
#include <QList>
#include <optional>

// The organisation's tasks and the signed-in user's notifications.
class TaskEndpoints : public EndpointFamily<TaskEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    QCoro::Task<QList<TaskItem>> loadTasks();
    // The same, telling a failed read from an empty answer.
    QCoro::Task<records::ListRead<TaskItem>> readTasks();
    // `dueDate` is a local date and time in ISO-8601 without a zone, sent as given.
    QCoro::Task<WriteResult> createTask(std::optional<QString> counterpartyId, std::optional<QString> dueDate,
                                        QString priority, QString title,
                                        std::optional<QString> description = std::nullopt,
                                        QString status = QStringLiteral("NEW"), ActionKey key = {});
    // Only the fields given are sent; a status change alone sends "status" alone.
    // `dueDate`: none leaves it out, a null value clears the date, a text sets it.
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
