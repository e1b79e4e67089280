#pragma once

#include "backoffice/records/customer.h"
#include "features/products/country_table.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AppContext;

// A keyboard-driven pick list of a sheet: arrow keys move a highlight that
// stays within the rows, Enter picks the highlighted row, and the list
// scrolls only when the highlighted row leaves the visible part.
class PickerSheetState : public ScreenState
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int highlight READ highlight NOTIFY highlightChanged)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    Q_PROPERTY(qreal rowHeight READ rowHeight CONSTANT)
public:
    using ScreenState::ScreenState;

    int highlight() const { return m_highlight; }
    virtual RecordListModelBase *rows() = 0;
    virtual qreal rowHeight() const = 0;

    // Moves by `delta`, held within the rows; nothing when there are none.
    Q_INVOKABLE void move(int delta);
    // Enter: closes with the highlighted row when there is one; false lets
    // the key pass on.
    Q_INVOKABLE virtual bool enter() = 0;
    // Where the list must scroll so the highlighted row shows whole; -1
    // when it already does.
    Q_INVOKABLE qreal scrollTarget(qreal contentY, qreal viewHeight, qreal contentHeight) const;

Q_SIGNALS:
    void highlightChanged();
    // The sheet closes with this result.
    void chosen(const QVariant &result);

protected:
    void setHighlight(int row);

private:
    int m_highlight = 0;
};

// The country sheet: the fixed table filtered by name or code.
class CountrySheetState : public PickerSheetState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
public:
    static constexpr qreal kRowHeight = 48;

    explicit CountrySheetState(QObject *parent = nullptr);
    ~CountrySheetState() override { endAlive(); }

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    RecordListModelBase *rows() override { return &m_rows; }
    qreal rowHeight() const override { return kRowHeight; }
    bool enter() override;
    // A tapped row, or -1 for "— Tanlanmagan —".
    Q_INVOKABLE void choose(int row);

Q_SIGNALS:
    void queryChanged();

private:
    QString m_query;
    RecordListModel<CountryRow> m_rows;
};

// The supplier sheet: counterparties searched as typed, and a new supplier
// made on the spot.
class SupplierSheetState : public PickerSheetState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
public:
    static constexpr qreal kRowHeight = 64;

    explicit SupplierSheetState(QObject *parent = nullptr);
    ~SupplierSheetState() override;

    QString query() const { return m_query; }
    // Each change asks the server at once.
    void setQuery(const QString &query);
    RecordListModelBase *rows() override { return &m_rows; }
    const QList<Customer> &results() const { return m_rows.items(); }
    qreal rowHeight() const override { return kRowHeight; }
    bool enter() override;
    Q_INVOKABLE void choose(int row);

    Q_INVOKABLE void search(const QString &query) { searchTask(query); }
    Q_INVOKABLE void create() { createTask(); }
    QCoro::Task<> searchTask(QString query);
    QCoro::Task<> createTask();

Q_SIGNALS:
    void queryChanged();

private:
    void started() override { search(m_query); }

    QString m_query;
    RecordListModel<Customer> m_rows;
    LatestRequest m_search;
};
