/*
 * Opens the sale editor through the navigator and turns whatever the page hands back into a plain
 * yes or no.
 */
#include "features/sales/sale_routes.h"

#include "core/navigator.h"

#include <QJSValue>
#include <QVariantMap>

namespace SaleRoutes {

QUrl saleEditScreen()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Sales/SaleEditScreen.qml"));
}

QCoro::Task<bool> editSale(Navigator &navigator, Sale sale)
{
    const QUrl url = saleEditScreen();
    const QVariantMap props{{QStringLiteral("sale"), QVariant::fromValue(sale)}};
    const QVariant result = Navigator::plain(co_await navigator.push(url, props));
    // Only a boolean true counts as saved; an empty or differently typed result gives false.
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

} // namespace SaleRoutes
