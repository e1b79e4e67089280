#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// A task. Status and priority keep whatever text the server sends
// ("NEW", "IN_PROGRESS", "DONE", "CANCELLED"; "LOW", "NORMAL", "HIGH", "URGENT").
struct TaskItem
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString description READ descriptionText CONSTANT)
    Q_PROPERTY(QString status MEMBER status CONSTANT)
    Q_PROPERTY(QString priority MEMBER priority CONSTANT)
    Q_PROPERTY(QDateTime dueDate READ dueDateOrInvalid CONSTANT)
    Q_PROPERTY(QString counterpartyId READ counterpartyIdText CONSTANT)
    Q_PROPERTY(QString counterpartyName READ counterpartyNameText CONSTANT)
    Q_PROPERTY(bool done READ done CONSTANT)
public:
    QString id;
    QString title;
    std::optional<QString> description;
    QString status = QStringLiteral("NEW");
    QString priority = QStringLiteral("NORMAL");
    std::optional<QDateTime> dueDate;
    std::optional<QString> counterpartyId;
    std::optional<QString> counterpartyName;

    bool done() const { return status == QLatin1String("DONE"); }

    QString descriptionText() const { return description.value_or(QString()); }
    QDateTime dueDateOrInvalid() const { return dueDate.value_or(QDateTime()); }
    QString counterpartyIdText() const { return counterpartyId.value_or(QString()); }
    QString counterpartyNameText() const { return counterpartyName.value_or(QString()); }

    // None when "id" is not a text or a field has another kind.
    static std::optional<TaskItem> fromJson(const QJsonObject &json);

    friend bool operator==(const TaskItem &, const TaskItem &) = default;
};
Q_DECLARE_METATYPE(TaskItem)
