/*
 * Offers the installed printers to views as a flat list. The rows are a snapshot that reload takes
 * from PrintService and replaces as a whole; the roles and the lookups by row only read it.
 */
#include "print/printer_list_model.h"

#include "core/app_context.h"

PrinterListModel::PrinterListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PrinterListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PrinterListModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes outside the rows, so the at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto &row = m_rows.at(index.row());
    switch (role) {
    case UrlRole:
        return row.url;
    case NameRole:
    case Qt::DisplayRole:
        return row.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> PrinterListModel::roleNames() const
{
    return {{UrlRole, "url"}, {NameRole, "name"}};
}

void PrinterListModel::reload()
{
    // Without a context the list becomes empty. The rows are swapped inside the reset, and
    // countChanged follows once the new size is in place.
    AppContext *ctx = AppContext::of(this);
    beginResetModel();
    m_rows = ctx ? ctx->get<PrintService>().printers() : QList<print::PrinterEntry>{};
    endResetModel();
    Q_EMIT countChanged();
}

QString PrinterListModel::urlAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).url : QString();
}

QString PrinterListModel::nameAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).name : QString();
}
