/*
 * Reads goods, stock, receiving, order and warehouse replies twice and compares the results. Each
 * entry takes the app's result from `replies::` or `records::`, works out the expected one from
 * the same `Input`, and hands both to `Check`; entries share no state. Plain lists and single
 * records go through `listOf`, `listRead` and `oneOf`, while endpoints with rules of their own
 * have the expected value built here by hand. In those, an empty optional stands for a reply that
 * was not read, which is not the same as an empty list.
 */
#include "backoffice/catalog_rows.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/doc_endpoints.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "backoffice/stock_doc_endpoints.h"
#include "backoffice/supplier_order_endpoints.h"
#include "backoffice/warehouse_endpoints.h"
#include "reference/entries.h"
#include "reference/records.h"

#include <cmath>

namespace ref {

namespace {
// The `false` goes to the app's reader and to the reference alike; changing it on one side only
// would hold the two to different rules.
void groups(const Input &in, Check &c)
{
    listOf(in, productGroup(), records::readListOf<ProductGroup>(in.reply, false), c, false);
}

// At most the first 50 products found.
void productSearch(const Input &in, Check &c)
{
    const std::optional<QJsonValue> data = in.data200();
    std::optional<QList<QJsonObject>> want = data ? records(*data, productHit()) : std::nullopt;
    // The cut comes after `records()` has been over the whole list, so an unreadable row past the
    // fiftieth still refuses the reply. With 60 readable rows the first 50 are expected.
    if (want && want->size() > 50)
        want->resize(50);
    sameRecords(want, replies::productSearch(in.reply), productHit(), c, "product search");
}

void product(const Input &in, Check &c)
{
    oneOf(in, productDetail(), records::readOneOf<ProductDetail>(in.reply), c);
}

// "data"."stocks": a list of objects, else nothing.
void productStock(const Input &in, Check &c)
{
    const std::optional<QJsonValue> data = in.data200();
    // Stays none for a failed reply, for "data" that is no object and for "stocks" of the wrong
    // kind. The comparison below turns none into an empty list, because this endpoint does not
    // tell a failure from a product without stock.
    std::optional<QList<QJsonObject>> want;
    if (data && data->isObject()) {
        const QJsonValue stocks = data->toObject().value(QStringLiteral("stocks"));
        want = absent(stocks) ? QList<QJsonObject>() : objectsOf(stocks);
    }
    sameList(want.value_or(QList<QJsonObject>()), replies::productStock(in.reply), warehouseStock(), c,
             "stocks");
}

// Each member of "data" a product's quantity; one of another kind is 0.
void stockMap(const Input &in, Check &c)
{
    const QMap<QString, double> app = replies::warehouseStock(in.reply);
    const std::optional<QJsonValue> data = in.data200();
    // `toObject()` gives an empty object for any other kind of value, so "data" that is a list or
    // a text is expected to give an empty map.
    const QJsonObject o = data ? data->toObject() : QJsonObject();
    // Each member as the object holds it, under the key it is listed by.
    QMap<QString, double> want;
    for (auto it = o.begin(); it != o.end(); ++it)
        want.insert(it.key(), looseNumber(it.value()).value_or(0));
    // The loop below walks only the expected keys, so it is the size that shows up a key the app
    // has added.
    c.same("stock map size", qint64(app.size()), qint64(want.size()));
    for (auto it = want.begin(); it != want.end(); ++it) {
        // Checked apart from the quantity, since `value()` gives 0 for a missing key and would
        // pass for an expected 0.
        c.require(app.contains(it.key()), "stock map has " + it.key().toStdString());
        c.same("stock map " + it.key().toStdString(), app.value(it.key()), it.value());
    }
}

void productCost(const Input &in, Check &c)
{
    // A reply that is no 200 object and a "cost" that cannot be read both come out as 0, so the
    // result does not show which of the two happened.
    const double want = objectAnswer(in) ? looseNumber(in.top("cost")).value_or(0) : 0.0;
    c.same("cost", replies::productCost(in.reply), want);
}

void productMovements(const Input &in, Check &c)
{
    listRead(in, productMovement(), records::readListRead<ProductMovement>(in.reply), c);
}

void legalEntities(const Input &in, Check &c)
{
    listOf(in, legalEntity(), records::readListOf<LegalEntity>(in.reply), c);
}

void receivings(const Input &in, Check &c)
{
    listRead(in, receivingBrief(), records::readListRead<ReceivingBrief>(in.reply), c);
}

// The largest number of a list of objects plus one; a number that is not
// a JSON number counts as 0.
void nextReceivingNumber(const Input &in, Check &c)
{
    const std::optional<QJsonValue> data = in.data200();
    const std::optional<QList<QJsonObject>> list = data ? objectsOf(*data) : std::nullopt;
    std::optional<qint64> want;
    if (list) {
        // Starting from 0 makes an empty list give 1, as does a list with only negative numbers.
        // Numbers 4, 9 and a text "12" give 10, as the text counts as 0. A reply without a list of
        // objects stays none and is not given a 1.
        qint64 largest = 0;
        for (const QJsonObject &o : *list)
            largest = std::max(largest, looseInteger(o.value(QStringLiteral("number"))).value_or(0));
        want = largest + 1;
    }
    c.same("next receiving number", replies::nextReceivingNumber(in.reply), want);
}

// A 200 with a "data" object is a draft, whatever it holds.
void receivingScan(const Input &in, Check &c)
{
    const ReceivingScan app = replies::receivingScan(in.reply);
    const std::optional<QJsonValue> data = in.data200();
    const bool drafted = data && data->isObject();
    c.same("scan drafted", app.draft.has_value(), drafted);
    if (app.draft)
        sameDraft(data->toObject(), *app.draft, c);
}

void stockDocuments(const Input &in, Check &c)
{
    listRead(in, stockDocument(), records::readListRead<StockDocument>(in.reply), c);
}

// Whatever the status.
void supplierOrders(const Input &in, Check &c)
{
    listRead(in, supplierOrder(), records::readListRead<SupplierOrder>(in.reply, false), c, false);
}

void supplierOrderDetails(const Input &in, Check &c)
{
    oneOf(in, supplierOrderDetail(), records::readOneOf<SupplierOrderDetail>(in.reply, false), c, false);
}

// A draft only from a 200's "data" object it can be read from; otherwise a
// text to show.
void reorderDrafts(const Input &in, Check &c)
{
    const DraftRead app = replies::reorderDraft(in.reply);
    const std::optional<QJsonValue> data = in.data200();
    // `refuses()` needs an object, so the kind of "data" is settled first.
    const bool drafted = data && data->isObject() && !reorderDraft().refuses(data->toObject());
    c.same("reorder drafted", app.draft.has_value(), drafted);
    // The error must be empty exactly when there is a draft, hence the same expected flag in both
    // checks. What the text says is not compared.
    c.same("reorder error shown", app.error.isEmpty(), drafted);
    if (app.draft)
        reorderDraft().compare(data->toObject(), *app.draft, c, "ReorderDraft");
}

void docs(const Input &in, Check &c)
{
    listRead(in, listedDoc(), records::readListRead<ListedDoc>(in.reply), c);
}

void doc(const Input &in, Check &c)
{
    oneOf(in, listedDoc(), records::readOneOf<ListedDoc>(in.reply), c);
}

void warehouses(const Input &in, Check &c)
{
    const std::optional<QJsonValue> data = in.data200();
    const std::optional<QList<QJsonObject>> want = data ? records(*data, warehouseRef()) : std::nullopt;
    const std::optional<QList<WarehouseRef>> app = replies::warehouses(in.reply);
    c.same("warehouses read", app.has_value(), want.has_value());
    // When neither side read the list they agree, and there is nothing further to compare.
    if (!app || !want)
        return;
    c.same("warehouses size", qint64(app->size()), qint64(want->size()));
    for (qsizetype i = 0; i < app->size(); ++i)
        warehouseRef().compare(want->at(i), app->at(i), c, "warehouses[" + std::to_string(i) + ']');
}

// A retail point as a local row: id, name and warehouse required, the
// open shift the first of "shifts".
bool samePoint(const QJsonObject &o, const RetailPointsCompanion *app, const QDateTime &now, Check *c,
               const std::string &where)
{
    // Works in two modes. With a null `app` it only tells whether the point can be read, and `c`
    // is not touched, so it may be null too. With an `app` it also compares every field. Either
    // way it returns false for a refused point.
    bool refused = false;
    // Reads an optional text and marks the point refused as a side effect: absent passes as none,
    // while another kind, such as a number, refuses the whole point.
    const auto strictText = [&](const char *key) {
        const QJsonValue v = o.value(QLatin1String(key));
        refused = refused || (!absent(v) && !v.isString());
        return text(v);
    };
    const std::optional<QString> id = text(o.value(QStringLiteral("id")));
    const std::optional<QString> name = text(o.value(QStringLiteral("name")));
    const std::optional<QString> warehouseId = text(o.value(QStringLiteral("warehouseId")));
    // `text()` gives none both for a missing value and for one of the wrong kind, so either one
    // refuses a required field.
    refused = refused || !id || !name || !warehouseId;
    const std::optional<QString> cashAccountId = strictText("cashAccountId");
    const std::optional<QString> address = strictText("address");
    const QJsonValue shifts = o.value(QStringLiteral("shifts"));
    refused = refused || (!absent(shifts) && !shifts.isArray());
    std::optional<QString> shiftId;
    std::optional<qint64> shiftNumber;
    // Only the first shift is looked at; later elements may be anything. An empty list leaves the
    // shift's id and number as none, the same as no "shifts" at all.
    if (shifts.isArray() && !shifts.toArray().isEmpty()) {
        const QJsonValue first = shifts.toArray().first();
        const QJsonValue firstId = first.toObject().value(QStringLiteral("id"));
        const Number number = jsonWhole(first.toObject().value(QStringLiteral("number")));
        // A first element that is no object has been read as an empty one above, which would look
        // like a shift without id or number, so its kind has to be tested here.
        refused = refused || !first.isObject() || (!absent(firstId) && !firstId.isString()) ||
                  number.state == Number::Wrong;
        shiftId = text(firstId);
        // An absent number is not `Wrong`: the point is kept and its shift number stays none.
        if (number.state == Number::Read)
            shiftNumber = qint64(number.value);
    }
    // Must come before the comparisons: past this point `app` is set, and `id`, `name` and
    // `warehouseId` are known to hold values.
    if (!app || refused)
        return !refused;
    c->same(where + ".id", app->id.value(), *id);
    c->same(where + ".name", app->name.value(), *name);
    c->same(where + ".warehouseId", app->warehouseId.value(), *warehouseId);
    c->same(where + ".cashAccountId", app->cashAccountId.value(), cashAccountId);
    c->same(where + ".address", app->address.value(), address);
    c->same(where + ".openShiftId", app->openShiftId.value(), shiftId);
    c->same(where + ".openShiftNumber", app->openShiftNumber.value(), shiftNumber);
    // The one field that does not come from the reply: it has to be the time the caller handed in.
    c->same(where + ".syncedAt", app->syncedAt.value(), std::optional<QDateTime>(now));
    return true;
}

void retailPoints(const Input &in, Check &c)
{
    // A fixed time rather than the clock, so that the same bytes give the same result on each run
    // and `syncedAt` can be compared exactly.
    static const QDateTime now = QDateTime::fromMSecsSinceEpoch(1767225600000, Qt::UTC);
    const std::optional<QList<RetailPointsCompanion>> app = replies::retailPoints(in.reply, now);
    const std::optional<QJsonValue> data = in.data200();
    std::optional<QList<QJsonObject>> want;
    // Only a list counts as read. An empty one gives no points, whereas absent "data" or another
    // kind gives none at all.
    if (data && data->isArray())
        want = QList<QJsonObject>();
    if (want) {
        for (const QJsonValue &v : data->toArray()) {
            // First pass: `samePoint()` without an `app` only decides whether the point is
            // readable. One refused point drops the whole list, so two good points and a bad one
            // are expected to give none, not two.
            if (!v.isObject() || !samePoint(v.toObject(), nullptr, now, nullptr, {})) {
                want.reset();
                break;
            }
            want->append(v.toObject());
        }
    }
    c.same("retail points read", app.has_value(), want.has_value());
    if (!app)
        return;
    c.same("retail points size", qint64(app->size()), qint64(want->size()));
    // Second pass: both lists are now known to be read, and each point is compared with the app's
    // row at the same index.
    for (qsizetype i = 0; i < app->size(); ++i)
        samePoint(want->at(i), &app->at(i), now, &c, "points[" + std::to_string(i) + ']');
}

// A photo recognition: a 200's "data" object passed on whole, with its name
// and its matched product's id (a text, or a whole number in 64 bits).
void aiVision(const Input &in, Check &c)
{
    const WriteResult app = replies::aiVision(in.reply);
    const std::optional<QJsonValue> data = in.data200();
    const bool recognised = data && data->isObject();
    c.same("photo recognised", app.ok, recognised);
    if (!app.ok)
        return;
    const QJsonObject o = data->toObject();
    c.require(app.values.value(QStringLiteral("data")).toMap() == o.toVariantMap(), "photo data passed on");
    // The reply's raw bytes must be kept as well as the parsed values, so a body written out again
    // from the values would not do.
    c.require(app.body == in.raw, "photo reply's bytes kept");
    c.same("photo name", aivision::nameOf(app), text(o.value(QStringLiteral("name"))).value_or(QString()));
    const QJsonValue id = o.value(QStringLiteral("productId"));
    QString want = text(id).value_or(QString());
    if (id.isDouble()) {
        const double d = id.toDouble();
        // The lower bound is included because it is exactly the smallest 64-bit integer; the upper
        // one is excluded because it is one more than the largest. The test is also needed because
        // `toInteger()` falls back to 0 when the number does not fit: 42 gives "42", while 1.5 has
        // to give an empty id and not "0".
        if (d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            want = QString::number(id.toInteger());
    }
    c.same("photo product id", aivision::productIdOf(app), want);
}
} // namespace

// The order matters: entries are picked by selector bytes, so one inserted here moves those that
// follow it.
QList<Entry> goodsEntries()
{
    return {{"product groups", groups},
            {"product search", productSearch},
            {"product", product},
            {"product stock", productStock},
            {"warehouse stock", stockMap},
            {"product cost", productCost},
            {"product movements", productMovements},
            {"legal entities", legalEntities},
            {"receivings", receivings},
            {"next receiving number", nextReceivingNumber},
            {"receiving scan", receivingScan},
            {"stock documents", stockDocuments},
            {"supplier orders", supplierOrders},
            {"supplier order", supplierOrderDetails},
            {"reorder draft", reorderDrafts},
            {"documents", docs},
            {"document", doc},
            {"warehouses", warehouses},
            {"retail points", retailPoints}};
}

// A table of its own, although the check sits among the goods, so that `goodsEntries()` does not
// grow and move later entries.
QList<Entry> photoEntries()
{
    return {{"ai vision", aiVision}};
}

} // namespace ref
