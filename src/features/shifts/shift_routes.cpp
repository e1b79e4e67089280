/*
 * Builds the addresses and start properties of the shift pages and pushes the report and the list
 * onto the navigator.
 */
#include "features/shifts/shift_routes.h"

#include "core/navigator.h"
#include "core/routes.h"

#include <QJSValue>
#include <QVariantMap>

namespace ShiftRoutes {

QUrl shiftReportScreen()
{
    return Routes::url(Routes::ShiftReport);
}

QUrl shiftsListScreen()
{
    return Routes::url(Routes::ShiftsList);
}

QUrl closeDialog()
{
    return Routes::url(Routes::ShiftCloseDialog);
}

QVariantMap reportProperties(const QString &id, std::optional<qint64> number, bool closable)
{
    // Keys without a value are left out, so the page keeps its defaults: with no shiftId its id
    // stays empty and it reports the open shift.
    QVariantMap p{{QStringLiteral("closable"), closable}};
    if (!id.isEmpty())
        p.insert(QStringLiteral("shiftId"), id);
    if (number)
        p.insert(QStringLiteral("number"), *number);
    return p;
}

// The id is taken by value so the coroutine owns it; the navigator is a reference and must outlive
// the push.
QCoro::Task<> openReport(Navigator &navigator, QString id, std::optional<qint64> number, bool closable)
{
    const QVariantMap props = reportProperties(id, number, closable);
    co_await navigator.push(shiftReportScreen(), props);
}

QCoro::Task<> openList(Navigator &navigator)
{
    co_await navigator.push(shiftsListScreen());
}

} // namespace ShiftRoutes
