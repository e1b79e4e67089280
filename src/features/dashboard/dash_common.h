#pragma once

#include <QString>

// What the signed-in user may do on the dashboards and sales screens.
struct DashScope
{
    bool canSeeAll = false; // every seller's sales, administrative product actions
    bool canModify = true;  // edit, return and void sales
    bool operator==(const DashScope &) const = default;
};

// The scope of a role code, compared exactly; no user or no role reads as
// "CASHIER".
DashScope dashScopeOf(const QString &role);
