#pragma once

#include "backoffice/task_item.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace tasks {

// The editor's choices, in their order: codes and labels.
const QStringList &priorityCodes();
const QStringList &priorityLabels();
const QStringList &statusCodes();
const QStringList &statusLabels();

// The row chip: "URGENT", "HIGH" and "LOW" by name, every other code "Oddiy".
QString priorityLabel(const QString &code);
// The chip's tone for QML: "LOW", "HIGH", "URGENT" or "NORMAL".
QString priorityTone(const QString &code);

// Due and not done before `now`: the moment counts, not the day.
bool overdue(const TaskItem &task, const QDateTime &now);

// The chip filter ("active", "all", "done") and the search (trimmed and
// lower-cased by the caller) over title, description and counterparty.
bool passes(const TaskItem &task, const QString &filter, const QString &query);

} // namespace tasks

// One task as its row shows it.
struct TaskRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(bool done MEMBER done CONSTANT)
    Q_PROPERTY(QString priorityLabel MEMBER priorityLabel CONSTANT)
    Q_PROPERTY(QString priorityTone MEMBER priorityTone CONSTANT)
    Q_PROPERTY(QString dueText MEMBER dueText CONSTANT)
    Q_PROPERTY(bool overdue MEMBER overdue CONSTANT)
    Q_PROPERTY(QString counterpartyName MEMBER counterpartyName CONSTANT)
    Q_PROPERTY(bool toggling MEMBER toggling CONSTANT)
public:
    QString id;
    QString title;
    QString description;
    bool done = false;
    QString priorityLabel;
    QString priorityTone;
    QString dueText; // dd.MM.yyyy in local time; empty without a due date
    bool overdue = false;
    QString counterpartyName;
    bool toggling = false; // its tick is on its way to the server

    static TaskRow of(const TaskItem &task, const QDateTime &now);
    friend bool operator==(const TaskRow &, const TaskRow &) = default;
};
Q_DECLARE_METATYPE(TaskRow)
