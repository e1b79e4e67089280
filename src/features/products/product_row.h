#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct CatalogItem;

// One row of the products list, every text ready to bind, so a page of 200
// rows scrolls without work in QML.
struct ProductRow
{
    Q_GADGET
    QML_VALUE_TYPE(productRow)
    Q_PROPERTY(QString productId MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString priceLine MEMBER priceLine CONSTANT)
    Q_PROPERTY(QString details MEMBER details CONSTANT)
    Q_PROPERTY(QString stockText MEMBER stockText CONSTANT)
    Q_PROPERTY(QString minText MEMBER minText CONSTANT)
    Q_PROPERTY(bool low MEMBER low CONSTANT)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
public:
    QString id;
    QString title;     // the name, "—" without one
    QString priceLine; // "12,000 UZS"
    QString details;   // group · barcode · art: … · kod: …
    QString stockText; // "5 dona"
    QString minText;   // "min: 3", empty without a minimum
    bool low = false;
    QString imageUrl;
    bool selected = false;

    static ProductRow of(const CatalogItem &item, bool selected);
    friend bool operator==(const ProductRow &, const ProductRow &) = default;
};
Q_DECLARE_METATYPE(ProductRow)
