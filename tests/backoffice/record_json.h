#pragma once

// The typed records the repository reads, written back as JSON so table rows
// can state a whole result in one text. Optional fields appear only when set.

#include "backoffice/records/notification.h"
#include "backoffice/records/product_detail.h"
#include "backoffice/records/product_facts.h"
#include "backoffice/records/sale_audit_entry.h"
#include "backoffice/records/shift_summary.h"
#include "backoffice/records/signed_in_device.h"
#include "backoffice/records/stock_document.h"
#include "backoffice/records/user_profile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace recordjson {

template <typename V> void put(QJsonObject &o, const char *key, const std::optional<V> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

inline QJsonValue of(const ProductGroup &g)
{
    QJsonObject o{{"id", g.id}};
    put(o, "name", g.name);
    return o;
}
// The id and name, then each other field the server gave.
inline QJsonValue of(const ProductDetail &p)
{
    QJsonObject o{{"id", p.id}, {"name", p.name}};
    for (const auto &[key, text] : {std::pair{"article", p.article},
                                    {"barcode", p.barcode},
                                    {"description", p.description},
                                    {"imageUrl", p.imageUrl},
                                    {"countryCode", p.countryCode}})
        if (!text.isEmpty())
            o.insert(QLatin1String(key), text);
    put(o, "productNumber", p.productNumber);
    put(o, "salePrice", p.salePrice);
    put(o, "buyPrice", p.buyPrice);
    put(o, "unit", p.unit);
    put(o, "available", p.available);
    put(o, "minStock", p.minStock);
    put(o, "weight", p.weight);
    put(o, "saleCurrencyCode", p.saleCurrencyCode);
    put(o, "buyCurrencyCode", p.buyCurrencyCode);
    put(o, "groupId", p.groupId);
    put(o, "supplierId", p.supplierId);
    put(o, "supplierName", p.supplierName);
    return o;
}
inline QJsonValue of(const Currency &c)
{
    return QJsonObject{{"code", c.code}, {"isBase", c.isBase}};
}
inline QJsonValue of(const WarehouseStock &s)
{
    return QJsonObject{{"warehouse", s.warehouse},
                       {"quantity", s.quantity},
                       {"reserved", s.reserved},
                       {"available", s.available()}};
}
inline QJsonValue of(const ProductMovement &m)
{
    QJsonObject o{{"kind", m.kind},           {"doc", m.doc}, {"docType", m.docType},
                  {"warehouse", m.warehouse}, {"qty", m.qty}, {"price", m.price}};
    put(o, "date", m.date);
    return o;
}
inline QJsonValue of(const LegalEntity &e)
{
    return QJsonObject{{"id", e.id}, {"name", e.name}, {"isMain", e.isMain}};
}
inline QJsonValue of(const StockDocument &d)
{
    QJsonObject o{{"id", d.id},           {"number", d.number}, {"warehouse", d.warehouseName},
                  {"items", d.itemCount}, {"total", d.total},   {"comment", d.comment}};
    put(o, "date", d.date);
    return o;
}
inline QJsonValue of(const ShiftSummary &s)
{
    QJsonObject o{{"id", s.id}, {"status", s.status}};
    put(o, "number", s.number);
    put(o, "openedAt", s.openedAt);
    put(o, "sales", s.salesCount);
    return o;
}
inline QJsonValue of(const SaleAuditEntry &e)
{
    QJsonObject o{{"action", e.action}, {"userName", e.userName}, {"details", e.details}};
    put(o, "createdAt", e.createdAt);
    return o;
}
inline QJsonValue of(const UserProfile &p)
{
    return QJsonObject{{"name", p.name},           {"phone", p.phone}, {"position", p.position},
                       {"avatarUrl", p.avatarUrl}, {"email", p.email}, {"role", p.role}};
}
inline QJsonValue of(const OrgSettings &s)
{
    return QJsonObject{{"lowStockNotify", s.lowStockNotify}, {"lowStockEmail", s.lowStockEmail}};
}

template <typename T> QJsonValue of(const QList<T> &list)
{
    QJsonArray out;
    for (const T &t : list)
        out.append(of(t));
    return out;
}
template <typename T> QJsonValue of(const std::optional<T> &v)
{
    return v ? of(*v) : QJsonValue(QJsonValue::Null);
}

} // namespace recordjson
