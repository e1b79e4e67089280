#pragma once

#include "features/stock/local_product_row.h"
#include "ui/alive_guard.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

class AppContext;

// The stock of the selected point from the local catalogue, in the
// database's order: one search over single fields, the out-of-stock chip,
// a scan and a refresh; a row opens the product card.
class StockScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool outOnly READ outOnly WRITE setOutOnly NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
public:
    explicit StockScreenState(QObject *parent = nullptr);
    ~StockScreenState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();

    bool loading() const { return m_loading; }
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

    // A refresh keeps the old rows on screen until the new ones replace them.
    QCoro::Task<> load();
    QCoro::Task<> scanOpen();
    void setProducts(QList<Product> products);

Q_SIGNALS:
    void changed();

private:
    void refresh();

    AppContext *m_ctx = nullptr;
    bool m_started = false;
    bool m_loading = true;
    QString m_query;
    QString m_lowerQuery;
    bool m_outOnly = false;
    QList<Product> m_products;
    QList<QStringList> m_keys; // lower-cased name, article, barcode
    RecordListModel<LocalProductRow> m_rows;
    AliveGuard m_alive;
};
