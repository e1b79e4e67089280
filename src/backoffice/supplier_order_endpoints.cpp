#include "backoffice/supplier_order_endpoints.h"

#include "backoffice/records/record_reader.h"

namespace {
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

QCoro::Task<QJsonArray> SupplierOrderEndpoints::loadSupplierOrders()
{
    // Whatever the status: a refusal carrying a "data" list still shows it.
    co_return readList(co_await frame().get(QStringLiteral("/api/supplier-orders")), false);
}

QCoro::Task<std::optional<QJsonObject>> SupplierOrderEndpoints::loadSupplierOrder(QString id)
{
    co_return readObjectOpt(co_await frame().get(orderPath(id, {})), false);
}

QCoro::Task<WriteResult> SupplierOrderEndpoints::runAutoReorder(ActionKey key)
{
    WriteRule rule = objectDataRule(QStringLiteral("Xato"), NeedData::ObjectOrAbsent);
    rule.network = WriteRule::kNetworkShort;
    rule.nonObjectRefused = true;
    WriteResult r = co_await frame().post(QStringLiteral("/api/supplier-orders/auto-reorder"), rule, key);
    records::Numbers numbers(r.payload.toObject());
    const qint64 orders = r.ok ? numbers.integer(QStringLiteral("orders")) : 0;
    const qint64 items = r.ok ? numbers.integer(QStringLiteral("items")) : 0;
    if (!numbers.ok())
        r = WriteResult::unreadable(r, rule.network);
    r.values.insert(QStringLiteral("orders"), numbers.ok() ? orders : 0);
    r.values.insert(QStringLiteral("items"), numbers.ok() ? items : 0);
    co_return r;
}

QCoro::Task<WriteResult> SupplierOrderEndpoints::reorderDraft(QString supplierId)
{
    const QueryItems query = Query().add(QStringLiteral("supplierId"), supplierId);
    const Reply reply = co_await frame().get(QStringLiteral("/api/supplier-orders/reorder-draft"), query);
    WriteResult r = judgeWrite(reply, objectDataRule(QStringLiteral("Qoralama olinmadi"), NeedData::Object));
    if (r.ok)
        r.values.insert(QStringLiteral("draft"), r.payload.toObject().toVariantMap());
    co_return r;
}

QCoro::Task<WriteResult> SupplierOrderEndpoints::createSupplierOrder(QString counterpartyId,
                                                                     QList<DocItemInput> items,
                                                                     QString warehouseId, ActionKey key)
{
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("counterpartyId"), counterpartyId)
        .add(QStringLiteral("warehouseId"), warehouseId)
        .add(QStringLiteral("items"), DocItemInput::body(items));
    WriteRule rule = objectDataRule(QStringLiteral("Buyurtma saqlanmadi"), NeedData::Object);
    rule.success = {201};
    WriteResult r = co_await frame().post(QStringLiteral("/api/supplier-orders"), body, rule, key);
    if (r.ok) {
        r.takeText(QStringLiteral("id"));
        if (!r.takeInteger(QStringLiteral("number")))
            r = WriteResult::unreadable(r, rule.network);
    }
    co_return r;
}

QCoro::Task<WriteResult> SupplierOrderEndpoints::sendSupplierOrderTelegram(QString id, ActionKey key)
{
    WriteRule rule = objectDataRule(QStringLiteral("Yuborilmadi"), NeedData::Object);
    rule.accepts = [](const QJsonValue &data) {
        return data.toObject().value(QStringLiteral("sent")) == QJsonValue(true);
    };
    co_return co_await frame().post(orderPath(id, QStringLiteral("/send-telegram")), rule, key);
}

QCoro::Task<WriteResult> SupplierOrderEndpoints::receiveSupplierOrder(QString id, ActionKey key)
{
    WriteRule rule = objectDataRule(QStringLiteral("Kirim qilinmadi"), NeedData::ObjectOrAbsent);
    rule.created();
    rule.emptyBodyFallback = true;
    WriteResult r = co_await frame().post(orderPath(id, QStringLiteral("/receive")), rule, key);
    if (r.ok && !r.takeInteger(QStringLiteral("number")))
        r = WriteResult::unreadable(r, rule.network);
    co_return r;
}

QCoro::Task<records::ListRead<SupplierOrder>> SupplierOrderEndpoints::supplierOrders()
{
    co_return records::readListRead<SupplierOrder>(
        co_await frame().get(QStringLiteral("/api/supplier-orders")), false);
}

QCoro::Task<std::optional<SupplierOrderDetail>> SupplierOrderEndpoints::supplierOrderDetail(QString id)
{
    const std::optional<QJsonObject> o = co_await loadSupplierOrder(std::move(id));
    if (!o)
        co_return std::nullopt;
    co_return SupplierOrderDetail::fromJson(*o);
}

QCoro::Task<DraftRead> SupplierOrderEndpoints::draftFor(QString supplierId)
{
    const WriteResult r = co_await reorderDraft(std::move(supplierId));
    DraftRead read;
    if (r.hasError() || !r.ok) {
        read.error = r.errorText().isEmpty() ? QStringLiteral("Qoralama olinmadi") : r.errorText();
        co_return read;
    }
    read.draft = ReorderDraft::fromJson(r.payload.toObject());
    if (!read.draft)
        read.error = QStringLiteral("Qoralama olinmadi");
    co_return read;
}
