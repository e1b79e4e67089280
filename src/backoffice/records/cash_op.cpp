#include "backoffice/records/cash_op.h"

#include "backoffice/records/record_reader.h"

#include <cmath>

QDateTime CashOp::time() const
{
    return date ? QDateTime::fromString(*date, Qt::ISODateWithMs) : QDateTime();
}

std::optional<CashOp> CashOp::fromJson(const QJsonObject &json)
{
    CashOp op;
    op.type = json::text(json, QStringLiteral("type"));
    const QJsonValue amount = json.value(QStringLiteral("amount"));
    if (amount.isDouble() && std::isfinite(amount.toDouble()))
        op.amount = amount.toDouble();
    op.date = json::textOpt(json, QStringLiteral("date"));
    op.comment = json::text(json, QStringLiteral("comment"));
    const QJsonObject shift = records::member(json, QStringLiteral("shift"));
    op.shiftNumber = records::written(shift, QStringLiteral("number"));
    op.pointName =
        json::textOpt(records::member(shift, QStringLiteral("retailPoint")), QStringLiteral("name"));
    return op;
}
