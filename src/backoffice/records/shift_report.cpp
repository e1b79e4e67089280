/*
 * Reads a shift's status and summary figures, then arranges its payment lines. The members of
 * "byPaymentType" are first copied into an indexed list; the codes in `order` pick from it, and
 * whatever is left follows in the object's own key order. Picks are remembered by position, so
 * each member yields exactly one payment line.
 */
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
    // Each member as the object holds it: a key that opens with a byte-order
    // mark is listed without the mark and cannot be looked up by name.
    const QJsonObject byType = records::member(s, QStringLiteral("byPaymentType"));
    QList<std::pair<QString, QJsonObject>> members;
    // A member whose value is not an object becomes an empty one, so its line stays with zero
    // figures.
    for (auto it = byType.begin(); it != byType.end(); ++it)
        members.append({it.key(), it.value().toObject()});
    QList<qsizetype> picked;
    // Takes the first unpicked member with this code. A code without a member adds nothing, and a
    // repeated code cannot take the same member twice.
    const auto pick = [&](const QString &code) {
        for (qsizetype i = 0; i < members.size(); ++i) {
            if (members.at(i).first == code && !picked.contains(i)) {
                picked.append(i);
                return;
            }
        }
    };
    for (const QString &code : order)
        pick(code);
    // With members CARD, CASH, QR and the order QR, CASH, picked is 2, 1 and this loop adds 0.
    for (qsizetype i = 0; i < members.size(); ++i)
        if (!picked.contains(i))
            picked.append(i);
    for (qsizetype i : picked) {
        const auto &[code, slot] = members.at(i);
        r.payments.append({code, json::number(slot, QStringLiteral("count")),
                           json::number(slot, QStringLiteral("amount"))});
    }
    return r;
}
