/*
 * Holds the draft behind the task form and sends it to the server as a new task or as a change to
 * an existing one. setTask() copies a task into the draft fields; the setters and pickers alter
 * those fields and emit changed(). m_task stays as it was set, and its presence decides between
 * create and update in saveTask(), which emits saved() after a good answer. The coroutines take
 * the alive() guard before they wait and touch no member once it has lapsed.
 */
#include "features/tasks/task_editor_state.h"

#include "backoffice/records/customer.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/task_endpoints.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "features/tasks/task_texts.h"
#include "ui/kit_dialogs.h"

TaskEditorState::TaskEditorState(QObject *parent)
    : ScreenState(parent)
{
    setLoading(false);
}

// The task as it was set, not the draft: the setters never write to m_task.
QVariant TaskEditorState::taskValue() const
{
    return m_task ? QVariant::fromValue(*m_task) : QVariant();
}

void TaskEditorState::setTask(const QVariant &value)
{
    m_task = records::fromVariant<TaskItem>(value);
    if (m_task) {
        m_title = m_task->title;
        m_desc = m_task->descriptionText();
        m_priority = m_task->priority;
        m_status = m_task->status;
        m_due = m_task->dueDate;
        // This date came with the task, so dueValue() sends it as read instead of cutting it to
        // midnight.
        m_duePicked = false;
        m_counterpartyId = m_task->counterpartyId;
        m_counterpartyName = m_task->counterpartyName;
    }
    Q_EMIT changed();
}

QString TaskEditorState::heading() const
{
    return m_task ? QStringLiteral("Vazifani tahrirlash") : QStringLiteral("Yangi vazifa");
}

// -1 when the held code is not in the list; m_priority still keeps that code, and a save sends it
// unless another is chosen.
int TaskEditorState::priorityIndex() const
{
    return int(tasks::priorityCodes().indexOf(m_priority));
}

int TaskEditorState::statusIndex() const
{
    return int(tasks::statusCodes().indexOf(m_status));
}

QStringList TaskEditorState::priorityLabels() const
{
    return tasks::priorityLabels();
}

QStringList TaskEditorState::statusLabels() const
{
    return tasks::statusLabels();
}

QString TaskEditorState::dueText() const
{
    // As held: a date the server sent in UTC shows its UTC day.
    return m_due ? m_due->toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("Muddat");
}

QString TaskEditorState::counterpartyText() const
{
    return m_counterpartyName && !m_counterpartyName->isEmpty() ? *m_counterpartyName
                                                                : QStringLiteral("Kontragent (ixtiyoriy)");
}

void TaskEditorState::setTitle(const QString &text)
{
    m_title = text;
    Q_EMIT changed();
}

void TaskEditorState::setDescription(const QString &text)
{
    m_desc = text;
    Q_EMIT changed();
}

void TaskEditorState::setPriorityIndex(int index)
{
    // An index with no code behind it, such as -1, leaves the held choice alone.
    if (index < 0 || index >= tasks::priorityCodes().size())
        return;
    m_priority = tasks::priorityCodes().at(index);
    Q_EMIT changed();
}

void TaskEditorState::setStatusIndex(int index)
{
    if (index < 0 || index >= tasks::statusCodes().size())
        return;
    m_status = tasks::statusCodes().at(index);
    Q_EMIT changed();
}

void TaskEditorState::clearDue()
{
    m_due.reset();
    m_duePicked = false;
    Q_EMIT changed();
}

QCoro::Task<> TaskEditorState::pickDueTask()
{
    const auto alive = this->alive();
    const QDate today = ctx().clock().now().date();
    // From 1 January of last year to 1 January three years ahead: on 14.05.2025 that is 01.01.2024
    // to 01.01.2028.
    const QDate first(today.year() - 1, 1, 1);
    const QDate last(today.year() + 3, 1, 1);
    const QDate initial = m_due ? m_due->date() : today;
    const std::optional<QDate> picked = co_await ctx().get<KitDialogs>().pickDate(initial, first, last);
    // The screen may be destroyed while the picker is open, so the guard is tested before the
    // members are used. A cancelled pick keeps the date held.
    if (!alive || !picked)
        co_return;
    m_due = QDateTime(*picked, QTime(0, 0));
    m_duePicked = true;
    Q_EMIT changed();
}

QCoro::Task<> TaskEditorState::pickCounterpartyTask()
{
    const auto alive = this->alive();
    const std::optional<Customer> picked = co_await showCustomerPicker(ctx().get<Navigator>());
    if (!alive || !picked)
        co_return;
    m_counterpartyId = picked->id;
    m_counterpartyName = picked->name;
    Q_EMIT changed();
}

std::optional<QString> TaskEditorState::dueValue() const
{
    if (!m_due)
        return std::nullopt;
    if (m_duePicked)
        return QDateTime(m_due->date(), QTime(0, 0)).toString(Qt::ISODateWithMs);
    // A day picked as 14.05.2025 went out above as 2025-05-14T00:00:00.000; a date read in UTC
    // keeps its time and its Z here.
    return m_due->toString(Qt::ISODateWithMs);
}

QCoro::Task<> TaskEditorState::saveTask()
{
    // One save at a time: a second press before the answer does nothing. The title is checked
    // before m_saving is set, so a blank one leaves no flag to reset.
    if (m_saving)
        co_return;
    const QString title = m_title.trimmed();
    if (title.isEmpty()) {
        snack(QStringLiteral("Sarlavhani kiriting"));
        co_return;
    }
    const auto alive = this->alive();
    const QString desc = m_desc.trimmed();
    const std::optional<QString> due = dueValue();
    m_saving = true;
    Q_EMIT changed();
    WriteResult result;
    if (!m_task) {
        // Filled by position, so the order must follow the fields of NewTask: two swapped texts
        // would still compile.
        const NewTask task{m_counterpartyId, due, m_priority, title, desc, m_status};
        const ActionKey key = m_saveKey.keyFor(task);
        result = co_await TaskEndpoints::of(ctx()).createTask(task, key);
    } else {
        TaskChange change;
        change.id = m_task->id;
        change.status = m_status;
        change.title = title;
        change.description = desc;
        change.dueDate = due;
        // A date cleared here goes out as null, so the server forgets it too.
        change.clearDue = !due && m_task->dueDate;
        change.priority = m_priority;
        const ActionKey key = m_saveKey.keyFor(change);
        result = co_await TaskEndpoints::of(ctx()).updateTask(change, key);
    }
    if (!alive)
        co_return;
    m_saveKey.settle(result);
    m_saving = false;
    // The busy state ends before saved() goes out, and also after a refusal, so the same draft can
    // be sent again.
    Q_EMIT changed();
    if (result.ok) {
        Q_EMIT saved();
        co_return;
    }
    snack(result.error.value_or(QStringLiteral("Xato")));
}
