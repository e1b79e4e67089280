/*
 * Hands out the QML addresses of the product form's country, supplier and new supplier pages, all
 * under one resource folder.
 */
#include "features/products/product_sheets.h"

namespace {
QUrl moduleFile(const char *name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Products/") + QLatin1String(name));
}
} // namespace

QUrl ProductSheets::countrySheet()
{
    return moduleFile("CountrySheet.qml");
}

QUrl ProductSheets::supplierSheet()
{
    return moduleFile("SupplierSheet.qml");
}

QUrl ProductSheets::newSupplierDialog()
{
    return moduleFile("NewSupplierDialog.qml");
}
