/*
 * Builds a task from one JSON object through a FieldReader that remembers a bad field, so the
 * fields are read straight through and one check at the end decides.
 */
#include "backoffice/task_item.h"

#include "backoffice/strict_json.h"

std::optional<TaskItem> TaskItem::fromJson(const QJsonObject &json)
{
    FieldReader r(json);
    TaskItem t;
    t.id = r.requiredText(QStringLiteral("id"));
    t.title = r.text(QStringLiteral("title")).value_or(QString());
    t.description = r.text(QStringLiteral("description"));
    // Without a status text the "done" flag decides: true gives DONE, false or no flag gives NEW.
    if (const auto status = r.text(QStringLiteral("status")))
        t.status = *status;
    else
        t.status = r.flag(QStringLiteral("done")).value_or(false) ? QStringLiteral("DONE") : QStringLiteral("NEW");
    t.priority = r.text(QStringLiteral("priority")).value_or(QStringLiteral("NORMAL"));
    t.dueDate = r.time(QStringLiteral("dueDate"));
    t.counterpartyId = r.text(QStringLiteral("counterpartyId"));
    t.counterpartyName = r.text(QStringLiteral("counterpartyName"));
    if (!t.counterpartyName) {
        // Some replies nest the counterparty instead of naming it.
        const QJsonValue nested = r.value(QStringLiteral("counterparty"));
        if (nested.isObject()) {
            // The nested object has its own reader, so its failure must be carried over to r or
            // the final check would miss it.
            FieldReader inner(nested.toObject());
            t.counterpartyName = inner.text(QStringLiteral("name"));
            if (!inner.ok())
                r.fail();
        }
    }
    if (!r.ok())
        return std::nullopt;
    return t;
}
