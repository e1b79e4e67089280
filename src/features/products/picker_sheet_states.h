#pragma once

#include "backoffice/records/customer.h"
#include "features/products/country_table.h"
#include "ui/latest_request.h"
#include "ui/picker_sheet_state.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AppContext;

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
// made on the spot. Other areas open it by route (Routes::SupplierSheet).
class SupplierSheetState : public PickerSheetState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The sheet's first text, searched when it opens (and a new supplier's name).
    Q_PROPERTY(QString initialQuery READ query WRITE setInitialQuery NOTIFY queryChanged)
    // Only suppliers (every type but "CUSTOMER"), not all counterparties.
    Q_PROPERTY(bool suppliersOnly MEMBER m_suppliersOnly)
public:
    static constexpr qreal kRowHeight = 60;

    explicit SupplierSheetState(QObject *parent = nullptr);
    ~SupplierSheetState() override;

    QString query() const { return m_query; }
    // Each change asks the server at once.
    void setQuery(const QString &query);
    void setInitialQuery(const QString &query);
    void setSuppliersOnly(bool only) { m_suppliersOnly = only; }
    RecordListModelBase *rows() override { return &m_rows; }
    const QList<Customer> &results() const { return m_rows.items(); }
    qreal rowHeight() const override { return kRowHeight; }
    bool enter() override;
    Q_INVOKABLE void choose(int row);

    Q_INVOKABLE void search(const QString &query) { searchTask(query); }
    void retry() override { search(m_query); }
    Q_INVOKABLE void create() { createTask(); }
    QCoro::Task<> searchTask(QString query);
    QCoro::Task<> createTask();

Q_SIGNALS:
    void queryChanged();

private:
    void started() override { search(m_query); }

    QString m_query;
    bool m_suppliersOnly = false;
    RecordListModel<Customer> m_rows;
    LatestRequest m_search;
};
