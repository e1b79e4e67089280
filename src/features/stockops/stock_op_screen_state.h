#pragma once

#include "catalogue/document_lines.h"
#include "catalogue/stock_document_state.h"
#include "features/stockops/stock_op_lines.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

struct Product;

// One stock-in or write-off being entered: the warehouse, a comment and
// the product lines with their quantity and cost. The two documents differ
// only in their words and the type sent; `kind` says which one this is.
class StockOpScreenState : public StockDocumentState
{
    Q_OBJECT
    QML_ELEMENT
    // "RECEIPT" (stock-in, the default) or "WRITEOFF"; set before the page starts.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString title READ title NOTIFY kindChanged)
    Q_PROPERTY(QString saveText READ saveText NOTIFY kindChanged)
    Q_PROPERTY(QString saveIcon READ saveIcon NOTIFY kindChanged)
    Q_PROPERTY(RecordListModelBase *lines READ lines CONSTANT)
    Q_PROPERTY(QString totalText READ totalText NOTIFY totalChanged)
public:
    using StockDocumentState::StockDocumentState;
    ~StockOpScreenState() override { endAlive(); }

    QString kind() const { return m_writeoff ? QStringLiteral("WRITEOFF") : QStringLiteral("RECEIPT"); }
    void setKind(const QString &kind);
    bool isWriteoff() const { return m_writeoff; }
    QString title() const;
    QString pickerTitle() const;
    QString saveText() const;
    QString saveIcon() const;
    QString historyTitle() const;
    RecordListModelBase *lines() { return m_lines.model(); }
    const QList<StockOpLineRow> &lineRows() const { return m_lines.rows(); }
    QString totalText() const { return stockops::totalText(m_lines.lines()); }

    Q_INVOKABLE void setQuantity(int row, const QString &text);
    Q_INVOKABLE void setCost(int row, const QString &text);
    Q_INVOKABLE void removeLine(int row);
    Q_INVOKABLE void addProduct() { pickAndAdd(); }
    Q_INVOKABLE void save() { saveTask(); }
    Q_INVOKABLE void openHistory();

    QCoro::Task<> pickAndAdd();
    QCoro::Task<> saveTask();
    // The product as a further line at the end, even when it has one.
    void addLine(const Product &product) override;

Q_SIGNALS:
    void kindChanged();
    void totalChanged();
    // The line at `row` came, or holds the first mistyped figure: its
    // quantity (or cost) takes the focus.
    void focusLine(int row, bool cost);

protected:
    bool unsaved() const override { return !m_lines.isEmpty(); }

private:
    void showLines();
    // Marks the figures that are no number; the first such line, -1 for none.
    int markMistyped(bool &costFirst);

    bool m_writeoff = false;
    DocumentLines<StockOpLine, StockOpLineRow> m_lines;
};
