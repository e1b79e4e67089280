/*
 * Resolves a route to its QML file by searching kTable from the start.
 */
#include "core/routes.h"

QUrl Routes::url(Route route)
{
    for (int i = 0; i < kTableSize; ++i) {
        if (kTable[i].route == route)
            return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/") + QLatin1String(kTable[i].path));
    }
    return {};
}
