/*
 * Reads one cash operation: readMove fills the part shared with other money moves and alone can
 * refuse it.
 */
#include "backoffice/records/cash_op.h"

#include "backoffice/records/record_reader.h"

std::optional<CashOp> CashOp::fromJson(const QJsonObject &json)
{
    CashOp op;
    if (!op.readMove(json))
        return std::nullopt;
    // The shift only adds details; nothing below refuses the operation.
    const QJsonObject shift = records::member(json, QStringLiteral("shift"));
    op.shiftNumber = records::written(shift, QStringLiteral("number"));
    op.pointName =
        json::textOpt(records::member(shift, QStringLiteral("retailPoint")), QStringLiteral("name"));
    return op;
}
