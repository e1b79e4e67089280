/*
 * Keeps the loaded tasks and derives the visible rows from them. load() replaces m_tasks from the
 * server, and showFiltered() rebuilds m_rows from it after a load, a tick, a delete or a change of
 * filter or search, so the last two need no request. Row actions go back from a row number to its
 * task through taskAt(), then wait on the server behind the alive() guard.
 */
#include "features/tasks/tasks_screen_state.h"

#include "backoffice/task_endpoints.h"
#include "core/app_context.h"
#include "core/dialogs.h"

QString TasksScreenState::emptyText() const
{
    return m_search.isEmpty() ? QStringLiteral("Hozircha vazifa yo'q")
                              : QStringLiteral("Hech narsa topilmadi");
}

void TasksScreenState::showFiltered()
{
    // tasks::passes() lower-cases the task's texts but not the query, so that is done here;
    // m_search keeps what was typed.
    const QString query = m_search.trimmed().toLower();
    // One moment for the whole pass, so all rows are judged overdue against the same time.
    const QDateTime now = ctx().clock().now();
    QList<TaskRow> rows;
    for (const TaskItem &t : m_tasks)
        if (tasks::passes(t, m_filter, query))
            rows << TaskRow::of(t, now);
    m_rows.replace(rows);
    setEmpty(rows.isEmpty());
    Q_EMIT changed();
}

void TasksScreenState::setFilter(const QString &filter)
{
    // An unknown name is refused here because tasks::passes() would treat it like "all".
    if (filter != u"active" && filter != u"all" && filter != u"done")
        return;
    m_filter = filter;
    showFiltered();
}

void TasksScreenState::setSearch(const QString &text)
{
    m_search = text;
    showFiltered();
}

std::optional<TaskItem> TasksScreenState::taskAt(int row) const
{
    if (row < 0 || row >= m_rows.count())
        return std::nullopt;
    // Row numbers count filtered rows, not m_tasks: with a done task first and an open one second,
    // row 0 under "active" is index 1. The caller gets a copy, which outlives a reload during its
    // wait.
    const QString id = m_rows.at(row).id;
    for (const TaskItem &t : m_tasks)
        if (t.id == id)
            return t;
    return std::nullopt;
}

QCoro::Task<> TasksScreenState::load()
{
    const auto alive = this->alive();
    const LatestRequest::Ticket ticket = m_loads.begin();
    setLoading(true);
    records::ListRead<TaskItem> read = co_await TaskEndpoints::of(ctx()).readTasks();
    // The guard comes first, as m_loads is itself a member. An answer whose ticket is no longer
    // accepted is dropped and leaves the list as it is.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    if (!read) {
        readFailed();
        co_return;
    }
    m_tasks = std::move(*read);
    readDone(false);
    showFiltered();
}

QCoro::Task<> TasksScreenState::toggleDoneTask(int row)
{
    const std::optional<TaskItem> task = taskAt(row);
    if (!task)
        co_return;
    const auto alive = this->alive();
    // Unticking sets NEW, not the status held before the tick: a task taken from IN_PROGRESS to
    // DONE comes back as NEW.
    const QString status = task->done() ? QStringLiteral("NEW") : QStringLiteral("DONE");
    // The box moves at once; the server's word comes after.
    for (TaskItem &t : m_tasks)
        if (t.id == task->id)
            t.status = status;
    showFiltered();
    TaskChange change;
    change.id = task->id;
    change.status = status;
    const ActionKey key = m_toggleKey.keyFor(change);
    const WriteResult result = co_await TaskEndpoints::of(ctx()).updateTask(change, key);
    if (!alive)
        co_return;
    m_toggleKey.settle(result);
    if (result.ok)
        co_return;
    snack(result.error.value_or(QStringLiteral("Saqlanmadi")));
    // The early change is not undone by hand; reading the list again brings back what the server
    // holds.
    load();
}

QCoro::Task<> TasksScreenState::removeTask(int row)
{
    const std::optional<TaskItem> task = taskAt(row);
    if (!task)
        co_return;
    const auto alive = this->alive();
    const QString question = QStringLiteral("«") + task->title + QStringLiteral("» vazifasi o'chirilsinmi?");
    Dialogs &dialogs = ctx().get<Dialogs>();
    const bool sure = co_await dialogs.confirm(QStringLiteral("O'chirish"), question,
                                               QStringLiteral("O'chirish"), QStringLiteral("Yo'q"), true);
    if (!alive || !sure)
        co_return;
    const ActionKey key;
    const bool deleted = co_await TaskEndpoints::of(ctx()).deleteTask(task->id, key);
    if (!alive)
        co_return;
    if (!deleted) {
        snack(QStringLiteral("O'chirilmadi"));
        co_return;
    }
    // Unlike a tick, a delete shows only after the server agreed. The task is found by id because
    // m_tasks may have been replaced meanwhile.
    m_tasks.removeIf([&task](const TaskItem &t) { return t.id == task->id; });
    showFiltered();
}

QCoro::Task<> TasksScreenState::openEditorTask(int row)
{
    const auto alive = this->alive();
    QVariantMap args;
    if (row >= 0) {
        const std::optional<TaskItem> task = taskAt(row);
        // A row that is gone opens nothing; going on without the argument would open the editor
        // for a new task.
        if (!task)
            co_return;
        args.insert(QStringLiteral("task"), QVariant::fromValue(*task));
    }
    const bool saved = co_await open<bool>(Routes::TaskEditor, args, Navigator::Sheet);
    if (alive && saved)
        load();
}
