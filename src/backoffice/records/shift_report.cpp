#include "backoffice/records/shift_report.h"

#include "backoffice/records/record_reader.h"

std::optional<ShiftReport> ShiftReport::fromJson(const QJsonObject &json, const QStringList &order)
{
    ShiftReport r;
    r.status = json::text(json, QStringLiteral("status"));
    r.openedAt = json::textOpt(json, QStringLiteral("openedAt"));
    r.cashierName = json::text(records::member(json, QStringLiteral("cashier")), QStringLiteral("name"));
    const QJsonObject s = records::member(json, QStringLiteral("summary"));
    r.salesCount = json::number(s, QStringLiteral("salesCount"));
    r.salesTotal = json::number(s, QStringLiteral("salesTotal"));
    r.cashSales = json::number(s, QStringLiteral("cashSales"));
    r.cashIn = json::number(s, QStringLiteral("cashIn"));
    r.cashOut = json::number(s, QStringLiteral("cashOut"));
    r.returnsCount = json::number(s, QStringLiteral("returnsCount"));
    r.returnsTotal = json::number(s, QStringLiteral("returnsTotal"));
    r.expectedCash = json::number(s, QStringLiteral("expectedCash"));
    const QJsonObject byType = records::member(s, QStringLiteral("byPaymentType"));
    QStringList codes;
    for (const QString &code : order)
        if (byType.contains(code) && !codes.contains(code))
            codes.append(code);
    for (const QString &code : byType.keys())
        if (!codes.contains(code))
            codes.append(code);
    for (const QString &code : codes) {
        const QJsonObject slot = records::member(byType, code);
        r.payments.append({code, json::number(slot, QStringLiteral("count")),
                           json::number(slot, QStringLiteral("amount"))});
    }
    return r;
}
