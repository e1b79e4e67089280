#pragma once

#include "catalogue/document_lines.h"
#include "catalogue/document_search.h"
#include "catalogue/stock_document_state.h"
#include "features/inventory/inventory_lines.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

// One inventory count being entered: the warehouse, a comment, the counted
// lines against the expected stock, and the search, scan and new-product
// ways of adding lines.
class InventoryScreenState : public StockDocumentState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModelBase *lines READ lines CONSTANT)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(RecordListModelBase *hits READ hits CONSTANT)
    // "«text» — yangi mahsulot yaratish", empty when the search is blank.
    Q_PROPERTY(QString createText READ createText NOTIFY searchChanged)
public:
    static constexpr int kMaxHits = DocumentSearch::kMaxHits;

    explicit InventoryScreenState(QObject *parent = nullptr);
    explicit InventoryScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~InventoryScreenState() override { endAlive(); }

    RecordListModelBase *lines() { return m_lines.model(); }
    const QList<InventoryLineRow> &lineRows() const { return m_lines.rows(); }
    QString summary() const;
    QString search() const { return m_search.text(); }
    void setSearch(const QString &text) { m_search.setText(ctx(), text); }
    RecordListModelBase *hits() { return &m_hitRows; }
    const QList<InventoryHitRow> &hitRows() const { return m_hitRows.items(); }
    QString createText() const { return m_search.createText(); }

    // Reads the chosen warehouse's stock again after a failed read.
    Q_INVOKABLE void retryStock() { fetchStock(); }
    Q_INVOKABLE void setCount(int row, const QString &text);
    Q_INVOKABLE void removeLine(int row);
    Q_INVOKABLE void addHit(int row);
    Q_INVOKABLE void createProduct() { createFromSearch(); }
    Q_INVOKABLE void save() { saveTask(); }
    Q_INVOKABLE void openHistory();

    QCoro::Task<> runSearch(QString text);
    QCoro::Task<> createFromSearch();
    QCoro::Task<> saveTask();
    // The product as a new line at the end, unless it has one.
    void addLine(const Product &product) override;

Q_SIGNALS:
    void searchChanged();
    // After the line at `row` came or was refused: its count takes the focus.
    void focusLine(int row);

protected:
    bool unsaved() const override { return !m_lines.isEmpty(); }
    void warehouseChosen() override;

private:
    void setUp();
    // True when the lines' expected figure is the local stock of the point.
    bool expectsLocal() const;
    std::optional<double> expectedOf(const CountedLine &line) const;
    // Reads the chosen warehouse's stock of the lines that lack it.
    QCoro::Task<> fetchStock();
    // Gives untouched counts the expected figure once it is known.
    void followExpected();
    void showLines();
    void showHits();

    DocumentLines<CountedLine, InventoryLineRow> m_lines;
    DocumentSearch m_search;
    RecordListModel<InventoryHitRow> m_hitRows;
    // The last stock read for the chosen warehouse failed.
    bool m_stockFailed = false;
};
