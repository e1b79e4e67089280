#pragma once

#include "backoffice/action_key.h"
#include "backoffice/task_item.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <optional>

// The editor of one task, or of a new one. Emits `saved` once the server
// took it (the sheet closes with true); a refusal keeps everything typed.
class TaskEditorState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // A TaskItem to edit; none for a new task.
    Q_PROPERTY(QVariant task WRITE setTask READ taskValue NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(int priorityIndex READ priorityIndex NOTIFY changed)
    Q_PROPERTY(int statusIndex READ statusIndex NOTIFY changed)
    Q_PROPERTY(QStringList priorityLabels READ priorityLabels CONSTANT)
    Q_PROPERTY(QStringList statusLabels READ statusLabels CONSTANT)
    Q_PROPERTY(bool hasDue READ hasDue NOTIFY changed)
    // "Muddat", or the date as held.
    Q_PROPERTY(QString dueText READ dueText NOTIFY changed)
    // "Kontragent (ixtiyoriy)", or the chosen counterparty's name.
    Q_PROPERTY(QString counterpartyText READ counterpartyText NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
public:
    explicit TaskEditorState(QObject *parent = nullptr);
    ~TaskEditorState() override { endAlive(); }

    QVariant taskValue() const;
    void setTask(const QVariant &value);
    bool isNew() const { return !m_task; }
    QString heading() const;
    QString title() const { return m_title; }
    QString description() const { return m_desc; }
    QString priority() const { return m_priority; }
    QString status() const { return m_status; }
    int priorityIndex() const;
    int statusIndex() const;
    QStringList priorityLabels() const;
    QStringList statusLabels() const;
    bool hasDue() const { return m_due.has_value(); }
    QString dueText() const;
    QString counterpartyText() const;
    bool saving() const { return m_saving; }

    Q_INVOKABLE void setTitle(const QString &text);
    Q_INVOKABLE void setDescription(const QString &text);
    Q_INVOKABLE void setPriorityIndex(int index);
    Q_INVOKABLE void setStatusIndex(int index);
    Q_INVOKABLE void clearDue();
    Q_INVOKABLE void pickDue() { pickDueTask(); }
    Q_INVOKABLE void pickCounterparty() { pickCounterpartyTask(); }
    Q_INVOKABLE void save() { saveTask(); }

    QCoro::Task<> pickDueTask();
    QCoro::Task<> pickCounterpartyTask();
    QCoro::Task<> saveTask();

Q_SIGNALS:
    void changed();
    void saved();

private:
    // The due date as it goes out: a picked day as local midnight without a
    // zone, an unchanged date as it was read.
    std::optional<QString> dueValue() const;

    std::optional<TaskItem> m_task;
    QString m_title;
    QString m_desc;
    QString m_priority = QStringLiteral("NORMAL");
    QString m_status = QStringLiteral("NEW");
    std::optional<QDateTime> m_due;
    bool m_duePicked = false;
    std::optional<QString> m_counterpartyId;
    std::optional<QString> m_counterpartyName;
    bool m_saving = false;
    RetryKey m_saveKey;
};
