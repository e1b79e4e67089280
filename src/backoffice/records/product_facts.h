#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// A product's stock in one warehouse.
struct WarehouseStock
{
    Q_GADGET
    Q_PROPERTY(QString warehouse MEMBER warehouse CONSTANT)
    Q_PROPERTY(double quantity MEMBER quantity CONSTANT)
    Q_PROPERTY(double reserved MEMBER reserved CONSTANT)
    Q_PROPERTY(double available READ available CONSTANT)
public:
    QString warehouse = QStringLiteral("—"); // the warehouse's name
    double quantity = 0;
    double reserved = 0;

    // Can be negative.
    double available() const { return quantity - reserved; }

    // One element of the product's "stocks".
    static std::optional<WarehouseStock> fromJson(const QJsonObject &json);
    bool operator==(const WarehouseStock &) const = default;
};
Q_DECLARE_METATYPE(WarehouseStock)

// One movement of a product in or out of a warehouse.
struct ProductMovement
{
    Q_GADGET
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString doc MEMBER doc CONSTANT)
    Q_PROPERTY(QString docType MEMBER docType CONSTANT)
    Q_PROPERTY(QString warehouse MEMBER warehouse CONSTANT)
    Q_PROPERTY(double qty MEMBER qty CONSTANT)
    Q_PROPERTY(double price MEMBER price CONSTANT)
public:
    QString kind; // "in" for incoming, anything else outgoing
    QString doc;  // the document's title
    QString docType;
    QString warehouse;
    std::optional<QString> date; // ISO-8601, as the server wrote it
    double qty = 0;
    double price = 0;

    bool incoming() const { return kind == QLatin1String("in"); }

    static std::optional<ProductMovement> fromJson(const QJsonObject &json);
    bool operator==(const ProductMovement &) const = default;
};
Q_DECLARE_METATYPE(ProductMovement)

// A product group.
struct ProductGroup
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name READ nameText CONSTANT)
public:
    QString id;
    std::optional<QString> name;

    QString nameText() const { return name.value_or(QString()); }

    // None when "id" is missing.
    static std::optional<ProductGroup> fromJson(const QJsonObject &json);
    bool operator==(const ProductGroup &) const = default;
};
Q_DECLARE_METATYPE(ProductGroup)

// A currency the organisation works with.
struct Currency
{
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code CONSTANT)
    Q_PROPERTY(bool isBase MEMBER isBase CONSTANT)
public:
    QString code; // "UZS", "USD", ...
    bool isBase = false;
    QString symbol; // "so'm"; empty when the server gives none
    // So'm for one unit; none when absent or not a number.
    std::optional<double> rate;
    bool isDefault = false;

    // None when "code" is not a text: the code is the currency's id.
    static std::optional<Currency> fromJson(const QJsonObject &json);
    bool operator==(const Currency &) const = default;
};
Q_DECLARE_METATYPE(Currency)
