#pragma once

#include "backoffice/records/customer.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <optional>

class Navigator;

// What an opener passes to the product form; every field may stay empty.
// No productId: a new product.
struct ProductFormArgs
{
    QString initialName;
    QString initialBarcode;
    QString initialImagePath;
    QString productId;
};

// The product form and its sheets as navigator routes.
struct ProductRoutes
{
    static QUrl productCreateScreen();
    static QUrl countrySheet();
    static QUrl supplierSheet();
    static QUrl newSupplierDialog();

    static QVariantMap properties(const ProductFormArgs &args);
    // Pushes the form; true after a save, false when the user left it otherwise.
    static QCoro::Task<bool> openProductForm(Navigator &navigator, ProductFormArgs args);
};

namespace productform {
// The supplier a sheet closed with: the record itself or its map.
std::optional<Customer> customerFrom(const QVariant &v);
} // namespace productform
