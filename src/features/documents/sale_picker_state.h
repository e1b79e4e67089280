#pragma once

#include "backoffice/records/sale.h"
#include "ui/latest_request.h"
#include "ui/picker_sheet_state.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

// One sale of the picker, every text ready.
struct SalePickRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
public:
    QString id;
    QString number;
    QString title;    // the retail point and the date, joined by " · "
    QString subtitle; // the total in so'm

    static SalePickRow of(const Sale &sale);
    friend bool operator==(const SalePickRow &, const SalePickRow &) = default;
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
