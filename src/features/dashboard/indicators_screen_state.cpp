/*
 * Shows a range's key figures from one report read. started(), setRange() and retry() all lead to
 * load(), which hands the answer that wins its ticket to show(). That stores the figures, fills
 * the three list models and then signals, while the remaining getters format or pass on what was
 * stored. m_rangeKey drives the request, the hourly cut-off and the period given to the cash
 * drill-down, so it has to be set before load() runs.
 */
#include "features/dashboard/indicators_screen_state.h"

#include "backoffice/report_endpoints.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/navigator.h"
#include "features/dashboard/dashboard_routes.h"
#include "session/chat_unread.h"

#include <cmath>

namespace {

// A key other than these two counts as today, in dateRange() as well as in show().
const QString kWeek = QStringLiteral("week");
const QString kMonth = QStringLiteral("month");
constexpr int kHoursInDay = 24;

IndicatorStat stat(const QString &label, const QString &value)
{
    return IndicatorStat{label, value, QString(), false};
}

// Text and colour flag come from the same percentage, so the two agree on its sign.
IndicatorStat stat(const QString &label, double amount, double changePct)
{
    return IndicatorStat{label, fmt::money(amount), IndicatorsScreenState::changeText(changePct),
                         IndicatorsScreenState::changeDown(changePct)};
}

} // namespace

IndicatorsScreenState::~IndicatorsScreenState()
{
    // Called while the members still exist: load() tests its alive token after the wait, before it
    // touches them.
    endAlive();
}

void IndicatorsScreenState::started()
{
    m_chat = &ctx().get<ChatUnread>();
    connect(m_chat, &ChatUnread::changed, this, &IndicatorsScreenState::chatUnreadChanged);
    // chatUnread() gave 0 until m_chat was set, so bindings must read again even if the count
    // itself never changes.
    Q_EMIT chatUnreadChanged();
    load();
}

void IndicatorsScreenState::setPageIndex(int index)
{
    if (index == m_pageIndex || index < 0 || index > 2)
        return;
    m_pageIndex = index;
    Q_EMIT pageIndexChanged();
}

QString IndicatorsScreenState::pageTitle() const
{
    switch (m_pageIndex) {
    case 1:
        return QStringLiteral("PUL");
    case 2:
        return QStringLiteral("SAVDO NUQTALARI");
    default:
        return QStringLiteral("SAVDOLAR");
    }
}

int IndicatorsScreenState::chatUnread() const
{
    // Null before started() and again once the ChatUnread object is destroyed, since m_chat is a
    // QPointer.
    return m_chat ? m_chat->count() : 0;
}

QString IndicatorsScreenState::balance() const
{
    return fmt::money(m_figures.cashBalance);
}

DateRange IndicatorsScreenState::dateRange() const
{
    // Taken from the clock at the call, not at the last load: after midnight it can name a later
    // day than the figures on show.
    const QDateTime now = ctx().clock().now();
    if (m_rangeKey == kWeek)
        return DateRange::thisWeek(now);
    if (m_rangeKey == kMonth)
        return DateRange::thisMonth(now);
    return DateRange::today(now);
}

void IndicatorsScreenState::setRange(const QString &key)
{
    if (key == m_rangeKey)
        return;
    m_rangeKey = key;
    Q_EMIT rangeKeyChanged();
    load();
}

QCoro::Task<> IndicatorsScreenState::load()
{
    const auto alive = this->alive();
    // Two ranges picked in quick succession: only the later one's answer
    // shows, whichever arrives last.
    const auto ticket = m_reads.begin();
    setLoading(true);
    setError(QString());
    // A copy, because setRange() may change the member while this read is waiting.
    const QString range = m_rangeKey;
    AppContext &app = ctx();
    const std::optional<Indicators> figures = co_await ReportEndpoints::of(app).loadIndicators(range);
    // The alive test comes first, as m_reads is itself a member. An outdated read leaves the
    // loading flag alone, since the newer read still needs it.
    if (!alive || !m_reads.accept(ticket))
        co_return;
    // A failed read shows as such, never as a period of zeros.
    if (figures)
        show(*figures);
    else
        setError(kLoadError);
    setLoading(false);
}

