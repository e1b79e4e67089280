#pragma once

#include <QUrl>

// The product form's own sheets and dialogs.
struct ProductSheets
{
    static QUrl countrySheet();
    static QUrl supplierSheet();
    static QUrl newSupplierDialog();
};
