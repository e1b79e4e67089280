/*
 * Turns records into QJsonValue through one overload set named of, where the argument's type picks
 * the conversion. Three small helpers settle whether a key appears: put looks at whether an
 * optional is set, putText and putNumber at whether a plain value is empty or 0. Two templates at
 * the end carry the same calls over lists and optionals, so a whole result can be passed to of and
 * compared with the JSON parsed from a row. The functions keep no state, and in such a comparison
 * a missing key counts as much as a wrong value.
 */
#pragma once

// The typed records the repository reads, written back as JSON so table rows
// can state a whole result in one text. Optional fields appear only when set.

#include "backoffice/records/listed_product.h"
#include "backoffice/records/notification.h"
#include "backoffice/records/product_detail.h"
#include "backoffice/records/product_facts.h"
#include "backoffice/records/product_hit.h"
#include "backoffice/records/receiving_brief.h"
#include "backoffice/records/sale.h"
#include "backoffice/records/sale_audit_entry.h"
#include "backoffice/records/shift_report.h"
#include "backoffice/records/shift_summary.h"
#include "backoffice/records/signed_in_device.h"
#include "backoffice/records/staff_member.h"
#include "backoffice/records/stock_document.h"
#include "backoffice/records/user_profile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace recordjson {

// Asks whether the optional is set, not what it holds: a set 0 or empty text is written, an unset
// one leaves no key. With salePrice set to 0 the object gets "salePrice": 0. V is deduced from the
// optional, so a plain field does not compile here and needs putText or putNumber.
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
    // The first entry spells out std::pair and so fixes the type of the list; the bare braces
    // after it are converted to that type. These are plain texts, tested for being empty, unlike
    // the optionals below.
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
// The available figure comes from a call on the record instead of a field, so a row also pins down
// what that call gives for the quantity and reserved beside it.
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
    // The keys are not the field names: "warehouse" holds the warehouse's name, and "items" holds
    // a count, not an array as it does for a Sale.
    QJsonObject o{{"id", d.id},           {"number", d.number}, {"warehouse", d.warehouseName},
                  {"items", d.itemCount}, {"total", d.total},   {"comment", d.comment}};
    put(o, "date", d.date);
    return o;
}
inline QJsonValue of(const ReceivingBrief &r)
{
    // Here "counterparty" is the name as text with the id under its own key, whereas a Sale nests
    // both in one object.
    QJsonObject o{{"id", r.id},
                  {"number", r.number},
                  {"counterpartyId", r.counterpartyId},
                  {"counterparty", r.counterpartyName},
                  {"warehouse", r.warehouseName},
                  {"legalEntity", r.legalEntityName},
                  {"items", r.itemCount},
                  {"currency", r.currency},
                  {"rate", r.rate},
                  {"total", r.total},
                  {"paid", r.paid}};
    put(o, "date", r.date);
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
    // These two flags are written whether true or false, so a row has to state both.
    QJsonObject o{{"lowStockNotify", s.lowStockNotify}, {"lowStockEmail", s.lowStockEmail}};
    // The geolocation settings only where they differ from none.
    if (s.geoAttendance)
        o.insert("geoAttendance", true);
    put(o, "workLat", s.workLat);
    put(o, "workLng", s.workLng);
    put(o, "workRadiusM", s.workRadiusM);
    return o;
}

inline QJsonValue of(const StaffMember &m)
{
    QJsonObject o{{"id", m.id}};
    put(o, "name", m.name);
    put(o, "role", m.role);
    put(o, "position", m.position);
    put(o, "lastSeenAt", m.lastSeenAt);
    put(o, "salaryPercent", m.salaryPercent);
    put(o, "salaryWarehouseId", m.salaryWarehouseId);
    return o;
}
inline QJsonValue of(const SalaryBalance &b)
{
    return QJsonObject{{"userId", b.userId}, {"balance", b.balance}};
}
inline QJsonValue of(const WorkEmployee &e)
{
    QJsonObject o{{"id", e.id}};
    put(o, "name", e.name);
    return o;
}
// A confirmation flag appears only when true. A row for an unconfirmed session leaves the key out;
// stating false there would not match.
inline QJsonValue of(const WorkSession &w)
{
    QJsonObject o{{"userId", w.userId}, {"day", w.day}};
    put(o, "checkIn", w.checkIn);
    put(o, "checkOut", w.checkOut);
    if (w.checkInConfirmed)
        o.insert("checkInConfirmed", true);
    if (w.checkOutConfirmed)
        o.insert("checkOutConfirmed", true);
    return o;
}

// For plain texts, which have no unset state: a null and an empty QString are both left out, so a
// row cannot tell them apart.
inline void putText(QJsonObject &o, const char *key, const QString &v)
{
    if (!v.isEmpty())
        o.insert(QLatin1String(key), v);
}
// Drops 0 and nothing else: a negative figure such as -5 is written.
inline void putNumber(QJsonObject &o, const char *key, double v)
{
    if (v != 0)
        o.insert(QLatin1String(key), v);
}

