#pragma once

#include "backoffice/records/product_hit.h"
#include "ui/debouncer.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AppContext;

// One product found by the sale editor's product sheet, with its stock in
// the sale's warehouse.
struct SaleProductRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(QString codes MEMBER codes)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(double stock MEMBER stock)
    Q_PROPERTY(bool inStock READ inStock)
public:
    QString id;
    QString name; // "—" when the product has none
    QString imageUrl;
    QString codes; // "kod: … · art: … · shtrix: …", those present
    double price = 0;
    double stock = 0;
    ProductHit product; // what the sheet closes with

    bool inStock() const { return stock > 0; }
    // `stock` as the sheet reads it: from the warehouse map when there is a
    // warehouse, else the product's own "available".
    static SaleProductRow of(const ProductHit &product, bool byWarehouse, const QMap<QString, double> &stock);

    bool operator==(const SaleProductRow &) const = default;
};
Q_DECLARE_METATYPE(SaleProductRow)

// The sheet in which the sale editor finds a product: searched on the
// server after a pause in typing, only products with stock can be picked.
class SaleProductSheetState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString warehouseId MEMBER m_warehouseId NOTIFY warehouseIdChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
public:
    static constexpr int kSearchMs = 300;
    static constexpr int kNoStockSnackMs = 900;

    explicit SaleProductSheetState(QObject *parent = nullptr);
    ~SaleProductSheetState() override;

    QString query() const { return m_query; }
    // Each change waits for a pause in typing before it asks.
    void setQuery(const QString &query);
    RecordListModelBase *rows() { return &m_rows; }
    const QList<SaleProductRow> &results() const { return m_rows.items(); }

    // A tapped row: the sheet closes with it when it has stock.
    Q_INVOKABLE void choose(int row);
    QCoro::Task<> searchTask(QString query);

Q_SIGNALS:
    void warehouseIdChanged();
    void queryChanged();
    void chosen(const QVariant &product);

private:
    QString m_warehouseId;
    QString m_query;
    RecordListModel<SaleProductRow> m_rows;
    Debouncer m_pause;
    LatestRequest m_search;
    AliveGuard m_alive; // the last member: it goes first
};
