/*
 * Turns stock operations and inventory counts into JSON posts and reads back the history lists of
 * both. A create call picks the rule with its failure text, serialises the request, posts it
 * through frame() and hands the answer to withNumber, which lets a success through only if it
 * carries an integer "number". The two list calls pass their reply straight to
 * records::readListRead.
 */
#include "backoffice/stock_doc_endpoints.h"

OrderedJson InventoryLine::body() const
{
    OrderedJson out = OrderedJson::object();
    out.add(QStringLiteral("productId"), productId).add(QStringLiteral("actual"), actual);
    return out;
}

QString StockOpRequest::type() const
{
    return writeoff ? QStringLiteral("WRITEOFF") : QStringLiteral("RECEIPT");
}

OrderedJson StockOpRequest::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // keyContent() is taken from this same JSON, so a field added here also becomes part of what
    // identifies a repeated send.
    body.add(QStringLiteral("type"), type())
        .add(QStringLiteral("warehouseId"), warehouseId)
        .addIf(!comment.isEmpty(), QStringLiteral("comment"), comment)
        .add(QStringLiteral("items"), DocItemInput::body(items));
    return body;
}

OrderedJson InventoryRequest::toJson() const
{
    // Lines go out in list order and are not merged: two counts of one product stay two entries,
    // and no items gives an empty array.
    OrderedJson lines = OrderedJson::array();
    for (const auto &line : items)
        lines.append(line.body());
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("warehouseId"), warehouseId)
        .addIf(!comment.isEmpty(), QStringLiteral("comment"), comment)
        .add(QStringLiteral("items"), std::move(lines));
    return body;
}

namespace {

// The document's number; one of another kind makes the reply unreadable.
WriteResult withNumber(WriteResult r)
{
    // A failed result stops at r.ok and keeps its own error.
    if (r.ok && !r.takeInteger(QStringLiteral("number")))
        return WriteResult::unreadable(r);
    return r;
}
} // namespace

QCoro::Task<WriteResult> StockDocEndpoints::createStockOp(StockOpRequest request, ActionKey key)
{
    // The text follows the same flag that type() reads, so the failure shown matches the kind of
    // document sent.
    const WriteRule rule = WriteRule::document(request.writeoff ? QStringLiteral("Hisobdan chiqarib bo'lmadi")
                                                         : QStringLiteral("Kirim qilib bo'lmadi"));
    const OrderedJson body = request.toJson();
    WriteResult r = co_await frame().post(QStringLiteral("/api/stock-ops"), body, rule, key);
    co_return withNumber(r);
}

QCoro::Task<records::ListRead<StockDocument>> StockDocEndpoints::loadStockOps(QString type)
{
    const QueryItems query = Query().add(QStringLiteral("type"), type);
    co_return records::readListRead<StockDocument>(
        co_await frame().get(QStringLiteral("/api/stock-ops"), query));
}

QCoro::Task<WriteResult> StockDocEndpoints::createInventory(InventoryRequest request, ActionKey key)
{
    const WriteRule rule = WriteRule::document(QStringLiteral("Inventarizatsiya saqlanmadi"));
    const OrderedJson body = request.toJson();
    WriteResult r = co_await frame().post(QStringLiteral("/api/inventories"), body, rule, key);
    co_return withNumber(r);
}

QCoro::Task<records::ListRead<StockDocument>> StockDocEndpoints::loadInventories()
{
    co_return records::readListRead<StockDocument>(co_await frame().get(QStringLiteral("/api/inventories")));
}
