#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

// One payment type's line of a shift's summary.
struct ShiftPayment
{
    QString code;
    double count = 0;
    double amount = 0;

    bool operator==(const ShiftPayment &) const = default;
};

// A shift's report: the shift and the summary of its sales. Every figure
// that is not a finite number reads as 0; the report itself never fails.
struct ShiftReport
{
    QString status;                  // "OPEN" or another code; empty when none came
    std::optional<QString> openedAt; // ISO-8601, as the server wrote it
    QString cashierName;             // "cashier"."name"
    // "summary"
    double salesCount = 0;
    double salesTotal = 0;
    double cashSales = 0;
    double cashIn = 0;
    double cashOut = 0;
    double returnsCount = 0;
    double returnsTotal = 0;
    double expectedCash = 0;
    // "summary"."byPaymentType": one per member, those of `order` first in
    // that order, then the others.
    QList<ShiftPayment> payments;

    // `order`: the payment codes as the server wrote them, which QJsonObject does not keep.
    static std::optional<ShiftReport> fromJson(const QJsonObject &json, const QStringList &order = {});
    bool operator==(const ShiftReport &) const = default;
};
Q_DECLARE_METATYPE(ShiftReport)
