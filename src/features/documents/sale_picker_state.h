#pragma once

#include "backoffice/records/sale.h"
#include "ui/latest_request.h"
#include "ui/picker_sheet_state.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

// One sale of the picker, every text ready: the retail point and the date,
// joined by " · ", over the total in so'm.
struct SalePickRow : PickRow
{
    Q_GADGET
public:
    static SalePickRow of(const Sale &sale);
};
Q_DECLARE_METATYPE(SalePickRow)

// The sales a retail return may move to: the first 40, then the server's
// answer to each change of the text, only the latest text's answer shown.
// Closes with {"id", "number"} of the sale picked.
class SalePickerState : public PickerSheetState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
public:
    static constexpr int kTake = 40;
    static constexpr qreal kRowHeight = 64;

    explicit SalePickerState(QObject *parent = nullptr);
    ~SalePickerState() override { endAlive(); }

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    RecordListModelBase *rows() override { return &m_rows; }
    const RecordListModel<SalePickRow> &shown() const { return m_rows; }
    qreal rowHeight() const override { return kRowHeight; }
    bool enter() override;
    Q_INVOKABLE void choose(int row);
    void retry() override { run(m_query); }

    QCoro::Task<> run(QString text);

Q_SIGNALS:
    void queryChanged();

private:
    void started() override { run(QString()); }

    QString m_query;
    RecordListModel<SalePickRow> m_rows;
    LatestRequest m_searches;
};
