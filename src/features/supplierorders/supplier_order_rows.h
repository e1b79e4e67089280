#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#ifndef Q_MOC_RUN
#include "backoffice/records/supplier_order.h"
#endif

namespace supplierorders {
// Whole, thousands apart with a no-break space: 1234567.5 -> "1 234 568".
QString whole(double value);
// "Yangi", "Qabul qilingan" or "Bekor qilingan".
QString statusLabel(const SupplierOrder &order);
// The colour role of the status: "warning", "success" or "muted".
QString statusTone(const SupplierOrder &order);
// What the detail sheet shows of an order, as the sheet's properties.
QVariantMap sheetProperties(const SupplierOrderDetail &detail);
} // namespace supplierorders

// A row of the orders list, every text ready to bind.
struct SupplierOrderRow
{
    Q_GADGET
    QML_VALUE_TYPE(supplierOrderRow)
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString amount MEMBER amount CONSTANT)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel CONSTANT)
    Q_PROPERTY(QString statusTone MEMBER statusTone CONSTANT)
public:
    QString number;
    QString title;    // the supplier, or "—"
    QString subtitle; // "05.03.2026 14:07:09 · 3 ta mahsulot"
    QString amount;   // "1 250 so'm"
    QString statusLabel;
    QString statusTone;

    static SupplierOrderRow of(const SupplierOrder &order);
    friend bool operator==(const SupplierOrderRow &, const SupplierOrderRow &) = default;
};
Q_DECLARE_METATYPE(SupplierOrderRow)

// One line of a reorder draft as typed.
struct DraftLine
{
    QString productId;
    QString name;
    double available = 0;
    double minStock = 0;
    QString qtyText;
    QString priceText;

    // 0 for a text that does not read as a number.
    double quantity() const;
    double price() const;
    double total() const { return quantity() * price(); }
    static DraftLine of(const ReorderLine &line);
};

// A draft line, every text ready to bind.
struct DraftLineRow
{
    Q_GADGET
    QML_VALUE_TYPE(draftLineRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString stockText MEMBER stockText CONSTANT)
    Q_PROPERTY(QString qtyText MEMBER qtyText CONSTANT)
    Q_PROPERTY(QString priceText MEMBER priceText CONSTANT)
    Q_PROPERTY(QString totalText MEMBER totalText CONSTANT)
public:
    QString name;      // "—" when the server gave none
    QString stockText; // "Qoldiq: 4 · min: 10.25"
    QString qtyText;
    QString priceText;
    QString totalText; // "1 001 so'm"

    static DraftLineRow of(const DraftLine &line);
    friend bool operator==(const DraftLineRow &, const DraftLineRow &) = default;
};
Q_DECLARE_METATYPE(DraftLineRow)
