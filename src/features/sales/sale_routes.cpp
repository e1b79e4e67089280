#include "features/sales/sale_routes.h"

#include "core/navigator.h"

#include <QVariantMap>

namespace SaleRoutes {

QCoro::Task<bool> editSale(Navigator &navigator, QJsonObject sale)
{
    // The editor is not built yet: a titled page stands in for it.
    const QString number = sale.value(QLatin1String("number")).isDouble()
        ? QString::number(sale.value(QLatin1String("number")).toInteger())
        : QString();
    QVariantMap props;
    props.insert(QStringLiteral("screenTitle"), QStringLiteral("Chek №%1 — tahrir").arg(number));
    co_await navigator.push(QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Home/PlaceholderScreen.qml")), props);
    co_return false;
}

} // namespace SaleRoutes
