/*
 * Supplies the fixed priority and status choices, the tests that decide which tasks are listed,
 * and the conversion of a task into its display row. Codes and labels are parallel lists: the same
 * index must mean the same choice in both, so an entry is added or moved in the two together.
 */
#include "features/tasks/task_texts.h"

namespace tasks {

const QStringList &priorityCodes()
{
    static const QStringList codes{QStringLiteral("LOW"), QStringLiteral("NORMAL"), QStringLiteral("HIGH"),
                                   QStringLiteral("URGENT")};
    return codes;
}

const QStringList &priorityLabels()
{
    static const QStringList labels{QStringLiteral("Past"), QStringLiteral("Oddiy"), QStringLiteral("Yuqori"),
                                    QStringLiteral("Shoshilinch")};
    return labels;
}

const QStringList &statusCodes()
{
    static const QStringList codes{QStringLiteral("NEW"), QStringLiteral("IN_PROGRESS"),
                                   QStringLiteral("DONE"), QStringLiteral("CANCELLED")};
    return codes;
}

const QStringList &statusLabels()
{
    static const QStringList labels{QStringLiteral("Yangi"), QStringLiteral("Jarayonda"),
                                    QStringLiteral("Bajarilgan"), QStringLiteral("Bekor qilingan")};
    return labels;
}

QString priorityTone(const QString &code)
{
    if (code == u"URGENT" || code == u"HIGH" || code == u"LOW")
        return code;
    // Unknown codes fold into NORMAL, which keeps priorityLabel() from looking up index -1:
    // "OTHER" becomes "NORMAL", index 1, "Oddiy".
    return QStringLiteral("NORMAL");
}

QString priorityLabel(const QString &code)
{
    return priorityLabels().at(int(priorityCodes().indexOf(priorityTone(code))));
}

bool overdue(const TaskItem &task, const QDateTime &now)
{
    // A task due at 00:00 today is overdue from just after midnight; one due exactly at `now` is
    // not yet.
    return task.dueDate && !task.done() && *task.dueDate < now;
}

bool passes(const TaskItem &task, const QString &filter, const QString &query)
{
    // Only "active" and "done" narrow the list; every other filter value lets the task through to
    // the search.
    if (filter == u"active" && task.done())
        return false;
    if (filter == u"done" && !task.done())
        return false;
    if (query.isEmpty())
        return true;
    return task.title.toLower().contains(query) || task.descriptionText().toLower().contains(query) ||
           task.counterpartyNameText().toLower().contains(query);
}

} // namespace tasks

TaskRow TaskRow::of(const TaskItem &task, const QDateTime &now)
{
    TaskRow r;
    r.id = task.id;
    r.title = task.title;
    r.description = task.descriptionText();
    r.done = task.done();
    r.priorityLabel = tasks::priorityLabel(task.priority);
    r.priorityTone = tasks::priorityTone(task.priority);
    // The day is the local one: 20:00 UTC on 14.05.2025 reads 15.05.2025 on a computer five hours
    // ahead of UTC.
    if (task.dueDate)
        r.dueText = task.dueDate->toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
    r.overdue = tasks::overdue(task, now);
    r.counterpartyName = task.counterpartyNameText();
    return r;
}
