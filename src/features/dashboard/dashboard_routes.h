#pragma once

#include "core/date_range.h"

#include <QCoroTask>
#include <QString>

class Navigator;

// The period screens and the search as navigator routes.
namespace DashboardRoutes {

QCoro::Task<> openProfit(Navigator &navigator);
QCoro::Task<> openSalesDrill(Navigator &navigator, QString title, DateRange range);
QCoro::Task<> openKassaDrill(Navigator &navigator, DateRange range);
QCoro::Task<> openGlobalSearch(Navigator &navigator);

} // namespace DashboardRoutes
