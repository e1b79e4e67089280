#pragma once

#include "organisation.h"
#include "router.h"

#include <QJsonObject>
#include <QStringList>

// Sums over sales that the sales list, the shifts and the indicators share.
namespace sales {

const QStringList &paymentTypes();
double profit(const QJsonObject &sale);
// Sales of a period as the sales list sums them, with the period's returns.
QJsonObject summary(const Organisation &org, const QList<QJsonObject> &rows, const DemoRequest &r);
// The money side of one shift, as its report and the closing step show it.
QJsonObject shiftSummary(const Organisation &org, const QString &shiftId);

} // namespace sales
