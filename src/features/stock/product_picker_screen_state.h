#pragma once

#include "catalogue/local_product_row.h"
#include "features/stock/local_catalogue_state.h"
#include "ui/record_list_model.h"

#include <QStringList>

// The product picker over the selected point's local catalogue: search by
// every word, group and stock filters and a sort, all over texts prepared
// once per load; closes with the chosen row.
class ProductPickerScreenState : public LocalCatalogueState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QString group READ group WRITE setGroup NOTIFY changed)
    // "ALL", "IN" or "OUT".
    Q_PROPERTY(QString stockFilter READ stockFilter WRITE setStockFilter NOTIFY changed)
    // "name", "code" or "stock".
    Q_PROPERTY(QString sortKey READ sortKey WRITE setSortKey NOTIFY changed)
    Q_PROPERTY(bool ascending READ ascending NOTIFY changed)
    Q_PROPERTY(QStringList groups READ groups NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
public:
    using LocalCatalogueState::LocalCatalogueState;
    ~ProductPickerScreenState() override { endAlive(); }

    QString query() const { return m_query; }
    void setQuery(const QString &text);
    QString group() const { return m_group; }
    void setGroup(const QString &group);
    QString stockFilter() const { return m_stockFilter; }
    void setStockFilter(const QString &filter);
    QString sortKey() const { return m_sortKey; }
    void setSortKey(const QString &key);
    bool ascending() const { return m_ascending; }
    QStringList groups() const { return m_groups; }
    int count() const { return m_rows.rowCount(); }
    RecordListModelBase *rows() { return &m_rows; }
    const RecordListModel<LocalProductRow> &shownRows() const { return m_rows; }
    const QList<Product> &products() const { return m_products; }

    Q_INVOKABLE void toggleDirection();
    // Closes the picker with the loaded product at `index`.
    Q_INVOKABLE void pick(int index);
    Q_INVOKABLE void scan() { scanTask(); }

    QCoro::Task<> scanTask();
    void setProducts(QList<Product> products) override;

protected:
    void refresh() override;

private:
    struct Keys
    {
        QString search; // normalised "name article barcode"
        QString name;   // lower-cased
        QString article;
    };

    QString m_query;
    QStringList m_tokens;
    QString m_group;
    QString m_stockFilter = QStringLiteral("ALL");
    QString m_sortKey = QStringLiteral("name");
    bool m_ascending = true;
    QList<Product> m_products;
    QList<Keys> m_keys;
    QStringList m_groups;
    RecordListModel<LocalProductRow> m_rows;
};
