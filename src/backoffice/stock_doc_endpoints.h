#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/doc_item_input.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/records/stock_document.h"

#include <QList>
#include <QString>

// One counted line of an inventory; it goes out as {"productId", "actual"}.
struct InventoryLine
{
    double actual = 0;
    QString productId;

    OrderedJson body() const;
};

// A stock-in or write-off document. It goes out as {"type", "warehouseId",
// "comment", "items"}, the comment only when it is not empty.
struct StockOpRequest
{
    bool writeoff = false; // "WRITEOFF", else "RECEIPT"
    QString warehouseId;
    QString comment;
    QList<DocItemInput> items;

    QString type() const;
    OrderedJson toJson() const;
    // The same document sent again after a lost answer is one document.
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// An inventory count. It goes out as {"warehouseId", "comment", "items"},
// the comment only when it is not empty.
struct InventoryRequest
{
    QString warehouseId;
    QString comment;
    QList<InventoryLine> items;

    OrderedJson toJson() const;
    // The same count saved again after a lost answer is one inventory.
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// Stock-in and write-off documents and inventories: writing one, and the
// history lists of each.
class StockDocEndpoints : public EndpointFamily<StockDocEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    // values: number.
    QCoro::Task<WriteResult> createStockOp(StockOpRequest request, ActionKey key = {});
    // `type` is "RECEIPT" or "WRITEOFF".
    QCoro::Task<records::ListRead<StockDocument>> loadStockOps(QString type);

    // values: number.
    QCoro::Task<WriteResult> createInventory(InventoryRequest request, ActionKey key = {});
    QCoro::Task<records::ListRead<StockDocument>> loadInventories();
};
