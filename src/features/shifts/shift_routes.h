#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>

class Navigator;

// The pages of the shifts area as navigator routes.
namespace ShiftRoutes {

QUrl shiftReportScreen();
QUrl shiftsListScreen();
QUrl closeDialog();

// The report of a shift; no id: the selected point's open shift; no number:
// that shift's number. Closing is offered only when `closable`.
QVariantMap reportProperties(const QString &id, std::optional<qint64> number, bool closable);
QCoro::Task<> openReport(Navigator &navigator, QString id, std::optional<qint64> number, bool closable);
QCoro::Task<> openList(Navigator &navigator);

} // namespace ShiftRoutes
