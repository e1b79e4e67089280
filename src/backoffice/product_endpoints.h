#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/products_list_reader.h"
#include "backoffice/records/listed_product.h"
#include "backoffice/records/product_detail.h"
#include "backoffice/records/product_facts.h"
#include "backoffice/records/product_hit.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/write_request.h"

#include <QMap>
#include <QStringList>
#include <optional>

// A new product; the optional fields are sent only when given.
struct NewProduct
{
    QString name;
    double salePrice = 0;
    std::optional<QString> article;
    std::optional<QString> barcode; // absent or blank: the server makes one
    std::optional<QString> buyCurrencyCode;
    double buyPrice = 0;
    std::optional<QString> countryCode;
    std::optional<QString> description;
    std::optional<QStringList> extraBarcodes;
    std::optional<QString> groupId;
    double initialQuantity = 0;
    double minStock = 0;
    std::optional<qint64> productNumber;
    std::optional<QString> saleCurrencyCode;
    std::optional<QString> supplierId;
    QString unit = QStringLiteral("dona");
    std::optional<double> weight;

    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// Every editable field of a product; the nullable ones go out as null when none.
struct ProductUpdate
{
    QString name;
    std::optional<QString> article;
    std::optional<QString> barcode;
    std::optional<QString> buyCurrencyCode;
    double buyPrice = 0;
    std::optional<QString> countryCode;
    std::optional<QString> description;
    std::optional<QString> groupId;
    double minStock = 0;
    std::optional<qint64> productNumber;
    std::optional<QString> saleCurrencyCode;
    double salePrice = 0;
    std::optional<QString> supplierId;
    QString unit;
    std::optional<double> weight;

    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// One change applied to several products at once.
struct BulkProductEdit
{
    std::optional<bool> archived;
    bool clearGroup = false; // sends "groupId" null, whatever groupId says
    std::optional<QString> groupId;
    std::optional<double> minStock;
    std::optional<double> salePrice;
};

struct LabelJobItem
{
    QString name;
    std::optional<QString> barcode;
    double price = 0;
    int count = 0;
};

struct LabelJobLayout
{
    double barcodeScale = 0;
    double heightMm = 0;
    double nameScale = 0;
    double offsetXmm = 0;
    double offsetYmm = 0;
    double priceScale = 0;
    double widthMm = 0;
    bool showPrice = false;
    QString storeName;
};

// Labels for the central printer's queue, with the layout the settings give
// at the moment of printing.
struct LabelPrintJob
{
    QList<LabelJobItem> items;
    LabelJobLayout layout;

    // {"type": "LABEL", "payload": {"items", "widthMm", "heightMm", "offsetXmm", "offsetYmm",
    //  "storeName", "showPrice", "nameScale", "priceScale", "barcodeScale"}}
    OrderedJson toJson() const;
    // Every layout setting counts: labels sent again after a change of
    // scale or offset are another job.
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// What a successful photo recognition (ProductEndpoints::aiVision) found.
namespace aivision {
// The recognised product's name; "" when none.
QString nameOf(const WriteResult &result);
// The matched product's id, written as a text or a whole number; "" when none.
QString productIdOf(const WriteResult &result);
} // namespace aivision

// Products, groups, stock, cost, movements, images, photo recognition and
// the label print job.
class ProductEndpoints : public EndpointFamily<ProductEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    QCoro::Task<ProductsList> loadProductsList();
    QCoro::Task<QList<ProductGroup>> loadGroups();
    // At most the first 50 matches; a blank query asks nothing.
    QCoro::Task<records::ListRead<ProductHit>> searchProducts(QString q);
    QCoro::Task<std::optional<ProductDetail>> loadProduct(QString id);
    // {"warehouse", "quantity", "reserved", "available"} per warehouse.
    QCoro::Task<QList<WarehouseStock>> loadProductStock(QString productId);
    QCoro::Task<QMap<QString, double>> warehouseStock(QString warehouseId, QStringList productIds);
    QCoro::Task<double> productCost(QString productId, std::optional<QString> currency = std::nullopt);
    QCoro::Task<records::ListRead<ProductMovement>> productMovements(QString productId);

    QCoro::Task<WriteResult> createProduct(NewProduct product, ActionKey key = {}); // values: id
    QCoro::Task<WriteResult> updateProductFull(RecordChange<ProductUpdate> update, ActionKey key = {});
    QCoro::Task<WriteResult> duplicateProduct(QString id, ActionKey key = {}); // values: id of the copy
    QCoro::Task<WriteResult> deleteProduct(QString id, ActionKey key = {});
    QCoro::Task<WriteResult> bulkUpdateProducts(QStringList ids, BulkProductEdit edit, ActionKey key = {});
    QCoro::Task<bool> uploadProductImage(QString productId, QString path, ActionKey key = {});
    // task: "single", "list" or "match"; values: data; body: the reply's bytes
    QCoro::Task<WriteResult> aiVision(QString task, QString path, ActionKey key = {});
    QCoro::Task<WriteResult> enqueueLabelPrint(LabelPrintJob job, ActionKey key = {});

    // The same writes from their parts.
    QCoro::Task<WriteResult> updateProductFull(QString id, ProductUpdate product, ActionKey key = {});
    QCoro::Task<WriteResult> enqueueLabelPrint(QList<LabelJobItem> items, LabelJobLayout layout,
                                               ActionKey key = {});
};

namespace replies {
// "data": the products found, at most the first 50; none when the list
// cannot be read.
records::ListRead<ProductHit> productSearch(const Reply &reply);
// "data"."stocks" of a product; empty when it cannot be read.
QList<WarehouseStock> productStock(const Reply &reply);
// "data": each product id with its quantity (one of another kind is 0).
QMap<QString, double> warehouseStock(const Reply &reply);
// The top-level "cost"; 0 when it cannot be read.
double productCost(const Reply &reply);
// A photo recognition judged by its rule; values: data; body: the reply's bytes.
WriteResult aiVision(const Reply &reply);
} // namespace replies
