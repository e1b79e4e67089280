#pragma once

#include "features/products/product_row.h"
#include "ui/record_list_model.h"

#include <QList>

// The products list's page. A new page keeps the rows it shares with the
// one shown (matched by product id): they stay where their delegates are,
// moved when their place changes and told only what changed in them, so a
// keystroke that narrows the list makes no delegate anew. A page from or to
// no rows resets the model.
class ProductPageModel final : public RecordListModelBase
{
public:
    using RecordListModelBase::RecordListModelBase;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    QVariant get(int row) const override;

    const QList<ProductRow> &items() const { return m_items; }
    const ProductRow &at(int row) const { return m_items.at(row); }

    void replace(const QList<ProductRow> &rows);
    void clear() { replace({}); }

private:
    void removeGone(const QList<ProductRow> &rows);
    // Brings row `from` to `to` (from > to).
    void move(int from, int to);
    void set(int row, const ProductRow &value);

    QList<ProductRow> m_items;
};
