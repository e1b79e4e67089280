#pragma once

#include "backoffice/strict_json.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One product of the catalogue list (up to tens of thousands a reply). A text
// field holding a number reads as its digits; any other kind reads as empty
// or 0.
struct ListedProduct
{
    QString id;
    QString name;
    QString article;
    QString barcode;
    QString unit;
    QString imageUrl;
    QString saleCurrencyCode;
    QString buyCurrencyCode;
    QString supplierName;
    QString groupId;
    std::optional<double> productNumber;
    double salePrice = 0;
    double available = 0;
    double minStock = 0;
    double totalStock = 0;
    double buyPrice = 0;

    static std::optional<ListedProduct> fromJson(const QJsonObject &json);
    bool operator==(const ListedProduct &) const = default;
};

// A catalogue list: as readRecords reads any list, with the texts most
// products share held once.
template <> std::optional<QList<ListedProduct>> readRecordsOpt<ListedProduct>(const QJsonArray &list);
