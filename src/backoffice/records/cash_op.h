#pragma once

#include "backoffice/records/money_move.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One cash operation of a register: money put in ("IN") or taken out
// (any other type, or none).
struct CashOp : MoneyMove
{
    std::optional<QString> shiftNumber; // "shift"."number", a text or a number's digits
    std::optional<QString> pointName;   // "shift"."retailPoint"."name"

    bool isIn() const { return type == u"IN"; }

    static std::optional<CashOp> fromJson(const QJsonObject &json);
    bool operator==(const CashOp &) const = default;
};
