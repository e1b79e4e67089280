#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// One product as the server stores it, as the product form reads it back.
struct ProductDetail
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
public:
    QString id;
    QString name;
    QString article;
    std::optional<double> productNumber;
    QString barcode;
    std::optional<double> salePrice;
    std::optional<double> buyPrice;
    std::optional<QString> unit;
    std::optional<double> available;
    std::optional<double> minStock;
    std::optional<double> weight;
    QString description;
    std::optional<QString> saleCurrencyCode;
    std::optional<QString> buyCurrencyCode;
    QString imageUrl;
    std::optional<QString> groupId; // a text or a number, as text
    QString countryCode;
    std::optional<QString> supplierId;   // a text or a number, as text
    std::optional<QString> supplierName; // "supplier"."name"

    // None when "id" is missing: a form must never save over a product it
    // could not identify.
    static std::optional<ProductDetail> fromJson(const QJsonObject &json);
    bool operator==(const ProductDetail &) const = default;
};
Q_DECLARE_METATYPE(ProductDetail)
