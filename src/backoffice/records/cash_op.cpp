#include "backoffice/records/cash_op.h"

#include "backoffice/records/record_reader.h"

QDateTime CashOp::time() const
{
    return date ? QDateTime::fromString(*date, Qt::ISODateWithMs) : QDateTime();
}

std::optional<CashOp> CashOp::fromJson(const QJsonObject &json)
{
    records::Numbers numbers(json);
    CashOp op;
    op.type = json::text(json, QStringLiteral("type"));
    op.amount = numbers.number(QStringLiteral("amount"));
    if (!numbers.ok())
        return std::nullopt;
    op.date = json::textOpt(json, QStringLiteral("date"));
    op.comment = json::text(json, QStringLiteral("comment"));
    const QJsonObject shift = records::member(json, QStringLiteral("shift"));
    op.shiftNumber = records::written(shift, QStringLiteral("number"));
    op.pointName =
        json::textOpt(records::member(shift, QStringLiteral("retailPoint")), QStringLiteral("name"));
    return op;
}
