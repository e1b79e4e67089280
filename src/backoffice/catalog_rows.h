#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

// Server objects of the catalogue and retail-point lists as local rows.
// None when a required key is missing or any value has another kind.
std::optional<ProductsCompanion> productRow(const QJsonObject &json, const QString &pointId);
std::optional<RetailPointsCompanion> pointRow(const QJsonObject &json, const QDateTime &syncedAt);

// A whole catalogue reply body: every element of its "data" list as a row of
// the point, or none when the body, the list or any element is unreadable.
// Runs off the UI thread.
std::optional<QList<ProductsCompanion>> catalogRows(const QByteArray &body, const QString &pointId);
