#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

// One product a search on the server found.
struct ProductHit
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name READ nameText CONSTANT)
public:
    QString id; // empty when not a text: such a product cannot be added
    std::optional<QString> name;
    QString imageUrl;
    std::optional<QString> productNumber; // a text, or a number written whole when it is
    QString article;
    QString barcode;
    std::optional<double> salePriceBase;
    std::optional<double> salePrice;
    double available = 0;
    std::optional<double> totalStock; // over every warehouse, when the server sums it

    QString nameText() const { return name.value_or(QString()); }
    // "salePriceBase", else "salePrice", else 0.
    double price() const { return salePriceBase.value_or(salePrice.value_or(0)); }
    // "totalStock", else "available", else 0.
    double stock() const { return totalStock.value_or(available); }

    static std::optional<ProductHit> fromJson(const QJsonObject &json);
    // What a sheet closes with: the record itself, or a product map.
    static std::optional<ProductHit> fromVariant(const QVariant &value);
    bool operator==(const ProductHit &) const = default;
};
Q_DECLARE_METATYPE(ProductHit)
