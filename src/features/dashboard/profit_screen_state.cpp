/*
 * Compares the profit of a period with that of the equally long period before it. load() derives
 * both periods, starts both reads and, once they are in, builds the figures and the product bars
 * before it signals. The report of the current period is required, whereas a missing earlier one
 * only removes the comparison. The text getters work on figures(), which yields zeros while
 * nothing is loaded, so shown() tells whether they mean anything.
 */
#include "features/dashboard/profit_screen_state.h"

#include "backoffice/report_endpoints.h"
#include "core/app_context.h"
#include "core/format.h"

#include <algorithm>
#include <cmath>

namespace profit {

// The range's end day is exclusive, the resulting days are inclusive. From 10 May to 13 May is 3
// days: shown are 10 to 12 May, compared with 7 to 9 May.
Periods periodsOf(const DateRange &range)
{
    // Calendar days, so a daylight-saving change inside the period moves nothing.
    const QDate start = range.start.date();
    const QDate end = range.end.date();
    // Held at 0 so that an end before the start cannot push the earlier period past the start.
    const qint64 days = std::max<qint64>(start.daysTo(end), 0);
    return Periods{start, end.addDays(-1), start.addDays(-days), start.addDays(-1)};
}

Figures Figures::of(const ProfitReport &current, const std::optional<ProfitReport> &previous)
{
    Figures f;
    f.revenue = current.revenue.value_or(0);
    f.profit = current.profit.value_or(0);
    // Cost is derived, not read: revenue 200,000 and profit 50,000 give cost 150,000 and margin
    // 25.
    f.cost = f.revenue - f.profit;
    f.margin = f.revenue > 0 ? f.profit / f.revenue * 100 : 0;
    // Stays empty both when the earlier read failed and when its report carries no profit.
    if (previous)
        f.previousProfit = previous->profit;
    f.rows = current.rows;
    return f;
}

double change(double profit, double previous)
{
    // Dividing by the size keeps the direction right after a loss: from -100 to 50 is +150%. From
    // zero there is no ratio, so a profit counts as 100 and anything else as 0.
    if (previous != 0)
        return (profit - previous) / std::abs(previous) * 100;
    return profit > 0 ? 100 : 0;
}

QList<ProfitBar> bars(const QList<ProfitRow> &rows, int limit)
{
    // Starts at 0, so rows without a profit leave it there and the division below is skipped.
    double top = 0;
    for (const ProfitRow &r : rows)
        top = std::max(top, r.profit);
    QList<ProfitBar> out;
    // Takes the rows in report order without sorting. The minimum keeps first() within the list;
    // limit must not be negative.
    for (const ProfitRow &r : rows.first(std::min<qsizetype>(limit, rows.size()))) {
        ProfitBar b;
        b.name = r.name;
        b.amountText = fmt::money(r.profit) + QStringLiteral(" so'm");
        b.marginText = QString::number(r.margin, 'f', 0) + u'%';
        b.loss = r.profit < 0;
        // With a top profit of 400, a row of 100 fills 0.25 of the track.
        b.fraction = b.loss ? 1.0 : top > 0 ? std::clamp(r.profit / top, 0.0, 1.0) : 0.0;
        out << b;
    }
    return out;
}

} // namespace profit

void ProfitScreenState::started()
{
    // A period set before the start is kept; this month is only the default.
    if (!m_rangeSet) {
        m_range = DateRange::thisMonth(ctx().clock().now());
        m_rangeSet = true;
    }
    load(false);
}

void ProfitScreenState::setRange(const DateRange &range)
{
    m_range = range;
    m_rangeSet = true;
    Q_EMIT changed();
    load(false);
}

QCoro::Task<> ProfitScreenState::load(bool refresh)
{
    const auto alive = this->alive();
    const LatestRequest::Ticket ticket = m_loads.begin();
    const profit::Periods p = profit::periodsOf(m_range);
    setLoading(true);
    setError(QString());
    Q_EMIT changed();

    ReportEndpoints &reports = ReportEndpoints::of(ctx());
    const QTime midnight(0, 0);
    // Both asked before either is awaited.
    QCoro::Task<std::optional<ProfitReport>> currentTask =
        reports.loadProfit(QDateTime(p.from, midnight), QDateTime(p.to, midnight));
    QCoro::Task<std::optional<ProfitReport>> previousTask =
        reports.loadProfit(QDateTime(p.previousFrom, midnight), QDateTime(p.previousTo, midnight));
    const std::optional<ProfitReport> current = co_await std::move(currentTask);
    // The object may have gone during the first wait; the ticket is judged once, after both
    // answers.
    if (!alive)
        co_return;
    const std::optional<ProfitReport> previous = co_await std::move(previousTask);
    // A newer load (another period, or the same again) settles what is shown.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    setLoading(false);
    if (!current) {
        // Only a refresh with figures on show keeps them; otherwise figures and bars are cleared
        // together.
        if (refresh && m_figures) {
            snack(kRefreshFailedText);
        } else {
            m_figures.reset();
            m_bars.replace({});
            setError(kLoadFailedText);
        }
        Q_EMIT changed();
        co_return;
    }
    m_figures = profit::Figures::of(*current, previous);
    m_bars.replace(profit::bars(m_figures->rows));
    Q_EMIT changed();
}

QString ProfitScreenState::revenueText() const
{
    return fmt::money(figures().revenue) + QStringLiteral(" so'm");
}

QString ProfitScreenState::costText() const
{
    return fmt::money(figures().cost) + QStringLiteral(" so'm");
}

QString ProfitScreenState::profitText() const
{
    return fmt::money(figures().profit) + QStringLiteral(" so'm");
}

QString ProfitScreenState::marginText() const
{
    return QString::number(figures().margin, 'f', 1) + u'%';
}

bool ProfitScreenState::rising() const
{
    // An equal profit counts as rising, and a missing earlier one as 0.
    const profit::Figures f = figures();
    return f.profit - f.previousProfit.value_or(0) >= 0;
}

QString ProfitScreenState::changeText() const
{
    const profit::Figures f = figures();
    if (!f.previousProfit)
        return {};
    // From 80 to 100 reads "+25%"; a fall brings its own minus, as in "-20%".
    const double c = profit::change(f.profit, *f.previousProfit);
    return (rising() ? QStringLiteral("+") : QString()) + QString::number(c, 'f', 0) + u'%';
}

QString ProfitScreenState::previousText() const
{
    // Reads as a zero amount when there is no earlier profit; hasComparison() tells the two apart.
    return fmt::money(figures().previousProfit.value_or(0)) + QStringLiteral(" so'm");
}

QString ProfitScreenState::countText() const
{
    // Counts all rows of the report, also those beyond the bars drawn.
    return QString::number(figures().rows.size()) + QStringLiteral(" ta");
}
