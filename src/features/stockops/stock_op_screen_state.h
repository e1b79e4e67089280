#pragma once

#include "backoffice/action_key.h"
#include "backoffice/receiving_endpoints.h"
#include "features/stockops/stock_op_lines.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

struct Product;

// One stock-in or write-off being entered: the warehouse, a comment and
// the product lines with their quantity and cost. The two documents differ
// only in their words and the type sent; `kind` says which one this is.
// Nothing stays once the page closes.
class StockOpScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // "RECEIPT" (stock-in, the default) or "WRITEOFF"; set before the page starts.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString title READ title NOTIFY kindChanged)
    Q_PROPERTY(QString saveText READ saveText NOTIFY kindChanged)
    Q_PROPERTY(QString saveIcon READ saveIcon NOTIFY kindChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *warehouses READ warehouses CONSTANT)
    Q_PROPERTY(QString warehouseId READ warehouseId NOTIFY changed)
    // Of the chosen warehouse in the list; -1 when it is not listed.
    Q_PROPERTY(int warehouseIndex READ warehouseIndex NOTIFY changed)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    Q_PROPERTY(RecordListModelBase *lines READ lines CONSTANT)
    Q_PROPERTY(QString totalText READ totalText NOTIFY totalChanged)
public:
    using ScreenState::ScreenState;
    ~StockOpScreenState() override { endAlive(); }

    QString kind() const { return m_writeoff ? QStringLiteral("WRITEOFF") : QStringLiteral("RECEIPT"); }
    void setKind(const QString &kind);
    bool isWriteoff() const { return m_writeoff; }
    QString title() const;
    QString pickerTitle() const;
    QString saveText() const;
    QString saveIcon() const;
    QString historyTitle() const;
    bool saving() const { return m_saving; }
    RecordListModelBase *warehouses() { return &m_warehouses; }
    const QList<WarehouseRef> &warehouseList() const { return m_warehouses.items(); }
    QString warehouseId() const { return m_warehouseId; }
    int warehouseIndex() const;
    QString comment() const { return m_comment; }
    void setComment(const QString &text);
    RecordListModelBase *lines() { return &m_lineRows; }
    const QList<StockOpLineRow> &lineRows() const { return m_lineRows.items(); }
    QString totalText() const { return stockops::totalText(m_lines); }
    // Lines that leaving would drop; a comment or a warehouse alone are not.
    bool hasUnsaved() const { return !m_lines.isEmpty() && !m_leaving; }

    Q_INVOKABLE void chooseWarehouse(const QString &id);
    Q_INVOKABLE void setQuantity(int row, const QString &text);
    Q_INVOKABLE void setCost(int row, const QString &text);
    Q_INVOKABLE void removeLine(int row);
    Q_INVOKABLE void addProduct() { pickAndAdd(); }
    Q_INVOKABLE void scan() { scanAndAdd(); }
    Q_INVOKABLE void save() { saveTask(); }
    Q_INVOKABLE void openHistory();
    // The page's pop guard: true lets it close; otherwise the question is
    // asked and the page closes only on "Chiqish".
    Q_INVOKABLE bool tryLeave();

    QCoro::Task<> init();
    void started() override { init(); }
    QCoro::Task<> pickAndAdd();
    QCoro::Task<> scanAndAdd();
    QCoro::Task<> saveTask();
    QCoro::Task<> askLeave();
    // The product as a further line at the end, even when it has one.
    void addLine(const Product &product);

Q_SIGNALS:
    void kindChanged();
    void changed();
    void commentChanged();
    void totalChanged();
    // The line at `row` came, or holds the first mistyped figure: its
    // quantity (or cost) takes the focus.
    void focusLine(int row, bool cost);

private:
    QString pointWarehouse() const;
    void showLines();

    bool m_writeoff = false;
    RecordListModel<WarehouseRef> m_warehouses;
    QString m_warehouseId;
    QString m_comment;
    QList<StockOpLine> m_lines;
    RecordListModel<StockOpLineRow> m_lineRows;
    bool m_saving = false;
    bool m_leaving = false;
    bool m_asking = false;
    RetryKey m_saveKey;
};
