#pragma once

#include "backoffice/records/sale.h"

#include <QCoro/QCoroTask>
#include <QUrl>

class Navigator;

// Pages of the sales area that other screens open.
namespace SaleRoutes {

QUrl saleEditScreen();

// The sale editor for one loaded sale; true once the edit was saved.
QCoro::Task<bool> editSale(Navigator &navigator, Sale sale);

} // namespace SaleRoutes
