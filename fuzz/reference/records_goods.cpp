/*
 * Describes how the JSON of goods, stock and stock documents maps onto record structs, so that a
 * record the application filled can be checked against the same JSON. An accessor builds its Desc
 * in a function-local static on the first call, pairing JSON keys with member pointers, and later
 * calls return that same const object. Where a key and a stock rule are not enough, a lambda reads
 * the QJsonObject itself and can refuse the record through Reading. Detail descriptors call the
 * line descriptors while being built; those calls must never form a cycle, because re-entering a
 * static's own initialisation is undefined behaviour.
 */
#include "reference/records.h"

#include <cmath>

namespace ref {

// Shares several keys with productDetail() but not their rules: "productNumber" is read as written
// here and as an optional loose number there, and "name" is optional only here. Change one without
// assuming that the other follows.
const Desc<ProductHit> &productHit()
{
    // The chain hands back a reference to the temporary it started from, which dies at the end of
    // this statement. The static therefore has to be a value; a reference bound to the chain's
    // result would dangle.
    static const Desc<ProductHit> d = Desc<ProductHit>("ProductHit")
                                          .text("id", &ProductHit::id)
                                          .textOpt("name", &ProductHit::name)
                                          .text("imageUrl", &ProductHit::imageUrl)
                                          .written("productNumber", &ProductHit::productNumber)
                                          .text("article", &ProductHit::article)
                                          .text("barcode", &ProductHit::barcode)
                                          .looseNumberOpt("salePriceBase", &ProductHit::salePriceBase)
                                          .looseNumberOpt("salePrice", &ProductHit::salePrice)
                                          .looseNumber("available", &ProductHit::available)
                                          .looseNumberOpt("totalStock", &ProductHit::totalStock);
    return d;
}

// The id is required, while the figures are optional loose numbers, so that a product with no
// stated price or stock stays distinct from one whose figure is 0.
const Desc<ProductDetail> &productDetail()
{
    static const Desc<ProductDetail> d =
        Desc<ProductDetail>("ProductDetail")
            .requiredId("id", &ProductDetail::id)
            .text("name", &ProductDetail::name)
            .text("article", &ProductDetail::article)
            .looseNumberOpt("productNumber", &ProductDetail::productNumber)
            .text("barcode", &ProductDetail::barcode)
            .looseNumberOpt("salePrice", &ProductDetail::salePrice)
            .looseNumberOpt("buyPrice", &ProductDetail::buyPrice)
            .textOpt("unit", &ProductDetail::unit)
            .looseNumberOpt("available", &ProductDetail::available)
            .looseNumberOpt("minStock", &ProductDetail::minStock)
            .looseNumberOpt("weight", &ProductDetail::weight)
            .text("description", &ProductDetail::description)
            .textOpt("saleCurrencyCode", &ProductDetail::saleCurrencyCode)
            .textOpt("buyCurrencyCode", &ProductDetail::buyCurrencyCode)
            .text("imageUrl", &ProductDetail::imageUrl)
            .idOpt("groupId", &ProductDetail::groupId)
            .text("countryCode", &ProductDetail::countryCode)
            .idOpt("supplierId", &ProductDetail::supplierId)
            // The supplier's name only beside a supplier id.
            .custom("supplier.name", &ProductDetail::supplierName, [](const QJsonObject &o, Reading &) {
                // With no readable supplierId the name is none, even if the JSON carries a
                // "supplier" object with a name. The empty result is spelled
                // std::optional<QString>() and not std::nullopt because a lambda's return
                // statements must all deduce the same type.
                if (!id(o.value(QStringLiteral("supplierId"))))
                    return std::optional<QString>();
                return text(at(o, QStringLiteral("supplier.name")));
            });
    return d;
}

// A stock row has no id of its own. The dash passed with the warehouse name is what a row without
// one shows, so comparing against an empty string would be wrong here.
const Desc<WarehouseStock> &warehouseStock()
{
    static const Desc<WarehouseStock> d =
        Desc<WarehouseStock>("WarehouseStock")
            .text("warehouse.name", &WarehouseStock::warehouse, QStringLiteral("—"))
            .looseNumber("quantity", &WarehouseStock::quantity)
            .looseNumber("reserved", &WarehouseStock::reserved);
    return d;
}

// The document and the warehouse are plain texts in this record, not nested objects, so their keys
// have no dotted path, unlike "warehouse.name" in the stock descriptors.
const Desc<ProductMovement> &productMovement()
{
    static const Desc<ProductMovement> d = Desc<ProductMovement>("ProductMovement")
                                               .text("kind", &ProductMovement::kind)
                                               .text("doc", &ProductMovement::doc)
                                               .text("docType", &ProductMovement::docType)
                                               .text("warehouse", &ProductMovement::warehouse)
                                               .textOpt("date", &ProductMovement::date)
                                               .looseNumber("qty", &ProductMovement::qty)
                                               .looseNumber("price", &ProductMovement::price);
    return d;
}

const Desc<ProductGroup> &productGroup()
{
    static const Desc<ProductGroup> d = Desc<ProductGroup>("ProductGroup")
                                            .requiredId("id", &ProductGroup::id)
                                            .textOpt("name", &ProductGroup::name);
    return d;
}

// Mixes two number rules on purpose of the fields: the item count is read loosely, whereas rate,
// total and paid follow the stricter number rule. The rate has 1 as its fallback, which leaves an
// amount unchanged when multiplied by it.
const Desc<ReceivingBrief> &receivingBrief()
{
    static const Desc<ReceivingBrief> d =
        Desc<ReceivingBrief>("ReceivingBrief")
            .requiredId("id", &ReceivingBrief::id)
            .written("number", &ReceivingBrief::number)
            // Sorted as a number only when it reads as one; never refused for it.
            .custom("numberValue", &ReceivingBrief::numberValue,
                    [](const QJsonObject &o, Reading &) {
                        // The first argument of custom() is not what gets looked up: this lambda
                        // reads "number", the same key that fills the written number above. A
                        // value of 17 gives 17.0, and one that does not read as a number gives
                        // 0.0, so 0.0 does not tell an unreadable number from a real zero.
                        const Number n = number(o.value(QStringLiteral("number")));
                        return n.state == Number::Read ? n.value : 0.0;
                    })
            .textOpt("date", &ReceivingBrief::date)
            .custom("counterpartyId", &ReceivingBrief::counterpartyId,
                    [](const QJsonObject &o, Reading &) {
                        // The flat id wins, then the id inside the nested counterparty, then an
                        // empty string, so the result is never none. With no "counterpartyId" and
                        // {"counterparty": {"id": "c7"}} the result is "c7". The argument of
                        // value_or is evaluated in any case, so the nested lookup also runs when
                        // the flat id is present, without changing the result.
                        return id(o.value(QStringLiteral("counterpartyId")))
                            .value_or(id(at(o, QStringLiteral("counterparty.id"))).value_or(QString()));
                    })
            .text("counterparty.name", &ReceivingBrief::counterpartyName)
            .text("warehouse.name", &ReceivingBrief::warehouseName)
            .text("legalEntity.name", &ReceivingBrief::legalEntityName)
            .looseInteger("_count.items", &ReceivingBrief::itemCount)
            .text("currency", &ReceivingBrief::currency)
            .number("rate", &ReceivingBrief::rate, 1)
            .number("total", &ReceivingBrief::total)
            .number("paid", &ReceivingBrief::paid);
    return d;
}

// The id goes through idOr here and not requiredId, so this descriptor does not ask for an id the
// way productGroup() does.
const Desc<LegalEntity> &legalEntity()
{
    static const Desc<LegalEntity> d = Desc<LegalEntity>("LegalEntity")
                                           .idOr("id", &LegalEntity::id)
                                           .text("name", &LegalEntity::name)
                                           .flag("isMain", &LegalEntity::isMain);
    return d;
}

// Unlike receivingBrief(), the total is read by the loose number rule and the id is not a required
// one, though the two documents look alike.
const Desc<StockDocument> &stockDocument()
{
    static const Desc<StockDocument> d = Desc<StockDocument>("StockDocument")
                                             .idOr("id", &StockDocument::id)
                                             .written("number", &StockDocument::number)
                                             .textOpt("date", &StockDocument::date)
                                             .text("warehouse.name", &StockDocument::warehouseName)
                                             .looseInteger("_count.items", &StockDocument::itemCount)
                                             .looseNumber("total", &StockDocument::total)
                                             .text("comment", &StockDocument::comment);
    return d;
}

namespace {
// An order's fields but its id; its figures are read by the records' number rule.
Desc<SupplierOrder> &orderFields(Desc<SupplierOrder> &d)
{
    // Appends to the descriptor passed in and returns that same object. The id is left to the
    // callers because they disagree on it: supplierOrder() requires one and orderInDetail() does
    // not. A field added here reaches both.
    return d.written("number", &SupplierOrder::number)
        .textOpt("status", &SupplierOrder::status)
        .text("counterparty.name", &SupplierOrder::supplierName)
        .textOpt("date", &SupplierOrder::date)
        .whole("_count.items", &SupplierOrder::itemCount)
        .number("total", &SupplierOrder::total);
}

// The order as it appears within supplierOrderDetail(), with an id that is not required.
const Desc<SupplierOrder> &orderInDetail()
{
    // A named local is extended in steps and returned by value, which lets the finished descriptor
    // be const. The inner d hides the static of the same name, so nothing touches the static
    // before it is initialised.
    static const Desc<SupplierOrder> d = [] {
        Desc<SupplierOrder> d("SupplierOrder");
        d.idOr("id", &SupplierOrder::id);
        orderFields(d);
        return d;
    }();
    return d;
}

// Quantity and price are fields in their own right and are also read again for the total, which
// the lambda can only work out from the JSON and not from the fields already read.
const Desc<SupplierOrderLine> &orderLine()
{
    static const Desc<SupplierOrderLine> d =
        Desc<SupplierOrderLine>("SupplierOrderLine")
            .text("name", &SupplierOrderLine::name)
            .number("quantity", &SupplierOrderLine::quantity)
            .number("price", &SupplierOrderLine::price)
            // Quantity × price when the server gave no total.
            .custom("total", &SupplierOrderLine::total, [](const QJsonObject &o, Reading &r) {
                // All three figures are read up front, but quantity and price matter only when the
                // total is not usable.
                const Number quantity = number(o.value(QStringLiteral("quantity")));
                const Number price = number(o.value(QStringLiteral("price")));
                const Number total = number(o.value(QStringLiteral("total")));
                // A total of the wrong kind refuses the record, while a missing one does not. No
                // return follows, so the code below must still yield a double.
                if (total.state == Number::Wrong)
                    r.refuse();
                // A total that was read wins even when it disagrees with the product: quantity 3,
                // price 2.5 and total 0 give 0.
                if (total.state == Number::Read)
                    return total.value;
                // Quantity 3 and price 2.5 without a total give 7.5. A factor that was not read
                // counts as 0, so a line without a price totals 0.
                return (quantity.state == Number::Read ? quantity.value : 0) *
                       (price.state == Number::Read ? price.value : 0);
            });
    return d;
}

// A line must name its product by id. The quantity falls back to 1, not 0, so a line that leaves
// it out still orders something.
const Desc<ReorderLine> &reorderLine()
{
    static const Desc<ReorderLine> d = Desc<ReorderLine>("ReorderLine")
                                           .requiredId("productId", &ReorderLine::productId)
                                           .text("name", &ReorderLine::name)
                                           .number("available", &ReorderLine::available)
                                           .number("minStock", &ReorderLine::minStock)
                                           .number("quantity", &ReorderLine::quantity, 1)
                                           .number("price", &ReorderLine::price);
    return d;
}

// Price and productId may each be none, which keeps an unpriced line apart from a line priced at
// 0.
const Desc<ListedDocLine> &docLine()
{
    static const Desc<ListedDocLine> d =
        Desc<ListedDocLine>("ListedDocLine")
            .text("name", &ListedDocLine::name)
            .looseNumber("quantity", &ListedDocLine::quantity)
            // Present and not null: priced; a price of another kind counts as 0.
            .custom("price", &ListedDocLine::price,
                    [](const QJsonObject &o, Reading &) {
                        const QJsonValue v = o.value(QStringLiteral("price"));
                        if (absent(v))
                            return std::optional<double>();
                        // Both returns must have the type std::optional<double>, hence the
                        // explicit wrapping. The value_or(0) keeps the result filled, so a present
                        // price never turns into none.
                        return std::optional<double>(looseNumber(v).value_or(0));
                    })
            .idOpt("productId", &ListedDocLine::productId);
    return d;
}
} // namespace

// The order on its own, with a required id; the other fields come from orderFields().
const Desc<SupplierOrder> &supplierOrder()
{
    static const Desc<SupplierOrder> d = [] {
        Desc<SupplierOrder> d("SupplierOrder");
        d.requiredId("id", &SupplierOrder::id);
        orderFields(d);
        return d;
    }();
    return d;
}

// Combines two nested descriptors. Each is complete before this static is, so at program exit it
// is destroyed after this one. The order uses orderInDetail() and not supplierOrder(), because the
// latter would demand an id. A bad line refuses the whole detail instead of being dropped.
const Desc<SupplierOrderDetail> &supplierOrderDetail()
{
    static const Desc<SupplierOrderDetail> d =
        Desc<SupplierOrderDetail>("SupplierOrderDetail")
            .field(sameObject<SupplierOrderDetail>("", &SupplierOrderDetail::order, orderInDetail()))
            .field(listOf<SupplierOrderDetail>("items", &SupplierOrderDetail::lines, orderLine(),
                                               Elements::RefuseParent));
    return d;
}

// The warehouse id may be none, and a bad line refuses the whole draft, as in
// supplierOrderDetail().
const Desc<ReorderDraft> &reorderDraft()
{
    static const Desc<ReorderDraft> d =
        Desc<ReorderDraft>("ReorderDraft")
            .idOpt("warehouse.id", &ReorderDraft::warehouseId)
            .isTrue("supplier.hasTelegram", &ReorderDraft::hasTelegram)
            .field(
                listOf<ReorderDraft>("items", &ReorderDraft::lines, reorderLine(), Elements::RefuseParent));
    return d;
}

// One record for several kinds of document, which is why the warehouse, point and counterparty
// names are all optional. The date is read as a time, where the other document descriptors keep it
// as text.
const Desc<ListedDoc> &listedDoc()
{
    static const Desc<ListedDoc> d =
        Desc<ListedDoc>("ListedDoc")
            .idOpt("id", &ListedDoc::id)
            .written("number", &ListedDoc::number)
            // The total by the records' number rule, as everywhere else.
            .number("total", &ListedDoc::total)
            .time("date", &ListedDoc::date)
            .wholeOpt("_count.items", &ListedDoc::itemCount)
            .textOpt("counterparty.name", &ListedDoc::counterpartyName)
            .textOpt("retailPoint.name", &ListedDoc::retailPointName)
            .textOpt("sourceWarehouse.name", &ListedDoc::sourceWarehouseName)
            .textOpt("targetWarehouse.name", &ListedDoc::targetWarehouseName)
            .textOpt("warehouse.name", &ListedDoc::warehouseName)
            // None without an "items" list; a line that is no object is skipped.
            .field([](const QJsonObject &o, const ListedDoc *app, Reading &r) {
                const QJsonValue items = o.value(QStringLiteral("items"));
                // Without an application record there is nothing to compare, and this field
                // refuses nothing by itself.
                if (!app)
                    return;
                // A missing list and an empty one are different: {"items": []} needs a filled
                // optional holding no lines, while a missing or null "items" needs an empty
                // optional.
                if (app->items.has_value() != items.isArray())
                    r.check->fail(r.where + ".items", app->items ? "a list" : "none",
                                  items.isArray() ? "a list" : "none");
                // This still runs after the mismatch above. If the application has a list and the
                // JSON has none, toArray() gives an empty array, so the lines are compared with an
                // empty list.
                if (app->items)
                    sameList(*kept(items.toArray(), docLine(), Elements::SkipNonObjects), *app->items,
                             docLine(), *r.check, r.where + ".items");
            })
            .textOpt("comment", &ListedDoc::comment);
    return d;
}

// Both fields are required, so a warehouse without a name is not accepted as a reference.
const Desc<WarehouseRef> &warehouseRef()
{
    static const Desc<WarehouseRef> d = Desc<WarehouseRef>("WarehouseRef")
                                            .requiredText("id", &WarehouseRef::id)
                                            .requiredText("name", &WarehouseRef::name);
    return d;
}

} // namespace ref
