#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

class AppContext;
class Navigator;

// The catalogue pages other areas open, with their arguments and results.
// The pages live in their areas; these reach them through the route table.

// What an opener passes to the product form; every field may stay empty.
// No productId: a new product.
struct ProductFormArgs
{
    QString initialName;
    QString initialBarcode;
    QString initialImagePath;
    QString productId;
};

// How the product form closed: saved or not, and the saved product's id
// when the form told it (a page closed with a plain true tells none).
struct ProductFormResult
{
    bool saved = false;
    QString productId;

    static ProductFormResult fromResult(const QVariant &plain);
};

struct ProductRoutes
{
    static QUrl productCreateScreen();
    static QVariantMap properties(const ProductFormArgs &args);
    // Pushes the form; true after a save, false when the user left it otherwise.
    static QCoro::Task<bool> openProductForm(Navigator &navigator, ProductFormArgs args);
    // The same, with the id of the product saved.
    static QCoro::Task<ProductFormResult> openProductFormFor(Navigator &navigator, ProductFormArgs args);
};

// The detail sheet of a local product; true when it was closed after an edit.
QCoro::Task<bool> showProductDetail(AppContext &ctx, Product product);
namespace productdetail {
QUrl sheet();
} // namespace productdetail

// One product to label, as the pages that open label printing pass it.
struct LabelSourceItem
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(int quantity MEMBER quantity)
public:
    QString name;
    QString productId;
    int quantity = 0;

    // From a JS object or map with the same keys; missing keys stay empty.
    static LabelSourceItem fromVariant(const QVariant &value);
    QVariantMap toMap() const;
};

// Opens the label printing page for these rows.
QCoro::Task<> openLabelPrinting(AppContext &ctx, QList<LabelSourceItem> rows);

// The supplier sheet's arguments for a goods document: suppliers only, with
// its search hint, three quarters high; unless `creatable`, it offers no new
// supplier.
QVariantMap supplierSheetArgs(bool creatable);
