/*
 * Reads one shift of the list; the sales count comes from the nested "_count", and a number that
 * is absent or unusable stays unset, not 0.
 */
#include "backoffice/records/shift_summary.h"

#include "backoffice/records/record_reader.h"

std::optional<ShiftSummary> ShiftSummary::fromJson(const QJsonObject &json)
{
    ShiftSummary s;
    s.id = json::text(json, QStringLiteral("id"));
    s.number = json::numberOpt(json, QStringLiteral("number"));
    s.status = json::text(json, QStringLiteral("status"));
    s.openedAt = json::textOpt(json, QStringLiteral("openedAt"));
    s.salesCount = json::numberOpt(records::member(json, QStringLiteral("_count")), QStringLiteral("sales"));
    return s;
}
