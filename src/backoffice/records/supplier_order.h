#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// An order placed with a supplier as the orders list shows it.
struct SupplierOrder
{
    QString id;
    QString number;                // as the server wrote it; empty when none
    std::optional<QString> status; // "SHIPPED", "CANCELLED", anything else is open
    QString supplierName;          // "counterparty"."name"; empty when none
    std::optional<QString> date;   // ISO-8601, as the server wrote it
    qint64 itemCount = 0;          // "_count"."items"
    double total = 0;

    // Neither received nor cancelled: it may still be received or sent.
    bool isOpen() const;
    // None without an id, or when a figure is not a number (a numeric text is one).
    static std::optional<SupplierOrder> fromJson(const QJsonObject &json);
    bool operator==(const SupplierOrder &) const = default;
};
Q_DECLARE_METATYPE(SupplierOrder)

// One line of a supplier order.
struct SupplierOrderLine
{
    QString name; // empty when none
    double quantity = 0;
    double price = 0;
    double total = 0; // quantity × price when the server gave none

    // None when a figure is not a number (a numeric text is one).
    static std::optional<SupplierOrderLine> fromJson(const QJsonObject &json);
    bool operator==(const SupplierOrderLine &) const = default;
};

// A supplier order with its lines, as its detail sheet shows it.
struct SupplierOrderDetail
{
    SupplierOrder order;
    QList<SupplierOrderLine> lines;

    // The id may be absent: the caller knows which order it asked for.
    static std::optional<SupplierOrderDetail> fromJson(const QJsonObject &json);
};
Q_DECLARE_METATYPE(SupplierOrderDetail)

// One product the server proposes to order again.
struct ReorderLine
{
    QString productId;
    QString name; // empty when none
    double available = 0;
    double minStock = 0;
    double quantity = 1;
    double price = 0;

    // None without a product id, or when a figure is not a number.
    static std::optional<ReorderLine> fromJson(const QJsonObject &json);
    bool operator==(const ReorderLine &) const = default;
};

// The server's reorder proposal for one supplier.
struct ReorderDraft
{
    std::optional<QString> warehouseId;
    bool hasTelegram = false;
    QList<ReorderLine> lines;

    // None when a line cannot be read.
    static std::optional<ReorderDraft> fromJson(const QJsonObject &json);
};
Q_DECLARE_METATYPE(ReorderDraft)
