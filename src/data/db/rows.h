#pragma once

#include "data/db/db_value.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// Row records: one immutable record per table row, fields in column order.
// Date-times are whole seconds; reading gives local time of that instant.

struct Product
{
    QString id{};
    QString pointId{};
    QString name{};
    std::optional<qint64> productNumber{};
    std::optional<QString> article{};
    std::optional<QString> barcode{};
    QString unit = QStringLiteral("dona");
    std::optional<QString> imageUrl{};
    double salePrice = 0;
    double retailPrice = 0;
    double available = 0;
    QString currency = QStringLiteral("UZS");
    std::optional<QString> groupId{};
    std::optional<QString> groupName{};

    // What the product sells for: the retail price when set, else the sale price.
    double sellingPrice() const { return retailPrice > 0 ? retailPrice : salePrice; }

    QString toString() const;
    QJsonObject toJson() const;
    friend bool operator==(const Product &, const Product &) = default;
};

struct RetailPoint
{
    QString id{};
    QString name{};
    QString warehouseId{};
    std::optional<QString> cashAccountId{};
    std::optional<QString> address{};
    std::optional<QString> openShiftId{};
    std::optional<qint64> openShiftNumber{};
    std::optional<QDateTime> syncedAt{};

    QString toString() const;
    QJsonObject toJson() const;
    friend bool operator==(const RetailPoint &, const RetailPoint &) = default;
};

struct PendingSale
{
    QString localId{};
    QString pointId{};
    QString shiftId{};
    QString payload{}; // the sale request body as JSON text
    double total = 0;
    QString paymentType = QStringLiteral("CASH");
    QDateTime createdAt{};
    std::optional<QString> accountId{};  // the user who queued it; none on rows of older builds
    std::optional<QDateTime> parkedAt{}; // refused for good: kept and counted, no longer sent

    QString toString() const;
    QJsonObject toJson() const;
    friend bool operator==(const PendingSale &, const PendingSale &) = default;
};

size_t qHash(const Product &row, size_t seed = 0);
size_t qHash(const RetailPoint &row, size_t seed = 0);
size_t qHash(const PendingSale &row, size_t seed = 0);

// Insert records: each column a value or absent. Absent columns take their
// default on insert and keep their stored value on update.

struct ProductsCompanion
{
    Value<QString> id;
    Value<QString> pointId;
    Value<QString> name;
    Value<std::optional<qint64>> productNumber;
    Value<std::optional<QString>> article;
    Value<std::optional<QString>> barcode;
    Value<QString> unit;
    Value<std::optional<QString>> imageUrl;
    Value<double> salePrice;
    Value<double> retailPrice;
    Value<double> available;
    Value<QString> currency;
    Value<std::optional<QString>> groupId;
    Value<std::optional<QString>> groupName;
    Value<qint64> rowid;

    // The required columns; set the others on the result.
    static ProductsCompanion insert(QString id, QString pointId, QString name);

    QString toString() const;
    friend bool operator==(const ProductsCompanion &, const ProductsCompanion &) = default;
};

struct RetailPointsCompanion
{
    Value<QString> id;
    Value<QString> name;
    Value<QString> warehouseId;
    Value<std::optional<QString>> cashAccountId;
    Value<std::optional<QString>> address;
    Value<std::optional<QString>> openShiftId;
    Value<std::optional<qint64>> openShiftNumber;
    Value<std::optional<QDateTime>> syncedAt;
    Value<qint64> rowid;

    static RetailPointsCompanion insert(QString id, QString name, QString warehouseId);

    QString toString() const;
    friend bool operator==(const RetailPointsCompanion &, const RetailPointsCompanion &) = default;
};
