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

// Orders to suppliers: lists, automatic reorder, drafts, saving, sending by
// Telegram and turning an order into a receiving.
class SupplierOrderEndpoints : public EndpointFamily<SupplierOrderEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    QCoro::Task<QJsonArray> loadSupplierOrders();
    QCoro::Task<std::optional<QJsonObject>> loadSupplierOrder(QString id);
    // The same as records. None when no list came, whatever the status;
    // an order without an id refuses the list.
    QCoro::Task<records::ListRead<SupplierOrder>> supplierOrders();
    // None when no order object came or a line could not be read.
    QCoro::Task<std::optional<SupplierOrderDetail>> supplierOrderDetail(QString id);
    // The draft as a record; a draft that cannot be read is "Qoralama olinmadi".
    QCoro::Task<DraftRead> draftFor(QString supplierId);
    // values: orders, items (0 on failure).
    QCoro::Task<WriteResult> runAutoReorder(ActionKey key = {});
    // values: draft (the draft object); payload holds it as JSON.
    QCoro::Task<WriteResult> reorderDraft(QString supplierId);
    // values: id, number.
    QCoro::Task<WriteResult> createSupplierOrder(QString counterpartyId, QList<DocItemInput> items,
                                                 QString warehouseId, ActionKey key = {});
    QCoro::Task<WriteResult> sendSupplierOrderTelegram(QString id, ActionKey key = {});
    // values: number, of the receiving made from the order.
    QCoro::Task<WriteResult> receiveSupplierOrder(QString id, ActionKey key = {});
};
