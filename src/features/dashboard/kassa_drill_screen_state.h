#pragma once

#include "backoffice/records/cash_op.h"
#include "core/date_range.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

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
class KassaDrillScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // The period handed over by the opener; read once, when the page is set up.
    Q_PROPERTY(QVariant initialRange READ initialRange WRITE setInitialRange)
    Q_PROPERTY(DateRange range READ range NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString inText READ inText NOTIFY changed)
    Q_PROPERTY(QString outText READ outText NOTIFY changed)
    Q_PROPERTY(QString netText READ netText NOTIFY changed)
    Q_PROPERTY(QString sortKey READ sortKey NOTIFY changed)
    Q_PROPERTY(bool ascending READ ascending NOTIFY changed)
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
public:

    explicit KassaDrillScreenState(QObject *parent = nullptr);
    explicit KassaDrillScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~KassaDrillScreenState() override { endAlive(); }

    QVariant initialRange() const { return {}; }
    void setInitialRange(const QVariant &range);
    DateRange range() const { return m_range; }
    bool shown() const { return m_ops.has_value(); }
    double totalIn() const;
    double totalOut() const;
    QString inText() const;
    QString outText() const;
    QString netText() const;
    QString sortKey() const { return m_sortKey; }
    bool ascending() const { return m_ascending; }
    QVariantList sortOptions() const;
    RecordListModelBase *rows() { return &m_rows; }
    const RecordListModel<CashOpRow> &opRows() const { return m_rows; }

    Q_INVOKABLE void setRange(const DateRange &range);
    Q_INVOKABLE void setSort(const QString &key, bool ascending);
    // The pull on a list on show: the same period again.
    Q_INVOKABLE void reload() { load(true); }
    QCoro::Task<> load(bool refresh);

    Q_INVOKABLE void openShifts() { openShiftsTask(); }
    Q_INVOKABLE void openZReport() { openZReportTask(); }
    Q_INVOKABLE void openSales() { openSalesTask(); }
    QCoro::Task<> openShiftsTask();
    QCoro::Task<> openZReportTask();
    QCoro::Task<> openSalesTask();

Q_SIGNALS:
    void changed();

private:
    void started() override;
    void show();

    DateRange m_range;
    bool m_rangeSet = false;
    QString m_sortKey = QStringLiteral("date");
    bool m_ascending = false;
    std::optional<QList<CashOp>> m_ops;
    RecordListModel<CashOpRow> m_rows;
    LatestRequest m_loads;
};
