#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// One cash operation of a register: money put in ("IN") or taken out
// (any other type, or none).
struct CashOp
{
    QString type;                // empty when absent or not a text
    double amount = 0;           // as sent; missing or not a number: 0
    std::optional<QString> date; // ISO-8601, as the server wrote it
    QString comment;
    std::optional<QString> shiftNumber; // "shift"."number", a text or a number's digits
    std::optional<QString> pointName;   // "shift"."retailPoint"."name"

    bool isIn() const { return type == u"IN"; }
    // Invalid when absent or unparsable.
    QDateTime time() const;

    static std::optional<CashOp> fromJson(const QJsonObject &json);
    bool operator==(const CashOp &) const = default;
};