void IndicatorsScreenState::show(const Indicators &f)
{
    m_figures = f;
    // m_rangeKey still belongs to this answer, because a change of key starts a newer read and
    // outdates this ticket. A series of other than 24 values is not treated as hours and is drawn
    // whole.
    const bool hourly = m_rangeKey != kWeek && m_rangeKey != kMonth && f.salesCurrent.size() == kHoursInDay;
    // The hour under way counts as begun: at 14:20 in Tashkent this gives 15, and the result stays
    // within 1 to 24.
    m_hoursSoFar = hourly ? fmt::toTashkent(ctx().clock().now()).time().hour() + 1 : -1;
    m_salesStats.replace({stat(QStringLiteral("Miqdor"), countText(f.salesCount)),
                          stat(QStringLiteral("Summa"), f.salesSum, f.salesChangePct),
                          stat(QStringLiteral("Foyda"), f.profit, f.profitChangePct)});
    m_moneyStats.replace({stat(QStringLiteral("Keldi"), fmt::money(f.moneyIn)),
                          stat(QStringLiteral("Ketdi"), fmt::money(f.moneyOut)),
                          stat(QStringLiteral("Farq"), f.moneyDiff, f.moneyChangePct)});
    QList<IndicatorPointRow> points;
    for (const IndicatorPoint &p : f.points)
        points << IndicatorPointRow{p.name.value_or(QStringLiteral("—")), fmt::money(p.cashInRegister),
                                    fmt::money(p.revenue)};
    m_points.replace(points);
    // Comes last, so bindings find the series, the hours and the balance all from the same answer.
    Q_EMIT figuresChanged();
}

// 12.6 gives "+12%", -7.9 gives "-7%", and -0.4 or a non-finite value gives "+0%".
QString IndicatorsScreenState::changeText(double pct)
{
    // + 0.0 turns a cut -0.4 into 0, not -0.
    const double whole = std::isfinite(pct) ? std::trunc(pct) + 0.0 : 0;
    if (whole >= 0)
        return QStringLiteral("+") + QString::number(whole, 'f', 0) + u'%';
    return QString::number(whole, 'f', 0) + u'%';
}

// Cuts the same way as changeText(), so -0.4 is not marked as down beside its "+0%".
bool IndicatorsScreenState::changeDown(double pct)
{
    return std::isfinite(pct) && std::trunc(pct) < 0;
}

// Decimals appear only for a fractional count: 12 stays "12", 2.5 becomes "2.50". A non-finite
// count shows as "0".
QString IndicatorsScreenState::countText(double count)
{
    return std::isfinite(count) ? QString::number(count, 'f', count == std::trunc(count) ? 0 : 2)
                                : QStringLiteral("0");
}

QCoro::Task<> IndicatorsScreenState::openPage(Routes::Route route, QVariantMap properties)
{
    // What the page returns changes nothing here.
    co_await open<QVariant>(route, std::move(properties));
}

void IndicatorsScreenState::openNotifications()
{
    openPage(Routes::Notifications);
}

void IndicatorsScreenState::openSearch()
{
    DashboardRoutes::openGlobalSearch(ctx().get<Navigator>());
}

void IndicatorsScreenState::openChat()
{
    openPage(Routes::ChatHome);
}

void IndicatorsScreenState::openAssistant()
{
    openPage(Routes::Assistant);
}

void IndicatorsScreenState::openSalesHistory()
{
    openPage(Routes::SalesHistory);
}

void IndicatorsScreenState::openProfit()
{
    DashboardRoutes::openProfit(ctx().get<Navigator>());
}

void IndicatorsScreenState::openCashDrill()
{
    // Hands over the period picked here, so the drill-down opens on the same range.
    DashboardRoutes::openKassaDrill(ctx().get<Navigator>(), dateRange());
}
