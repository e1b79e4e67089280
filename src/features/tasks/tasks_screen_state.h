#pragma once

#include "backoffice/action_key.h"
#include "backoffice/task_item.h"
#include "features/tasks/task_texts.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QSet>

// The tasks tab: the organisation's tasks filtered by a chip and a search
// over what is loaded, the done box that acts at once (and takes no second
// press until its answer came), delete after a question, and the editor
// sheet.
class TasksScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    // "active", "all" or "done".
    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
public:
    using ScreenState::ScreenState;
    ~TasksScreenState() override { endAlive(); }

    RecordListModelBase *rows() { return &m_rows; }
    const RecordListModel<TaskRow> &shown() const { return m_rows; }
    const QList<TaskItem> &tasks() const { return m_tasks; }
    QString filter() const { return m_filter; }
    QString search() const { return m_search; }
    // Blanks count as a search: nothing passing them is "not found".
    QString emptyText() const;

    Q_INVOKABLE void setFilter(const QString &filter);
    Q_INVOKABLE void setSearch(const QString &text);
    Q_INVOKABLE void reload() { load(); }
    void retry() override { load(); }
    Q_INVOKABLE void toggleDone(int row) { toggleDoneTask(row); }
    Q_INVOKABLE void remove(int row) { removeTask(row); }
    // -1: a new task.
    Q_INVOKABLE void openEditor(int row) { openEditorTask(row); }

    QCoro::Task<> load();
    QCoro::Task<> toggleDoneTask(int row);
    QCoro::Task<> removeTask(int row);
    QCoro::Task<> openEditorTask(int row);

Q_SIGNALS:
    void changed();

private:
    void started() override { load(); }
    void showFiltered();
    // The task of a shown row, by id; none when the row is gone.
    std::optional<TaskItem> taskAt(int row) const;

    QList<TaskItem> m_tasks;
    QString m_filter = QStringLiteral("active");
    QString m_search;
    RecordListModel<TaskRow> m_rows;
    LatestRequest m_loads;
    RetryKey m_toggleKey;
    // The tasks whose tick is on its way: their box waits for the answer.
    QSet<QString> m_toggling;
};
