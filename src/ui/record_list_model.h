#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QSortFilterProxyModel>
#include <QVariant>
#include <concepts>
#include <functional>

// The QML face of a typed list: a `count` property, and `get(row)` handing a
// delegate's record back (as the gadget itself, so C++ receives it typed).
class RecordListModelBase : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    // The whole record (for `get` and proxies); each gadget property has a
    // role of its own after it. The display role stays empty: a record is no text.
    static constexpr int RecordRole = Qt::UserRole;
    static constexpr int FirstPropertyRole = Qt::UserRole + 1;

    int count() const { return rowCount(); }
    Q_INVOKABLE virtual QVariant get(int row) const = 0;

Q_SIGNALS:
    void countChanged();
};

// A list model over Q_GADGET records: one role per gadget property, named as
// the property, so a delegate reads `model.name` or plain `name`. Records are
// replaced whole; `replace` keeps views' positions by emitting only the row
// changes between the old and the new list.
template <typename T> class RecordListModel : public RecordListModelBase
{
public:
    using RecordListModelBase::RecordListModelBase;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Bounds checked by hand: checkIndex() warns, and views ask for stale rows.
        if (!index.isValid() || index.model() != this || index.parent().isValid() ||
            index.row() >= m_items.size())
            return {};
        const T &item = m_items.at(index.row());
        if (role == RecordRole)
            return QVariant::fromValue(item);
        const int p = role - FirstPropertyRole;
        if (p < 0 || p >= T::staticMetaObject.propertyCount())
            return {};
        return T::staticMetaObject.property(p).readOnGadget(&item);
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> roles;
        const QMetaObject &mo = T::staticMetaObject;
        for (int i = 0; i < mo.propertyCount(); ++i)
            roles.insert(FirstPropertyRole + i, mo.property(i).name());
        roles.insert(RecordRole, "record");
        return roles;
    }

    QVariant get(int row) const override
    {
        return row >= 0 && row < m_items.size() ? QVariant::fromValue(m_items.at(row)) : QVariant();
    }

    const QList<T> &items() const { return m_items; }
    const T &at(int row) const { return m_items.at(row); }

    // An empty side resets once; otherwise rows that differ are reported as
    // changed and the tail is inserted or removed.
    void replace(QList<T> items)
    {
        const int before = int(m_items.size());
        if (before == 0 && items.isEmpty())
            return;
        if (before == 0 || items.isEmpty()) {
            beginResetModel();
            m_items = std::move(items);
            endResetModel();
        } else {
            const int after = int(items.size());
            const int common = std::min(before, after);
            if (after < before) {
                beginRemoveRows({}, after, before - 1);
                m_items.resize(after);
                endRemoveRows();
            }
            int first = -1;
            for (int row = 0; row < common; ++row) {
                const bool same = equal(m_items.at(row), items.at(row));
                if (!same) {
                    m_items[row] = items.at(row);
                    if (first < 0)
                        first = row;
                }
                if (first >= 0 && (same || row == common - 1)) {
                    Q_EMIT dataChanged(index(first), index(same ? row - 1 : row));
                    first = -1;
                }
            }
            if (after > before) {
                beginInsertRows({}, before, after - 1);
                m_items.append(items.mid(before));
                endInsertRows();
            }
        }
        if (before != m_items.size())
            Q_EMIT countChanged();
    }

    void append(const QList<T> &more)
    {
        if (more.isEmpty())
            return;
        beginInsertRows({}, int(m_items.size()), int(m_items.size() + more.size()) - 1);
        m_items.append(more);
        endInsertRows();
        Q_EMIT countChanged();
    }

    void clear() { replace({}); }

private:
    static bool equal(const T &a, const T &b)
    {
        if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            const QMetaObject &mo = T::staticMetaObject;
            for (int i = 0; i < mo.propertyCount(); ++i) {
                if (mo.property(i).readOnGadget(&a) != mo.property(i).readOnGadget(&b))
                    return false;
            }
            return true;
        }
    }

    QList<T> m_items;
};

// Client-side search and sort over any list model, with the rules given as
// functions of source rows (so a state class keeps its own normalised texts).
class RecordProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using Accept = std::function<bool(int sourceRow)>;
    using Less = std::function<bool(int leftRow, int rightRow)>;

    explicit RecordProxyModel(QObject *parent = nullptr);

    int count() const { return rowCount(); }
    Q_INVOKABLE QVariant get(int row) const;

    // Re-runs the filter (or the sort) with the new rule.
    void setAccept(Accept accept);
    void setLess(Less less, Qt::SortOrder order = Qt::AscendingOrder);

Q_SIGNALS:
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    Accept m_accept;
    Less m_less;
};
