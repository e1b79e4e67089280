/*
 * Builds one audit entry from a JSON object; a missing or wrong-typed field takes its default, and
 * no input is refused.
 */
#include "backoffice/records/sale_audit_entry.h"

#include "backoffice/reply.h"

std::optional<SaleAuditEntry> SaleAuditEntry::fromJson(const QJsonObject &json)
{
    SaleAuditEntry e;
    e.action = json::text(json, QStringLiteral("action"));
    e.userName = json::text(json, QStringLiteral("userName"));
    e.createdAt = json::textOpt(json, QStringLiteral("createdAt"));
    e.details = json::text(json, QStringLiteral("details"));
    return e;
}
