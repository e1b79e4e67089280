#pragma once

#include "backoffice/receiving_endpoints.h"
#include "features/inventory/inventory_lines.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

class AppContext;

// One inventory count being entered: the warehouse, a comment, the counted
// lines against the expected stock, and the search, scan and new-product
// ways of adding lines. Nothing stays once the page closes.
class InventoryScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *warehouses READ warehouses CONSTANT)
    Q_PROPERTY(QString warehouseId READ warehouseId NOTIFY changed)
    // Of the chosen warehouse in the list; -1 when it is not listed.
    Q_PROPERTY(int warehouseIndex READ warehouseIndex NOTIFY changed)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    Q_PROPERTY(RecordListModelBase *lines READ lines CONSTANT)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(RecordListModelBase *hits READ hits CONSTANT)
    // "«text» — yangi mahsulot yaratish", empty when the search is blank.
    Q_PROPERTY(QString createText READ createText NOTIFY searchChanged)
public:
    static constexpr int kMaxHits = 30;

    using ScreenState::ScreenState;
    ~InventoryScreenState() override { endAlive(); }

    bool saving() const { return m_saving; }
    RecordListModelBase *warehouses() { return &m_warehouses; }
    const QList<WarehouseRef> &warehouseList() const { return m_warehouses.items(); }
    QString warehouseId() const { return m_warehouseId; }
    int warehouseIndex() const;
    QString comment() const { return m_comment; }
    void setComment(const QString &text);
    RecordListModelBase *lines() { return &m_lineRows; }
    const QList<InventoryLineRow> &lineRows() const { return m_lineRows.items(); }
    QString summary() const;
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    RecordListModelBase *hits() { return &m_hitRows; }
    const QList<InventoryHitRow> &hitRows() const { return m_hitRows.items(); }
    QString createText() const;
    // Lines that leaving would drop.
    bool hasUnsaved() const { return !m_lines.isEmpty() && !m_leaving; }

    Q_INVOKABLE void chooseWarehouse(const QString &id);
    // Reads the chosen warehouse's stock again after a failed read.
    Q_INVOKABLE void retryStock();
    Q_INVOKABLE void setCount(int row, const QString &text);
    Q_INVOKABLE void removeLine(int row);
    Q_INVOKABLE void addHit(int row);
    Q_INVOKABLE void scan() { scanAndAdd(); }
    Q_INVOKABLE void createProduct() { createFromSearch(); }
    Q_INVOKABLE void save() { saveTask(); }
    Q_INVOKABLE void openHistory();
    // The page's pop guard: true lets it close; otherwise the question is
    // asked and the page closes only on "Chiqish".
    Q_INVOKABLE bool tryLeave();

    QCoro::Task<> init();
    void started() override { init(); }
    QCoro::Task<> runSearch(QString text);
    QCoro::Task<> scanAndAdd();
    QCoro::Task<> createFromSearch();
    QCoro::Task<> saveTask();
    QCoro::Task<> askLeave();
    // The product as a new line at the end, unless it has one.
    void addLine(const Product &product);

Q_SIGNALS:
    void changed();
    void commentChanged();
    void searchChanged();
    // After the line at `row` came or was refused: its count takes the focus.
    void focusLine(int row);

private:
    void attach(AppContext *ctx);
    QString pointWarehouse() const;
    // True when the lines' expected figure is the local stock of the point.
    bool expectsLocal() const;
    std::optional<double> expectedOf(const CountedLine &line) const;
    // Reads the chosen warehouse's stock of the lines that lack it.
    QCoro::Task<> fetchStock();
    // Gives untouched counts the expected figure once it is known.
    void followExpected();
    void showLines();
    void showHits();

    RecordListModel<WarehouseRef> m_warehouses;
    QString m_warehouseId;
    QString m_comment;
    QList<CountedLine> m_lines;
    RecordListModel<InventoryLineRow> m_lineRows;
    QString m_search;
    QList<Product> m_hits;
    RecordListModel<InventoryHitRow> m_hitRows;
    LatestRequest m_searchRequest;
    // Moves on with each choice of warehouse, so a late stock answer for
    // another choice is dropped.
    quint64 m_stockEpoch = 0;
    // The last stock read for the chosen warehouse failed.
    bool m_stockFailed = false;
    bool m_saving = false;
    bool m_leaving = false;
    bool m_asking = false;
    RetryKey m_saveKey;
};
