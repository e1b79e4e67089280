#pragma once

#include "ui/record_list_model.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>

// The lines of a goods document, one per product, with the rows a view
// binds and the chosen warehouse's stock of their products. `Line` has a
// `productId`; `Row` is the line's card, made by the function given to show().
//
// The stock moves on an epoch: each choice of warehouse starts a new one, so
// a late answer for a warehouse no longer chosen is dropped.
template <typename Line, typename Row> class DocumentLines
{
public:
    RecordListModelBase *model() { return &m_rows; }
    const QList<Row> &rows() const { return m_rows.items(); }
    const QList<Line> &lines() const { return m_lines; }
    QList<Line> &edit() { return m_lines; }
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    bool valid(int row) const { return row >= 0 && row < m_lines.size(); }

    bool has(const QString &productId) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [&productId](const Line &l) { return l.productId == productId; });
    }
    // The line at the end; its row.
    int append(Line line)
    {
        m_lines.append(std::move(line));
        return int(m_lines.size()) - 1;
    }
    bool remove(int row)
    {
        if (!valid(row))
            return false;
        m_lines.removeAt(row);
        return true;
    }
    void clear() { m_lines.clear(); }
    QStringList productIds() const
    {
        QStringList ids;
        for (const Line &l : m_lines)
            ids << l.productId;
        return ids;
    }

    // The rows again, each from its line (and its product's stock).
    template <typename MakeRow> void show(MakeRow makeRow)
    {
        QList<Row> rows;
        rows.reserve(m_lines.size());
        for (const Line &l : m_lines)
            rows.append(makeRow(l));
        m_rows.replace(std::move(rows));
    }

    quint64 stockEpoch() const { return m_stockEpoch; }
    // Another warehouse: the stock read so far goes.
    void forgetStock()
    {
        ++m_stockEpoch;
        m_stock.clear();
    }
    // An answer for `ids` in `epoch`; false when it came too late.
    bool takeStock(quint64 epoch, const QStringList &ids, const QMap<QString, double> &stock)
    {
        if (epoch != m_stockEpoch)
            return false;
        for (const QString &id : ids)
            m_stock.insert(id, stock.value(id, 0.0));
        return true;
    }
    // The warehouse's stock of a product when read, else `fallback`.
    std::optional<double> stockOf(const QString &productId, std::optional<double> fallback = {}) const
    {
        const auto it = m_stock.constFind(productId);
        return it != m_stock.constEnd() ? std::optional<double>(*it) : fallback;
    }

private:
    QList<Line> m_lines;
    RecordListModel<Row> m_rows;
    QMap<QString, double> m_stock;
    quint64 m_stockEpoch = 0;
};
