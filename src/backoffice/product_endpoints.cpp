/*
 * Turns product operations into requests sent through the shared frame(), and the replies into
 * records or a WriteResult. Reads await a GET and pass the reply to a reader; the ones that return
 * plain values fall back to an empty or zero result. Writes build an ordered JSON body, pick a
 * WriteRule that carries the failure text, and hand the caller's ActionKey on to the frame.
 * Several replies are judged by free functions in the replies namespace, apart from the sending,
 * so they need only a Reply. The two file uploads build their form first and send nothing when
 * there is none.
 */
#include "backoffice/product_endpoints.h"

#include "backoffice/records/record_reader.h"
#include "backoffice/strict_json.h"
#include "backoffice/upload_files.h"

#include <QCoroFuture>
#include <QHttpMultiPart>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const QString kProducts = QStringLiteral("/api/products");
constexpr int kSearchLimit = 50;

QString productPath(const QString &id)
{
    return kProducts + u'/' + RepositoryFrame::seg(id);
}

} // namespace

// One price and one currency fill two fields each: retailPrice repeats salePrice and
// retailCurrencyCode repeats saleCurrencyCode. The flag autoBarcode is worked out from the
// barcode: absent or "  " gives true, "4780" gives false.
OrderedJson NewProduct::toJson() const
{
    // Stands for an absent list of extra barcodes. A list that is given but empty takes the other
    // branch and goes through texts().
    const OrderedJson none;
    OrderedJson o = OrderedJson::object();
    o.add("name", name)
        .add("unit", unit)
        .add("salePrice", salePrice)
        .add("retailPrice", salePrice)
        .add("buyPrice", buyPrice)
        .add("barcode", OrderedJson::opt(barcode))
        .add("autoBarcode", !barcode || barcode->trimmed().isEmpty())
        .add("initialQuantity", initialQuantity)
        .add("article", OrderedJson::opt(article))
        .add("groupId", OrderedJson::opt(groupId))
        .add("supplierId", OrderedJson::opt(supplierId))
        .add("countryCode", OrderedJson::opt(countryCode))
        .add("minStock", minStock)
        .add("weight", OrderedJson::opt(weight))
        .add("productNumber", OrderedJson::opt(productNumber))
        .add("description", OrderedJson::opt(description))
        .add("extraBarcodes", extraBarcodes ? OrderedJson::texts(*extraBarcodes) : none)
        .add("saleCurrencyCode", OrderedJson::opt(saleCurrencyCode))
        .add("buyCurrencyCode", OrderedJson::opt(buyCurrencyCode))
        .add("retailCurrencyCode", OrderedJson::opt(saleCurrencyCode));
    return o;
}

// Absence is written in two ways. Article, group, supplier, country, description and weight use
// orNull, so an empty one goes out as null; product number, barcode and the currency codes use
// opt, which does not write that null. Moving a field from one to the other changes what an empty
// form field tells the server.
OrderedJson ProductUpdate::toJson() const
{
    OrderedJson o = OrderedJson::object();
    o.add("name", name)
        .add("article", OrderedJson::orNull(article))
        .add("productNumber", OrderedJson::opt(productNumber))
        .add("barcode", OrderedJson::opt(barcode))
        .add("unit", unit)
        .add("salePrice", salePrice)
        .add("retailPrice", salePrice)
        .add("buyPrice", buyPrice)
        .add("saleCurrencyCode", OrderedJson::opt(saleCurrencyCode))
        .add("retailCurrencyCode", OrderedJson::opt(saleCurrencyCode))
        .add("buyCurrencyCode", OrderedJson::opt(buyCurrencyCode))
        .add("groupId", OrderedJson::orNull(groupId))
        .add("supplierId", OrderedJson::orNull(supplierId))
        .add("countryCode", OrderedJson::orNull(countryCode))
        .add("description", OrderedJson::orNull(description))
        .add("minStock", minStock)
        .add("weight", OrderedJson::orNull(weight));
    return o;
}

