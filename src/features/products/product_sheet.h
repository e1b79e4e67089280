#pragma once

#include "backoffice/records/product_facts.h"
#include "ui/list_screen_state.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

struct CatalogItem;
class AppContext;

// One warehouse of the sheet's stock block: "A" and "7 (band: 3)".
struct WarehouseLine
{
    Q_GADGET
    QML_VALUE_TYPE(warehouseLine)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
public:
    QString name;
    QString text;
    friend bool operator==(const WarehouseLine &, const WarehouseLine &) = default;
};
Q_DECLARE_METATYPE(WarehouseLine)

// One movement of a product, every text ready.
struct MovementRow
{
    Q_GADGET
    QML_VALUE_TYPE(movementRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString amountText MEMBER amountText CONSTANT)
    Q_PROPERTY(QString priceText MEMBER priceText CONSTANT)
    Q_PROPERTY(bool incoming MEMBER incoming CONSTANT)
public:
    QString title;
    QString subtitle;   // docType · warehouse · time
    QString amountText; // "+5" or "−5"
    QString priceText;  // "12,000 so'm", empty without a price
    bool incoming = false;

    static MovementRow of(const ProductMovement &movement);
    friend bool operator==(const MovementRow &, const MovementRow &) = default;
};
Q_DECLARE_METATYPE(MovementRow)

namespace productsheet {

// The sheet's label-and-value lines, [{label, value}]: `head` comes before
// the warehouse block, `tail` after it.
struct Lines
{
    QVariantList head;
    QVariantList tail;
};
Lines lines(const CatalogItem &item);

// The warehouses holding stock, in the server's order; none when fewer than
// two hold any, since one warehouse says nothing the "Qoldiq" line does not.
QList<WarehouseLine> warehouseLines(const QList<WarehouseStock> &stocks);

} // namespace productsheet

// The sheet's stock per warehouse, asked for when the sheet opens.
class WarehouseStockState : public ListScreenState<WarehouseLine>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString productId MEMBER m_productId)
public:
    using ListScreenState::ListScreenState;
    ~WarehouseStockState() override { endAlive(); }

    QCoro::Task<> load() override;

private:
    QString m_productId;
};

// The movement history page of one product.
class ProductMovementsScreenState : public ListScreenState<MovementRow>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString productId MEMBER m_productId)
public:
    using ListScreenState::ListScreenState;
    ~ProductMovementsScreenState() override { endAlive(); }

    const RecordListModel<MovementRow> &movements() const { return m_rows; }
    void setProductId(const QString &id) { m_productId = id; }
    QCoro::Task<> load() override;

Q_SIGNALS:
    void changed();

private:
    QString m_productId;
};
