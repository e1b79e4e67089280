#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/doc_item_input.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/records/supplier_order.h"

#include <optional>

// A reorder draft, or why there is none.
struct DraftRead
{
    std::optional<ReorderDraft> draft;
    QString error; // empty with a draft
};

// A new order to a supplier. It goes out as {"counterpartyId",
// "warehouseId", "items"}.
struct SupplierOrderRequest
{
    QString counterpartyId;
    QString warehouseId;
    QList<DocItemInput> items;

    OrderedJson toJson() const;
    // The same order sent again after a lost answer is one order.
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// Sending one order to its supplier by Telegram; no body.
struct SupplierOrderSend
{
    QString orderId;

    OrderedJson toJson() const { return {}; }
    QByteArray keyContent() const { return "send\n" + orderId.toUtf8(); }
};

// Turning one order into a receiving; no body.
struct SupplierOrderReceive
{
    QString orderId;

    OrderedJson toJson() const { return {}; }
    QByteArray keyContent() const { return "receive\n" + orderId.toUtf8(); }
};

// The automatic reorder over every supplier; no body, and every run asks the same.
struct AutoReorderRequest
{
    OrderedJson toJson() const { return {}; }
    QByteArray keyContent() const { return QByteArrayLiteral("auto-reorder"); }
};

// Orders to suppliers: lists, automatic reorder, drafts, saving, sending by
// Telegram and turning an order into a receiving.
class SupplierOrderEndpoints : public EndpointFamily<SupplierOrderEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    // None when no list came, whatever the status; an order without an id
    // refuses the list.
    QCoro::Task<records::ListRead<SupplierOrder>> supplierOrders();
    // None when no order object came, whatever the status, or a line could not be read.
    QCoro::Task<std::optional<SupplierOrderDetail>> supplierOrderDetail(QString id);
    // The server's proposal for one supplier; a draft that cannot be read is
    // "Qoralama olinmadi".
    QCoro::Task<DraftRead> reorderDraft(QString supplierId);
    // values: orders, items (0 on failure).
    QCoro::Task<WriteResult> runAutoReorder(AutoReorderRequest request = {}, ActionKey key = {});
    // values: id, number.
    QCoro::Task<WriteResult> createSupplierOrder(SupplierOrderRequest request, ActionKey key = {});
    QCoro::Task<WriteResult> sendSupplierOrderTelegram(SupplierOrderSend request, ActionKey key = {});
    // values: number, of the receiving made from the order.
    QCoro::Task<WriteResult> receiveSupplierOrder(SupplierOrderReceive request, ActionKey key = {});
};

namespace replies {
// A reorder draft in "data", or the text to show instead.
DraftRead reorderDraft(const Reply &reply);
} // namespace replies