QCoro::Task<ProductsList> ProductEndpoints::loadProductsList()
{
    // The whole catalogue: read from its text, which goes once read.
    RequestOptions rawBody;
    // The reply stays undecoded, because readProductsList parses the raw text itself on a worker
    // thread.
    rawBody.decodeJson = false;
    rawBody.inPlace = true;
    const QueryItems query = Query().add("type", "PRODUCT");
    Reply r = co_await frame().get(kProducts, query, rawBody);
    if (r.failed || r.status != 200)
        co_return ProductsList();
    // Tens of thousands of records take a while to read: off the UI thread,
    // where the client put them.
    QFuture<ProductsList> read = QtConcurrent::run(
        [body = std::move(r.raw), store = std::move(r.rawStore)] { return readProductsList(body); });
    // The lambda owns both buffers it was given; it never reads store, but holding it keeps that
    // storage alive for as long as the parse of body runs. Awaiting the future suspends this
    // coroutine without blocking the calling thread.
    ProductsList out = co_await read;
    co_return out;
}

QCoro::Task<QList<ProductGroup>> ProductEndpoints::loadGroups()
{
    const Reply r = co_await frame().get(QStringLiteral("/api/groups"));
    co_return records::readListOf<ProductGroup>(r, false);
}

// The request carries no limit, so the cut is made here: 73 matches become the first 50, in the
// server's order. A list that could not be read is passed on as it is.
records::ListRead<ProductHit> replies::productSearch(const Reply &reply)
{
    records::ListRead<ProductHit> found = records::readListRead<ProductHit>(reply);
    if (found && found->size() > kSearchLimit)
        found->resize(kSearchLimit);
    return found;
}

// A blank query gives a list that was read and is empty, so callers can tell it from a failed
// search, which holds no list.
QCoro::Task<records::ListRead<ProductHit>> ProductEndpoints::searchProducts(QString q)
{
    const QString text = q.trimmed();
    if (text.isEmpty())
        co_return QList<ProductHit>();
    const QueryItems query = Query().add("q", text).add("type", "PRODUCT");
    const Reply r = co_await frame().get(kProducts, query);
    co_return replies::productSearch(r);
}

QCoro::Task<std::optional<ProductDetail>> ProductEndpoints::loadProduct(QString id)
{
    // Only a product the server actually returned: a refusal must never
    // reach a form that could save it back over the stored product.
    const Reply r = co_await frame().get(productPath(id));
    co_return records::readOneOf<ProductDetail>(r);
}

// Reads the same product reply that loadProduct asks for, but only its stocks. An empty result may
// mean no stock rows or a reply that could not be read.
QList<WarehouseStock> replies::productStock(const Reply &reply)
{
    const auto data = readObjectOpt(reply);
    if (!data)
        return QList<WarehouseStock>();
    const auto stocks = payloadList(*data, QStringLiteral("stocks"));
    if (!stocks)
        return QList<WarehouseStock>();
    return readRecords<WarehouseStock>(*stocks);
}

// With data {"a": 4, "b": "x"} the result is a = 4 and b = 0. A product the server leaves out is
// missing from the map, and an unreadable reply gives an empty map.
QMap<QString, double> replies::warehouseStock(const Reply &reply)
{
    QMap<QString, double> out;
    const auto data = readObjectOpt(reply);
    if (!data)
        return out;
    // The value as the object holds it: a key that opens with a byte-order
    // mark cannot be looked up by the name it is listed under.
    for (auto it = data->begin(); it != data->end(); ++it)
        out.insert(it.key(), it.value().isDouble() ? it.value().toDouble() : 0.0);
    return out;
}

// A result of 0 covers both a real zero cost and a reply that failed, had another status than 200
// or was not an object.
double replies::productCost(const Reply &reply)
{
    if (reply.failed || reply.status != 200 || !reply.isObject())
        return 0.0;
    return json::number(reply.object(), "cost");
}

QCoro::Task<QList<WarehouseStock>> ProductEndpoints::loadProductStock(QString productId)
{
    const Reply r = co_await frame().get(productPath(productId));
    co_return replies::productStock(r);
}

// An empty id list is answered without a request. Otherwise the ids travel as one comma-joined
// parameter: "a" and "b" become "a,b".
QCoro::Task<QMap<QString, double>> ProductEndpoints::warehouseStock(QString warehouseId,
                                                                    QStringList productIds)
{
    if (productIds.isEmpty())
        co_return QMap<QString, double>();
    const Reply r = co_await frame().get(
        QStringLiteral("/api/retail-pos/stock"),
        Query().add("warehouseId", warehouseId).add("productIds", productIds.join(u',')));
    co_return replies::warehouseStock(r);
}

