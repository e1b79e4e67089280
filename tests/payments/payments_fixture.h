/*
 * Builds payment records and list answers in the server's JSON form for the tests that include it.
 */
#pragma once

// The payments the register's and the sheet's tests read.

#include "test_context.h"

#include <QJsonArray>
#include <QJsonObject>

namespace paymentstest {

// `more` is copied first, so its id, number and type are overwritten by the arguments. Only an
// amount given there is kept; without one it is 1000.
inline QJsonObject payment(int n, const QString &type = "OUTGOING", const QJsonObject &more = {})
{
    QJsonObject p = more;
    p.insert("id", QStringLiteral("P%1").arg(n));
    p.insert("number", n);
    p.insert("type", type);
    if (!p.contains("amount"))
        p.insert("amount", 1000);
    return p;
}

inline FakeReply data(const QJsonArray &rows)
{
    return FakeReply::json(QJsonObject{{"data", rows}});
}

// Partly allocated: 400 of the 1000 belongs to receiving 12 and invoice 7, which leaves 600
// without an allocation.
inline const QJsonObject kPaid{
    {"id", "P1"},
    {"number", 7},
    {"type", "OUTGOING"},
    {"amount", 1000},
    {"comment", "Avans"},
    {"allocations", QJsonArray{QJsonObject{{"id", "A1"},
                                           {"amount", 400},
                                           {"receiving", QJsonObject{{"number", 12}}},
                                           {"invoice", QJsonObject{{"number", 7}}}}}}};

} // namespace paymentstest
