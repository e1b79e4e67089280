/*
 * Reads one notification from JSON, refusing no object; a "read" that is not a boolean stays
 * unset, and unread() is then false.
 */
#include "backoffice/records/notification.h"

#include "backoffice/reply.h"

std::optional<Notification> Notification::fromJson(const QJsonObject &json)
{
    Notification n;
    n.type = json::text(json, QStringLiteral("type"));
    n.label = json::text(json, QStringLiteral("label"));
    n.href = json::text(json, QStringLiteral("href"));
    const QJsonValue read = json.value(QStringLiteral("read"));
    if (read.isBool())
        n.read = read.toBool();
    return n;
}