QCoro::Task<double> ProductEndpoints::productCost(QString productId, std::optional<QString> currency)
{
    const Reply r = co_await frame().get(productPath(productId) + QStringLiteral("/cost"),
                                         Query().addOpt("currency", currency));
    co_return replies::productCost(r);
}

QCoro::Task<records::ListRead<ProductMovement>> ProductEndpoints::productMovements(QString productId)
{
    const Reply r = co_await frame().get(productPath(productId) + QStringLiteral("/movements"));
    co_return records::readListRead<ProductMovement>(r);
}

QCoro::Task<WriteResult> ProductEndpoints::createProduct(NewProduct product, ActionKey key)
{
    WriteRule rule = WriteRule::of(QStringLiteral("Saqlanmadi"));
    // The data must be an object because the new product's id is taken from it below.
    rule.created().data = NeedData::Object;
    rule.wrongDataIsFault = true;
    rule.adminText = QStringLiteral("Mahsulot qo'shish faqat administrator uchun");
    const OrderedJson body = product.toJson();
    WriteResult result = co_await frame().post(kProducts, body, rule, key);
    result.takeText(QStringLiteral("id"));
    co_return result;
}

QCoro::Task<WriteResult> ProductEndpoints::updateProductFull(RecordChange<ProductUpdate> update,
                                                             ActionKey key)
{
    const OrderedJson body = update.toJson();
    co_return co_await frame().put(productPath(update.id), body, WriteRule::of(QStringLiteral("Saqlanmadi")),
                                   key);
}

// Packs the parts into a RecordChange and delegates, so both overloads send the same request. The
// local request lives in this coroutine's frame until the inner task is done.
QCoro::Task<WriteResult> ProductEndpoints::updateProductFull(QString id, ProductUpdate product, ActionKey key)
{
    const RecordChange<ProductUpdate> request{id, product};
    co_return co_await updateProductFull(request, key);
}

// Posts without a body: the path alone names the product to copy. As in createProduct, the data
// must be an object for the id to be taken from it.
QCoro::Task<WriteResult> ProductEndpoints::duplicateProduct(QString id, ActionKey key)
{
    WriteRule rule = WriteRule::of(QStringLiteral("Nusxa olinmadi"), WriteRule::kNetworkShort);
    rule.created().data = NeedData::Object;
    rule.wrongDataIsFault = true;
    WriteResult result = co_await frame().post(productPath(id) + QStringLiteral("/duplicate"), rule, key);
    result.takeText(QStringLiteral("id")); // the copy's id
    co_return result;
}

QCoro::Task<WriteResult> ProductEndpoints::deleteProduct(QString id, ActionKey key)
{
    co_return co_await frame().del(productPath(id), WriteRule::of(QStringLiteral("O'chirilmadi")), key);
}

QCoro::Task<WriteResult> ProductEndpoints::bulkUpdateProducts(QStringList ids, BulkProductEdit edit,
                                                              ActionKey key)
{
    // The groupId has three states: null when clearGroup is set, the given id otherwise, and no
    // value when neither is given. The other edits go through opt, so an edit that sets only
    // salePrice carries no value for minStock or archived.
    OrderedJson body = OrderedJson::object();
    body.add("ids", OrderedJson::texts(ids))
        .add("groupId", edit.clearGroup ? OrderedJson(nullptr) : OrderedJson::opt(edit.groupId))
        .add("salePrice", OrderedJson::opt(edit.salePrice))
        .add("minStock", OrderedJson::opt(edit.minStock))
        .add("archived", OrderedJson::opt(edit.archived));
    co_return co_await frame().patch(kProducts + QStringLiteral("/bulk"), body,
                                     WriteRule::of(QStringLiteral("Bajarilmadi"), WriteRule::kNetworkShort),
                                     key);
}

// Gives one yes or no: false when no form could be made from the path, in which case nothing is
// sent, and also when the upload failed or ended with a status other than 200.
QCoro::Task<bool> ProductEndpoints::uploadProductImage(QString productId, QString path, ActionKey key)
{
    auto form = fileForm(
        {{QStringLiteral("kind"), QStringLiteral("product-image")}, {QStringLiteral("productId"), productId}},
        path);
    if (!form)
        co_return false;
    const Reply r = co_await frame().uploadMultipart(QStringLiteral("/api/upload"), std::move(form), key);
    co_return !r.failed && r.status == 200;
}

