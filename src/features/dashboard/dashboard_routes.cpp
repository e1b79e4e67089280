/*
 * Opens the profit, sales, cash and search screens by pushing their routes. Each coroutine waits
 * for its push and hands back no result; the navigator is held by reference, so it must outlive
 * the wait.
 */
#include "features/dashboard/dashboard_routes.h"

#include "core/navigator.h"
#include "core/routes.h"

#include <QVariantMap>

namespace DashboardRoutes {

QCoro::Task<> openProfit(Navigator &navigator)
{
    co_await navigator.push(Routes::url(Routes::Profit));
}

QCoro::Task<> openSalesDrill(Navigator &navigator, QString title, DateRange range)
{
    const QVariantMap props{{QStringLiteral("screenTitle"), title}, {QStringLiteral("range"), QVariant::fromValue(range)}};
    co_await navigator.push(Routes::url(Routes::SalesDrill), props);
}

QCoro::Task<> openKassaDrill(Navigator &navigator, DateRange range)
{
    // The variant holds a DateRange itself, the type DrillScreenState::setInitialRange tests for.
    const QVariantMap props{{QStringLiteral("range"), QVariant::fromValue(range)}};
    co_await navigator.push(Routes::url(Routes::KassaDrill), props);
}

QCoro::Task<> openGlobalSearch(Navigator &navigator)
{
    co_await navigator.push(Routes::url(Routes::GlobalSearch));
}

} // namespace DashboardRoutes
