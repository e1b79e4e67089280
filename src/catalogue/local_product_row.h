#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

// A local catalogue row travels through the navigator as a page's result.
Q_DECLARE_METATYPE(Product)

namespace stockfmt {
// The stock figure of the card, the picker and the stock screen: "3" for
// whole values, else two decimals ("2.50").
QString quantity(double value);
// Whole so'm grouped by three with single blanks: 12500 -> "12 500".
QString cardMoney(double amount);
} // namespace stockfmt

// One product of the picker or the stock screen, every text ready to bind.
struct LocalProductRow
{
    Q_GADGET
    QML_VALUE_TYPE(localProductRow)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString qtyText MEMBER qtyText CONSTANT)
    Q_PROPERTY(bool inStock MEMBER inStock CONSTANT)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl CONSTANT)
public:
    int index = -1; // into the screen's loaded products
    QString title;
    QString subtitle;
    QString qtyText;
    bool inStock = false; // available above 0
    QString imageUrl;     // absolute, empty without a picture

    friend bool operator==(const LocalProductRow &, const LocalProductRow &) = default;
};
Q_DECLARE_METATYPE(LocalProductRow)

// What the product card shows of a local row; a map so the page takes it as
// a plain property.
namespace productcard {
QVariantMap of(const Product &product);
} // namespace productcard
