#pragma once

#include "backoffice/records/cash_op.h"
#include "core/date_range.h"
#include "features/dashboard/drill_screen_state.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <optional>

// One cash operation as its row shows it.
struct CashOpRow
{
    Q_GADGET
    Q_PROPERTY(bool incoming MEMBER incoming CONSTANT)
    Q_PROPERTY(QString amountText MEMBER amountText CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
public:
    bool incoming = false;
    QString amountText; // "+100,000 so'm" or "−5,000 so'm"
    QString subtitle;

    static CashOpRow of(const CashOp &op);
    bool operator==(const CashOpRow &) const = default;
};

namespace kassa {
// key: "date", "amount" or "type"; any other key sorts by date.
void sortOps(QList<CashOp> &ops, const QString &key, bool ascending);
} // namespace kassa

// State of "Kassa": the registers' cash operations of a period, their totals
// in, out and net, and the ways on to the shifts, the Z-report and the
// period's sales.
class KassaDrillScreenState : public DrillScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString inText READ inText NOTIFY changed)
    Q_PROPERTY(QString outText READ outText NOTIFY changed)
    Q_PROPERTY(QString netText READ netText NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
public:
    using DrillScreenState::DrillScreenState;
    ~KassaDrillScreenState() override { endAlive(); }

    bool shown() const override { return m_ops.has_value(); }
    double totalIn() const;
    double totalOut() const;
    QString inText() const;
    QString outText() const;
    QString netText() const;
    QVariantList sortOptions() const override;
    RecordListModelBase *rows() { return &m_rows; }
    const RecordListModel<CashOpRow> &opRows() const { return m_rows; }

    Q_INVOKABLE void setRange(const DateRange &range);
    QCoro::Task<> load(bool refresh) override;

    Q_INVOKABLE void openShifts() { openShiftsTask(); }
    Q_INVOKABLE void openZReport() { openZReportTask(); }
    Q_INVOKABLE void openSales() { openSalesTask(); }
    QCoro::Task<> openShiftsTask();
    QCoro::Task<> openZReportTask();
    QCoro::Task<> openSalesTask();

private:
    void started() override;
    void show() override;

    std::optional<QList<CashOp>> m_ops;
    RecordListModel<CashOpRow> m_rows;
    LatestRequest m_loads;
};
