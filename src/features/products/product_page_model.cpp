/*
 * Holds the rows of the page on screen and turns a new page into the smallest row signals it can.
 * replace() drops the rows that are gone, then walks the new page from the top, so the rows above
 * the current one already match it. data() and roleNames() number the properties of ProductRow in
 * the same way, which lets a role be read back by its index.
 */
#include "features/products/product_page_model.h"

#include <QSet>

int ProductPageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ProductPageModel::data(const QModelIndex &index, int role) const
{
    // Bounds checked by hand: checkIndex() warns, and views ask for stale rows.
    if (!index.isValid() || index.model() != this || index.parent().isValid() || index.row() >= m_items.size())
        return {};
    const ProductRow &item = m_items.at(index.row());
    if (role == RecordRole)
        return QVariant::fromValue(item);
    const int p = role - FirstPropertyRole;
    if (p < 0 || p >= ProductRow::staticMetaObject.propertyCount())
        return {};
    return ProductRow::staticMetaObject.property(p).readOnGadget(&item);
}

QHash<int, QByteArray> ProductPageModel::roleNames() const
{
    QHash<int, QByteArray> roles;
    const QMetaObject &mo = ProductRow::staticMetaObject;
    for (int i = 0; i < mo.propertyCount(); ++i)
        roles.insert(FirstPropertyRole + i, mo.property(i).name());
    roles.insert(RecordRole, "record");
    return roles;
}

QVariant ProductPageModel::get(int row) const
{
    return row >= 0 && row < m_items.size() ? QVariant::fromValue(m_items.at(row)) : QVariant();
}

void ProductPageModel::removeGone(const QList<ProductRow> &rows)
{
    // Ids only: a row whose other fields changed is kept here and updated later by set().
    QSet<QString> kept;
    kept.reserve(rows.size());
    for (const ProductRow &r : rows)
        kept.insert(r.id);
    // From the end, a run of gone rows at a time.
    for (int row = int(m_items.size()) - 1; row >= 0;) {
        if (kept.contains(m_items.at(row).id)) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !kept.contains(m_items.at(first - 1).id))
            --first;
        // Both ends are inclusive. Rows below `first` keep their numbers, so the walk can go on
        // from there.
        beginRemoveRows({}, first, row);
        m_items.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }
}

void ProductPageModel::move(int from, int to)
{
    // Qt counts the destination as the row to insert before. That equals the final index only
    // because from > to; a move downwards would need to + 1.
    beginMoveRows({}, from, from, {}, to);
    m_items.move(from, to);
    endMoveRows();
}

void ProductPageModel::set(int row, const ProductRow &value)
{
    // An equal row sends no signal, so its delegate has nothing to read again.
    if (m_items.at(row) == value)
        return;
    m_items[row] = value;
    Q_EMIT dataChanged(index(row), index(row));
}

void ProductPageModel::replace(const QList<ProductRow> &rows)
{
    const qsizetype before = m_items.size();
    if (before == 0 && rows.isEmpty())
        return;
    // An empty side has no delegate to keep: one reset, which a view
    // applies at once.
    if (before == 0 || rows.isEmpty()) {
        beginResetModel();
        m_items = rows;
        endResetModel();
        Q_EMIT countChanged();
        return;
    }
    // Showing A B C and given C A D: B goes first, leaving A C; C moves up to row 0, A then
    // matches row 1, and D is inserted at row 2.
    removeGone(rows);
    for (int row = 0; row < rows.size(); ++row) {
        const ProductRow &wanted = rows.at(row);
        if (row < m_items.size() && m_items.at(row).id == wanted.id) {
            set(row, wanted);
            continue;
        }
        int found = -1;
        for (int k = row + 1; k < m_items.size() && found < 0; ++k)
            if (m_items.at(k).id == wanted.id)
                found = k;
        if (found >= 0) {
            move(found, row);
            set(row, wanted);
            continue;
        }
        // A run of new rows goes in at once.
        int end = row + 1;
        // The run stops at the first wanted row the model still holds at `row` or below, because
        // that one must be matched or moved instead of inserted a second time.
        while (end < rows.size()) {
            bool shown = false;
            for (int k = row; k < m_items.size() && !shown; ++k)
                shown = m_items.at(k).id == rows.at(end).id;
            if (shown)
                break;
            ++end;
        }
        beginInsertRows({}, row, end - 1);
        m_items.insert(row, end - row, ProductRow());
        for (int k = row; k < end; ++k)
            m_items[k] = rows.at(k);
        endInsertRows();
        // The loop's own increment then lands on `end`, the first row not yet placed.
        row = end - 1;
    }
    // Rows a page held twice.
    if (m_items.size() > rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(m_items.size()) - 1);
        m_items.resize(rows.size());
        endRemoveRows();
    }
    if (before != m_items.size())
        Q_EMIT countChanged();
}
