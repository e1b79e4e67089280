#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QUrl>

class Navigator;

// Pages of the sales area that other screens open.
namespace SaleRoutes {

QUrl saleEditScreen();

// The sale editor for one loaded sale; true once the edit was saved.
QCoro::Task<bool> editSale(Navigator &navigator, QJsonObject sale);

} // namespace SaleRoutes