namespace {
// Shared by the upload and by the judging of its reply, so both use the same texts. The data must
// be an object, since the name, the product id and the data map are all read from it.
WriteRule visionRule()
{
    WriteRule rule = WriteRule::of(QStringLiteral("AI javob bermadi"),
                                   QStringLiteral("Tarmoq xatosi yoki rasm juda katta"));
    rule.data = NeedData::Object;
    rule.wrongDataIsFault = true;
    rule.text503 = QStringLiteral("AI hali sozlanmagan (API kalit yo'q)");
    return rule;
}
} // namespace

// Only a successful result gets the data map and the raw bytes; a refused one comes back just as
// judgeWrite made it.
WriteResult replies::aiVision(const Reply &reply)
{
    WriteResult result = judgeWrite(reply, visionRule());
    if (result.ok) {
        result.values.insert(QStringLiteral("data"), result.payload.toObject().toVariantMap());
        // Parsed numbers no longer tell 12000 from 12000.0; the list reads them here.
        result.body = reply.raw;
    }
    return result;
}

// When no form can be made from the path, the result is a failure with the rule's network text,
// which also mentions a picture that is too large, and no request goes out. The upload uses the
// frame's AI options instead of the defaults.
QCoro::Task<WriteResult> ProductEndpoints::aiVision(QString task, QString path, ActionKey key)
{
    const WriteRule rule = visionRule();
    auto form = fileForm({{QStringLiteral("task"), task}}, path);
    if (!form)
        co_return WriteResult::failure(rule.network);
    const Reply r = co_await frame().uploadMultipart(QStringLiteral("/api/ai/vision"), std::move(form), key,
                                                     RepositoryFrame::aiOptions());
    co_return replies::aiVision(r);
}

namespace aivision {
QString nameOf(const WriteResult &result)
{
    return result.ok ? json::text(result.payload.toObject(), QStringLiteral("name")) : QString();
}

QString productIdOf(const WriteResult &result)
{
    if (!result.ok)
        return {};
    const QJsonValue id = result.payload.toObject().value(QStringLiteral("productId"));
    if (id.isString())
        return id.toString();
    // Accepts whole numbers only: 42 gives "42", while for 42.5 toInteger() falls back to 0, the
    // comparison fails and the result is empty. Formatting the integer also avoids the exponent
    // form that a large double would get, such as 1.23457e+06 for 1234567.
    if (id.isDouble() && id.toDouble() == double(id.toInteger()))
        return QString::number(id.toInteger());
    return {};
}
} // namespace aivision

// Items keep their order, and one without a barcode still has the key, with null. The key content
// is taken from this JSON, so a field added here also changes which jobs count as the same.
OrderedJson LabelPrintJob::toJson() const
{
    OrderedJson lines = OrderedJson::array();
    for (const auto &item : items) {
        OrderedJson line = OrderedJson::object();
        line.add("name", item.name)
            .add("barcode", OrderedJson::orNull(item.barcode))
            .add("price", item.price)
            .add("count", item.count);
        lines.append(std::move(line));
    }
    OrderedJson payload = OrderedJson::object();
    payload.add("items", std::move(lines))
        .add("widthMm", layout.widthMm)
        .add("heightMm", layout.heightMm)
        .add("offsetXmm", layout.offsetXmm)
        .add("offsetYmm", layout.offsetYmm)
        .add("storeName", layout.storeName)
        .add("showPrice", layout.showPrice)
        .add("nameScale", layout.nameScale)
        .add("priceScale", layout.priceScale)
        .add("barcodeScale", layout.barcodeScale);
    OrderedJson body = OrderedJson::object();
    body.add("type", "LABEL").add("payload", std::move(payload));
    return body;
}

QCoro::Task<WriteResult> ProductEndpoints::enqueueLabelPrint(LabelPrintJob job, ActionKey key)
{
    WriteRule rule = WriteRule::of(QStringLiteral("Yuborilmadi"));
    rule.created();
    const OrderedJson body = job.toJson();
    co_return co_await frame().post(QStringLiteral("/api/print-jobs"), body, rule, key);
}

// Joins items and layout into a LabelPrintJob and delegates, so both overloads produce the same
// body.
QCoro::Task<WriteResult> ProductEndpoints::enqueueLabelPrint(QList<LabelJobItem> items, LabelJobLayout layout,
                                                             ActionKey key)
{
    const LabelPrintJob request{items, layout};
    co_return co_await enqueueLabelPrint(request, key);
}
