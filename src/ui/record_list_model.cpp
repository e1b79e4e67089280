/*
 * Filters and sorts a source list by replaceable rules that are given source row numbers, not the
 * proxy's own, and signals when the count may have changed.
 */
#include "ui/record_list_model.h"

RecordProxyModel::RecordProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    const auto recount = [this] { Q_EMIT countChanged(); };
    connect(this, &QAbstractItemModel::rowsInserted, this, recount);
    connect(this, &QAbstractItemModel::rowsRemoved, this, recount);
    connect(this, &QAbstractItemModel::modelReset, this, recount);
    connect(this, &QAbstractItemModel::layoutChanged, this, recount);
}

QVariant RecordProxyModel::get(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return mapToSource(index(row, 0)).data(RecordListModelBase::RecordRole);
}

void RecordProxyModel::setAccept(Accept accept)
{
    m_accept = std::move(accept);
    invalidateFilter();
}

void RecordProxyModel::setLess(Less less, Qt::SortOrder order)
{
    m_less = std::move(less);
    // Column -1 puts the rows back in source order.
    if (m_less)
        sort(0, order);
    else
        sort(-1);
    // sort() returns early when column and order are the same as before, so a new rule alone would
    // not take effect without this.
    invalidate();
}

bool RecordProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return !m_accept || m_accept(sourceRow);
}

bool RecordProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return m_less ? m_less(left.row(), right.row()) : left.row() < right.row();
}
