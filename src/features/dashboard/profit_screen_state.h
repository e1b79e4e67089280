#pragma once

#include "backoffice/records/profit_report.h"
#include "core/date_range.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QQmlEngine>
#include <optional>

// One product bar of the profit analysis, ready to draw.
struct ProfitBar
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString amountText MEMBER amountText CONSTANT)
    Q_PROPERTY(QString marginText MEMBER marginText CONSTANT)
    Q_PROPERTY(double fraction MEMBER fraction CONSTANT)
    Q_PROPERTY(bool loss MEMBER loss CONSTANT)
public:
    QString name;
    QString amountText;  // "<money> so'm"
    QString marginText;  // "25%"
    double fraction = 0; // of the track filled; a loss fills it all, faintly
    bool loss = false;

    bool operator==(const ProfitBar &) const = default;
};

namespace profit {

// The two periods the analysis reads, as inclusive local calendar days: the
// period shown, and as many whole days right before it.
struct Periods
{
    QDate from;
    QDate to;
    QDate previousFrom;
    QDate previousTo;
    bool operator==(const Periods &) const = default;
};
Periods periodsOf(const DateRange &range);

// What the screen shows of one answer pair.
struct Figures
{
    double revenue = 0;
    double cost = 0;
    double profit = 0;
    double margin = 0; // percent; 0 without revenue
    std::optional<double> previousProfit;
    QList<ProfitRow> rows;

    static Figures of(const ProfitReport &current, const std::optional<ProfitReport> &previous);
};

// The change of profit against the previous period, in percent of its size.
double change(double profit, double previous);
// The first `limit` rows as bars, scaled to the largest profit of all rows.
QList<ProfitBar> bars(const QList<ProfitRow> &rows, int limit = 15);

} // namespace profit

// State of "Foyda tahlili": the product-profit report of the period and of
// the period before it, read side by side.
class ProfitScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DateRange range READ range NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString revenueText READ revenueText NOTIFY changed)
    Q_PROPERTY(QString costText READ costText NOTIFY changed)
    Q_PROPERTY(QString profitText READ profitText NOTIFY changed)
    Q_PROPERTY(QString marginText READ marginText NOTIFY changed)
    Q_PROPERTY(bool profitNegative READ profitNegative NOTIFY changed)
    Q_PROPERTY(bool hasComparison READ hasComparison NOTIFY changed)
    Q_PROPERTY(bool rising READ rising NOTIFY changed)
    Q_PROPERTY(QString changeText READ changeText NOTIFY changed)
    Q_PROPERTY(QString previousText READ previousText NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(RecordListModelBase *bars READ bars CONSTANT)
public:

    using ScreenState::ScreenState;
    ~ProfitScreenState() override { endAlive(); }

    DateRange range() const { return m_range; }
    bool shown() const { return m_figures.has_value(); }
    QString revenueText() const;
    QString costText() const;
    QString profitText() const;
    QString marginText() const;
    bool profitNegative() const { return figures().profit < 0; }
    bool hasComparison() const { return figures().previousProfit.has_value(); }
    bool rising() const;
    QString changeText() const;
    QString previousText() const;
    QString countText() const;
    bool empty() const { return figures().rows.isEmpty(); }
    RecordListModelBase *bars() { return &m_bars; }
    const RecordListModel<ProfitBar> &barRows() const { return m_bars; }

    // A new period: read at once; what was shown belonged to the old one.
    Q_INVOKABLE void setRange(const DateRange &range);
    // The refresh button and the pull: the same period again.
    Q_INVOKABLE void reload() { load(true); }
    QCoro::Task<> load(bool refresh);

Q_SIGNALS:
    void changed();

private:
    void started() override;
    profit::Figures figures() const { return m_figures.value_or(profit::Figures()); }

    DateRange m_range;
    bool m_rangeSet = false;
    std::optional<profit::Figures> m_figures;
    RecordListModel<ProfitBar> m_bars;
    LatestRequest m_loads;
};