// The id, then each field that is not empty and not 0.
inline QJsonValue of(const ListedProduct &p)
{
    QJsonObject o{{"id", p.id}};
    // groupId goes through putText with the other plain texts here, while ProductDetail passes its
    // groupId to put as an optional.
    for (const auto &[key, text] : {std::pair{"name", p.name},
                                    {"article", p.article},
                                    {"barcode", p.barcode},
                                    {"unit", p.unit},
                                    {"imageUrl", p.imageUrl},
                                    {"saleCurrencyCode", p.saleCurrencyCode},
                                    {"buyCurrencyCode", p.buyCurrencyCode},
                                    {"supplierName", p.supplierName},
                                    {"groupId", p.groupId}})
        putText(o, key, text);
    // An optional among plain fields: a product number set to 0 is still written, while a
    // salePrice of 0 in the list below is not.
    put(o, "productNumber", p.productNumber);
    for (const auto &[key, v] : {std::pair{"salePrice", p.salePrice},
                                 {"available", p.available},
                                 {"minStock", p.minStock},
                                 {"totalStock", p.totalStock},
                                 {"buyPrice", p.buyPrice}})
        putNumber(o, key, v);
    return o;
}
// The id, then each field that is set, not empty and not 0.
inline QJsonValue of(const ProductHit &p)
{
    QJsonObject o{{"id", p.id}};
    put(o, "name", p.name);
    putText(o, "imageUrl", p.imageUrl);
    put(o, "productNumber", p.productNumber);
    putText(o, "article", p.article);
    putText(o, "barcode", p.barcode);
    // Both prices are optionals, so a price set to 0 stays in the result, unlike an available of
    // 0.
    put(o, "salePriceBase", p.salePriceBase);
    put(o, "salePrice", p.salePrice);
    putNumber(o, "available", p.available);
    return o;
}
inline QJsonValue of(const SaleLine &l)
{
    // These four keys are written even when empty or 0, so a row states them for every line.
    QJsonObject o{{"productId", l.productId}, {"name", l.name}, {"quantity", l.quantity}, {"price", l.price}};
    putText(o, "imageUrl", l.imageUrl);
    put(o, "article", l.article);
    put(o, "barcode", l.barcode);
    return o;
}
// The id and lines, then each other field that is set, not empty and not 0;
// "number" as written, the counterparty as {id, name, phone}.
inline QJsonValue of(const Sale &s)
{
    QJsonObject o{{"id", s.id}};
    putText(o, "number", s.numberText);
    put(o, "date", s.date);
    putNumber(o, "total", s.total);
    putNumber(o, "discountAmount", s.discountAmount);
    putNumber(o, "cashbackSpent", s.cashbackSpent);
    put(o, "paid", s.paid);
    putText(o, "paymentType", s.paymentType);
    // When there is a counterparty its id is written even if empty, and its name and phone only
    // when set.
    if (s.counterparty) {
        QJsonObject c{{"id", s.counterparty->id}};
        put(c, "name", s.counterparty->name);
        put(c, "phone", s.counterparty->phone);
        o.insert("counterparty", c);
    }
    put(o, "sellerName", s.sellerName);
    putText(o, "sellerAvatarUrl", s.sellerAvatarUrl);
    put(o, "pointName", s.pointName);
    putText(o, "warehouseId", s.warehouseId);
    if (s.lineCount)
        o.insert("lineCount", *s.lineCount);
    // Lines are converted one at a time because the list template is declared further down and
    // cannot be found from here. The array goes in even when empty, so a sale without lines reads
    // "items": [].
    QJsonArray items;
    for (const SaleLine &l : s.items)
        items.append(of(l));
    o.insert("items", items);
    put(o, "fiscalQrUrl", s.fiscalQrUrl);
    put(o, "fiscalSign", s.fiscalSign);
    put(o, "fiscalReceiptSeq", s.fiscalReceiptSeq);
    put(o, "fiscalTerminalId", s.fiscalTerminalId);
    return o;
}
// The figures that are not 0, and the payments as [code, count, amount].
inline QJsonValue of(const ShiftReport &r)
{
    QJsonObject o;
    putText(o, "status", r.status);
    put(o, "openedAt", r.openedAt);
    putText(o, "cashier", r.cashierName);
    // The list takes its value type from the first entry, salesCount, and the other figures are
    // converted to that type before putNumber sees them, so the choice of first entry matters.
    for (const auto &[key, v] : {std::pair{"salesCount", r.salesCount},
                                 {"salesTotal", r.salesTotal},
                                 {"cashSales", r.cashSales},
                                 {"cashIn", r.cashIn},
                                 {"cashOut", r.cashOut},
                                 {"returnsCount", r.returnsCount},
                                 {"returnsTotal", r.returnsTotal},
                                 {"expectedCash", r.expectedCash}})
        putNumber(o, key, v);
    QJsonArray payments;
    // A payment is read by position: code CASH, count 2 and amount 5000 become ["CASH", 2, 5000].
    // Without payments the key holds [].
    for (const ShiftPayment &p : r.payments)
        payments.append(QJsonArray{p.code, p.count, p.amount});
    o.insert("payments", payments);
    return o;
}

// Keeps the order of the list, so a row checks the order as well; an empty list gives []. The
// overload for a new record belongs above this template, because the call inside finds functions
// of this namespace only if they are declared before it.
template <typename T> QJsonValue of(const QList<T> &list)
{
    QJsonArray out;
    for (const T &t : list)
        out.append(of(t));
    return out;
}
// An unset optional becomes null, while one holding an empty list becomes [], so a row can tell no
// value from no entries. It stands after the list template so that an optional list finds its
// conversion.
template <typename T> QJsonValue of(const std::optional<T> &v)
{
    return v ? of(*v) : QJsonValue(QJsonValue::Null);
}

} // namespace recordjson
