/*
 * Lists a period's cash operations with their totals in, out and net. load() puts the answer in
 * m_ops, and show() derives the sorted rows from it, while the totals are summed from m_ops on
 * each call. An m_ops without a value means nothing has been read, which differs from a period
 * read and found empty. After each change of m_ops, show() has to run so that rows and totals
 * match again.
 */
#include "features/dashboard/kassa_drill_screen_state.h"

#include "backoffice/cash_endpoints.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/navigator.h"
#include "core/sort_option.h"
#include "features/dashboard/dashboard_routes.h"
#include "features/dashboard/period_sort.h"

// Absent parts drop out together with their separator: an incoming operation of shift 12 with no
// point, time or comment reads "Kirim · Smena №12".
CashOpRow CashOpRow::of(const CashOp &op)
{
    CashOpRow r;
    r.incoming = op.isIn();
    // The sign comes from the type; the amount is shown as sent.
    r.amountText = (r.incoming ? QStringLiteral("+") : QStringLiteral("\u2212")) + fmt::money(op.amount) +
                   QStringLiteral(" so'm");
    QStringList parts{r.incoming ? QStringLiteral("Kirim") : QStringLiteral("Chiqim")};
    if (op.shiftNumber)
        parts << QStringLiteral("Smena №") + *op.shiftNumber;
    if (op.pointName && !op.pointName->isEmpty())
        parts << *op.pointName;
    if (const QDateTime t = op.time(); t.isValid())
        parts << fmt::fmtDateTime(t);
    if (!op.comment.isEmpty())
        parts << op.comment;
    r.subtitle = parts.join(QStringLiteral(" · "));
    return r;
}

namespace kassa {

// Amounts compare as sent, without the sign the row shows: ascending, an outgoing 5,000 comes
// after an incoming 3,000. Operations without a valid time sort as 1 January 2000, so they lead an
// ascending list of later dates.
void sortOps(QList<CashOp> &ops, const QString &key, bool ascending)
{
    if (key == u"amount")
        periodsort::sortBy(ops, ascending, [](const CashOp &o) { return o.amount; });
    else if (key == u"type")
        periodsort::sortBy(ops, ascending, [](const CashOp &o) { return o.type; });
    else
        periodsort::sortBy(ops, ascending, [](const CashOp &o) { return periodsort::orMissing(o.time()); });
}

} // namespace kassa

void KassaDrillScreenState::started()
{
    startOnToday();
    load(false);
}

QVariantList KassaDrillScreenState::sortOptions() const
{
    // The keys must match those sortOps() tests; "date" is not named there and falls to its last
    // branch.
    return {QVariant::fromValue(SortOption{QStringLiteral("date"), QStringLiteral("Vaqt")}),
            QVariant::fromValue(SortOption{QStringLiteral("amount"), QStringLiteral("Summa")}),
            QVariant::fromValue(SortOption{QStringLiteral("type"), QStringLiteral("Tur")})};
}

void KassaDrillScreenState::setRange(const DateRange &range)
{
    m_range = range;
    // What is on show is another period's: its totals go with it.
    m_ops.reset();
    show();
    // Not a refresh: the old list is already gone, so a failure shows as the screen's error.
    load(false);
}

QCoro::Task<> KassaDrillScreenState::load(bool refresh)
{
    const auto alive = this->alive();
    const LatestRequest::Ticket ticket = m_loads.begin();
    setLoading(true);
    setError(QString());
    Q_EMIT changed();
    // Held in the coroutine, so the request keeps its period even if m_range changes during the
    // wait.
    const DateRange range = m_range;
    std::optional<QList<CashOp>> ops = co_await CashEndpoints::of(ctx()).loadCashOps(range.start, range.end);
    // Only the newest load fills the list: the period shown is the one asked.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    // Reached by the newest load only; an outdated one returns above and leaves the flag to its
    // successor.
    setLoading(false);
    if (!ops) {
        // A failed refresh keeps the list on show and only reports itself briefly. With no earlier
        // list to keep, even a refresh ends in the error state.
        if (refresh && m_ops) {
            snack(kRefreshFailedText);
        } else {
            m_ops.reset();
            setError(kLoadFailedText);
        }
        show();
        co_return;
    }
    // An empty answer still gives m_ops a value, so the totals read as zero rather than blank.
    m_ops = std::move(ops);
    show();
}

void KassaDrillScreenState::show()
{
    // Sorts a copy and leaves m_ops in the order received. Each new sort therefore starts from
    // that order, and the stable sort keeps equal items in it, ascending or descending.
    QList<CashOp> view = m_ops.value_or(QList<CashOp>());
    kassa::sortOps(view, sortKey(), ascending());
    QList<CashOpRow> rows;
    rows.reserve(view.size());
    for (const CashOp &op : view)
        rows << CashOpRow::of(op);
    m_rows.replace(std::move(rows));
    Q_EMIT changed();
}

// totalIn() and totalOut() split on the same isIn() test, so each operation counts in exactly one
// of them.
double KassaDrillScreenState::totalIn() const
{
    double sum = 0;
    for (const CashOp &op : m_ops.value_or(QList<CashOp>()))
        if (op.isIn())
            sum += op.amount;
    return sum;
}

double KassaDrillScreenState::totalOut() const
{
    double sum = 0;
    for (const CashOp &op : m_ops.value_or(QList<CashOp>()))
        if (!op.isIn())
            sum += op.amount;
    return sum;
}

// The totals only of operations read: none while nothing is on show.
QString KassaDrillScreenState::inText() const
{
    return m_ops ? fmt::money(totalIn()) + QStringLiteral(" so'm") : QString();
}

QString KassaDrillScreenState::outText() const
{
    return m_ops ? fmt::money(totalOut()) + QStringLiteral(" so'm") : QString();
}

QString KassaDrillScreenState::netText() const
{
    // With 100,000 in and 30,000 out this shows 70,000; it turns negative when more went out than
    // came in.
    return m_ops ? fmt::money(totalIn() - totalOut()) + QStringLiteral(" so'm") : QString();
}

QCoro::Task<> KassaDrillScreenState::openShiftsTask()
{
    // The locals live in the coroutine until the page is done, and the bool it answers with is
    // dropped.
    const QVariantMap none;
    QCoro::Task<bool> shown = open<bool>(Routes::ShiftsList, none);
    co_await std::move(shown);
}

QCoro::Task<> KassaDrillScreenState::openZReportTask()
{
    // The selected point's open shift, offered for closing.
    const QVariantMap args{{QStringLiteral("closable"), true}};
    QCoro::Task<bool> shown = open<bool>(Routes::ShiftReport, args);
    co_await std::move(shown);
}

QCoro::Task<> KassaDrillScreenState::openSalesTask()
{
    // The period shown at this moment; the sales page keeps its own copy.
    const QString title = QStringLiteral("Savdolar");
    QCoro::Task<> shown = DashboardRoutes::openSalesDrill(ctx().get<Navigator>(), title, m_range);
    co_await std::move(shown);
}
