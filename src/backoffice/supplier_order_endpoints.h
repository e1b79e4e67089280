#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/doc_item_input.h"

#include <optional>

// Orders to suppliers: lists, automatic reorder, drafts, saving, sending by
// Telegram and turning an order into a receiving.
class SupplierOrderEndpoints : public EndpointFamily<SupplierOrderEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    QCoro::Task<QJsonArray> loadSupplierOrders();
    QCoro::Task<std::optional<QJsonObject>> loadSupplierOrder(QString id);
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
