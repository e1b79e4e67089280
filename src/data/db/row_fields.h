#pragma once

// Field name, column name and member of every column, in column order. One
// list serves reading, binding, text, JSON and hashing, so they can't drift.
// R is a row record or its insert record (same member names).

template <typename R, typename V> void visitProductColumns(R &r, V &&v)
{
    v("id", "id", r.id);
    v("pointId", "point_id", r.pointId);
    v("name", "name", r.name);
    v("productNumber", "product_number", r.productNumber);
    v("article", "article", r.article);
    v("barcode", "barcode", r.barcode);
    v("unit", "unit", r.unit);
    v("imageUrl", "image_url", r.imageUrl);
    v("salePrice", "sale_price", r.salePrice);
    v("retailPrice", "retail_price", r.retailPrice);
    v("available", "available", r.available);
    v("currency", "currency", r.currency);
    v("groupId", "group_id", r.groupId);
    v("groupName", "group_name", r.groupName);
}

template <typename R, typename V> void visitRetailPointColumns(R &r, V &&v)
{
    v("id", "id", r.id);
    v("name", "name", r.name);
    v("warehouseId", "warehouse_id", r.warehouseId);
    v("cashAccountId", "cash_account_id", r.cashAccountId);
    v("address", "address", r.address);
    v("openShiftId", "open_shift_id", r.openShiftId);
    v("openShiftNumber", "open_shift_number", r.openShiftNumber);
    v("syncedAt", "synced_at", r.syncedAt);
}

template <typename R, typename V> void visitPendingSaleColumns(R &r, V &&v)
{
    v("localId", "local_id", r.localId);
    v("pointId", "point_id", r.pointId);
    v("shiftId", "shift_id", r.shiftId);
    v("payload", "payload", r.payload);
    v("total", "total", r.total);
    v("paymentType", "payment_type", r.paymentType);
    v("createdAt", "created_at", r.createdAt);
    v("accountId", "account_id", r.accountId);
    v("parkedAt", "parked_at", r.parkedAt);
}

// Insert records carry the rowid after the columns.
template <typename R, typename V> void visitProductsCompanion(R &r, V &&v)
{
    visitProductColumns(r, v);
    v("rowid", "rowid", r.rowid);
}

template <typename R, typename V> void visitRetailPointsCompanion(R &r, V &&v)
{
    visitRetailPointColumns(r, v);
    v("rowid", "rowid", r.rowid);
}
