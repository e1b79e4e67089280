/*
 * Covers orders to suppliers: automatic reorder, a proposed draft, saving, sending by Telegram,
 * receiving and reading them back. The writes start from objectDataRule, adjust it for their
 * endpoint, post through frame() and, where counts or a number are expected, check the payload
 * before returning. A success whose expected numbers cannot be read is turned into
 * WriteResult::unreadable, so callers need to look only at the result.
 */
#include "backoffice/supplier_order_endpoints.h"

#include "backoffice/records/record_reader.h"

OrderedJson SupplierOrderRequest::toJson() const
{
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("counterpartyId"), counterpartyId)
        .add(QStringLiteral("warehouseId"), warehouseId)
        .add(QStringLiteral("items"), DocItemInput::body(items));
    return body;
}

namespace {
// The id goes through seg() before it joins the path, but the action is appended as it is, so it
// must bring its own leading slash; an empty action leaves the path of the order itself.
QString orderPath(const QString &id, const QString &action)
{
    return QStringLiteral("/api/supplier-orders/") + RepositoryFrame::seg(id) + action;
}

// A success must carry an object body whose "data", when present, is an object.
WriteRule objectDataRule(QString fallback, NeedData need)
{
    WriteRule r;
    r.fallback = std::move(fallback);
    r.data = need;
    r.wrongDataIsFault = true;
    return r;
}
} // namespace

QCoro::Task<WriteResult> SupplierOrderEndpoints::runAutoReorder(AutoReorderRequest request, ActionKey key)
{
    WriteRule rule = objectDataRule(QStringLiteral("Xato"), NeedData::ObjectOrAbsent);
    rule.network = WriteRule::kNetworkShort;
    rule.nonObjectRefused = true;
    const OrderedJson body = request.toJson();
    WriteResult r =
        co_await frame().post(QStringLiteral("/api/supplier-orders/auto-reorder"), body, rule, key);
    // toObject() gives an empty object when the payload is not one, so the reader can be built for
    // a failed result too; the counts are then set to 0 without being read.
    records::Numbers numbers(r.payload.toObject());
    const qint64 orders = r.ok ? numbers.integer(QStringLiteral("orders")) : 0;
    const qint64 items = r.ok ? numbers.integer(QStringLiteral("items")) : 0;
    if (!numbers.ok())
        r = WriteResult::unreadable(r);
    // Inserted after the result may have been replaced, so both keys are in whatever is returned.
    // One bad count clears both: orders 3 with unreadable items gives 0 and 0.
    r.values.insert(QStringLiteral("orders"), numbers.ok() ? orders : 0);
    r.values.insert(QStringLiteral("items"), numbers.ok() ? items : 0);
    co_return r;
}

DraftRead replies::reorderDraft(const Reply &reply)
{
    const QString fallback = QStringLiteral("Qoralama olinmadi");
    const WriteResult r = judgeWrite(reply, objectDataRule(fallback, NeedData::Object));
    DraftRead read;
    // Either sign of failure ends here, and an empty error text is replaced by the fallback, so a
    // read without a draft still has something to show.
    if (r.hasError() || !r.ok) {
        read.error = r.errorText().isEmpty() ? fallback : r.errorText();
        return read;
    }
    read.draft = ReorderDraft::fromJson(r.payload.toObject());
    // The reply itself succeeded but its object is not a valid draft, so there is no server text
    // to use.
    if (!read.draft)
        read.error = fallback;
    return read;
}

QCoro::Task<DraftRead> SupplierOrderEndpoints::reorderDraft(QString supplierId)
{
    const QueryItems query = Query().add(QStringLiteral("supplierId"), supplierId);
    const Reply reply = co_await frame().get(QStringLiteral("/api/supplier-orders/reorder-draft"), query);
    // Judging the reply is left to the free function, which needs only a Reply and no request of
    // its own.
    co_return replies::reorderDraft(reply);
}

QCoro::Task<WriteResult> SupplierOrderEndpoints::createSupplierOrder(SupplierOrderRequest request,
                                                                     ActionKey key)
{
    const OrderedJson body = request.toJson();
    WriteRule rule = objectDataRule(QStringLiteral("Buyurtma saqlanmadi"), NeedData::Object);
    rule.success = {201};
    WriteResult r = co_await frame().post(QStringLiteral("/api/supplier-orders"), body, rule, key);
    if (r.ok) {
        // The outcome of reading "id" is not checked, so it cannot fail the save; an unreadable
        // "number" does.
        r.takeText(QStringLiteral("id"));
        if (!r.takeInteger(QStringLiteral("number")))
            r = WriteResult::unreadable(r);
    }
    co_return r;
}

QCoro::Task<WriteResult> SupplierOrderEndpoints::sendSupplierOrderTelegram(SupplierOrderSend request,
                                                                           ActionKey key)
{
    WriteRule rule = objectDataRule(QStringLiteral("Yuborilmadi"), NeedData::Object);
    // The comparison is by JSON kind as well as value: "sent" must be the boolean true, so 1,
    // "true" or a missing key is not accepted.
    rule.accepts = [](const QJsonValue &data) {
        return data.toObject().value(QStringLiteral("sent")) == QJsonValue(true);
    };
    // The order is named only in the path, which is why the key content of this request is built
    // from the id and not from its body.
    const QString path = orderPath(request.orderId, QStringLiteral("/send-telegram"));
    const OrderedJson body = request.toJson();
    co_return co_await frame().post(path, body, rule, key);
}

QCoro::Task<WriteResult> SupplierOrderEndpoints::receiveSupplierOrder(SupplierOrderReceive request,
                                                                      ActionKey key)
{
    WriteRule rule = objectDataRule(QStringLiteral("Kirim qilinmadi"), NeedData::ObjectOrAbsent);
    rule.created();
    rule.emptyBodyFallback = true;
    const QString path = orderPath(request.orderId, QStringLiteral("/receive"));
    const OrderedJson body = request.toJson();
    WriteResult r = co_await frame().post(path, body, rule, key);
    // The rule allows "data" to be absent, but a success must still yield an integer number here
    // or it becomes unreadable.
    if (r.ok && !r.takeInteger(QStringLiteral("number")))
        r = WriteResult::unreadable(r);
    co_return r;
}

QCoro::Task<records::ListRead<SupplierOrder>> SupplierOrderEndpoints::supplierOrders()
{
    // Whatever the status: a refusal carrying a "data" list still shows it.
    co_return records::readListRead<SupplierOrder>(
        co_await frame().get(QStringLiteral("/api/supplier-orders")), false);
}

QCoro::Task<std::optional<SupplierOrderDetail>> SupplierOrderEndpoints::supplierOrderDetail(QString id)
{
    // The empty action makes this the address of the order itself, with nothing after the id.
    const Reply reply = co_await frame().get(orderPath(id, {}));
    co_return records::readOneOf<SupplierOrderDetail>(reply, false);
}
