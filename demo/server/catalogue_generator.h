#pragma once

#include <QJsonObject>
#include <QString>

// Makes a believable catalogue of a shop: groups and products with barcodes,
// prices, stock and images. The same seed always gives the same catalogue.
// Suppliers and warehouses are the ids of the demo organisation fixture.
namespace catalogue {

// {"groups": [...], "products": [...]}, each product with "stock" by warehouse.
QJsonObject generate(int count, quint32 seed = 2024);

// Appends the EAN-13 check digit to twelve digits.
QString ean13(const QString &twelveDigits);

} // namespace catalogue
