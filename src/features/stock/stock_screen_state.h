#pragma once

#include "catalogue/local_product_row.h"
#include "features/stock/local_catalogue_state.h"
#include "ui/record_list_model.h"

// The stock of the selected point from the local catalogue, in the
// database's order: one search over single fields, the out-of-stock chip,
// a scan and a refresh; a row opens the product card.
class StockScreenState : public LocalCatalogueState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool outOnly READ outOnly WRITE setOutOnly NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
public:
    using LocalCatalogueState::LocalCatalogueState;
    ~StockScreenState() override { endAlive(); }

    QString query() const { return m_query; }
    void setQuery(const QString &text);
    bool outOnly() const { return m_outOnly; }
    void setOutOnly(bool on);
    int count() const { return m_rows.rowCount(); }
    RecordListModelBase *rows() { return &m_rows; }
    const RecordListModel<LocalProductRow> &shownRows() const { return m_rows; }

    Q_INVOKABLE void reload() { load(); }
    Q_INVOKABLE void scan() { scanOpen(); }
    // Opens the card of the loaded product at `index`.
    Q_INVOKABLE void open(int index);

    QCoro::Task<> scanOpen();
    void setProducts(QList<Product> products) override;

protected:
    void refresh() override;

private:
    QString m_query;
    QString m_lowerQuery;
    bool m_outOnly = false;
    QList<Product> m_products;
    QList<QStringList> m_keys; // lower-cased name, article, barcode
    RecordListModel<LocalProductRow> m_rows;
};
