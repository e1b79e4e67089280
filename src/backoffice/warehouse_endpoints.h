#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/reply.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// A warehouse as the document editors and the settings offer it.
struct WarehouseRef
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString id;
    QString name;

    // None unless both "id" and "name" are texts.
    static std::optional<WarehouseRef> fromJson(const QJsonObject &o);
};

// The organisation's warehouses.
class WarehouseEndpoints : public EndpointFamily<WarehouseEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    // Empty when the read failed or a warehouse could not be read.
    QCoro::Task<QList<WarehouseRef>> loadWarehouses();
    // The same, none when the read failed or a warehouse could not be read.
    QCoro::Task<std::optional<QList<WarehouseRef>>> readWarehouses();
};

namespace replies {
// "data": the warehouses; none when it or one of them cannot be read.
std::optional<QList<WarehouseRef>> warehouses(const Reply &reply);
} // namespace replies
