/*
 * Runs the sales history list: filters and sort order are kept as members, and each change to them
 * ends in load(), which asks for the first page and replaces the rows. loadMore() appends further
 * pages while the server does the sorting; some sort keys are instead ordered here over one large
 * read. After a list is accepted, loadSummary() fetches totals for the same filters. Coroutines
 * take an alive token before they wait and test it afterwards, and the list and summary requests
 * also hold a ticket so that late answers are dropped.
 */
#include "features/sales/sales_history_screen_state.h"

#include "backoffice/catalog_sync.h"
#include "backoffice/records/sale_values.h"
#include "core/app_config.h"
#include "core/app_context.h"
#include "core/format.h"
#include "features/sales/sale_actions.h"
#include "features/sales/sale_view.h"
#include "session/auth_controller.h"
#include "session/roles.h"
#include "ui/kit_dialogs.h"

#include <algorithm>
#include <exception>

namespace {
const QString kDot = QStringLiteral(" · ");
const QString kDateTime = QStringLiteral("dd.MM.yyyy HH:mm");
} // namespace

SaleRow SaleRow::of(const Sale &sale)
{
    const SaleFigures f = SaleFigures::of(sale);
    SaleRow row;
    row.id = sale.id;
    row.numberText = sale.numberText;
    row.netText = saleview::som(f.net);
    row.debt = f.debt > 0;
    row.sellerName = sale.sellerName.value_or(QString());
    // An avatar without a seller name is dropped, because the row shows one only beside a name.
    if (!row.sellerName.isEmpty() && !sale.sellerAvatarUrl.isEmpty())
        row.avatarUrl = AppConfig::imageUrl(sale.sellerAvatarUrl);
    QStringList parts;
    const QString &code = sale.paymentType;
    parts << (code.isEmpty() ? QString() : salePaymentLabel(code));
    if (sale.lineCount)
        parts << QString::number(*sale.lineCount) + QStringLiteral(" ta");
    if (const auto customer = sale.counterparty ? sale.counterparty->shownName() : std::nullopt)
        parts << *customer;
    if (!row.sellerName.isEmpty())
        parts << row.sellerName;
    // Uses the sale's own time and not saleview::saleTime(), so a sale without a valid time simply
    // has no time in its subtitle instead of the current one.
    const QDateTime at = sale.time();
    if (at.isValid())
        parts << fmt::fmtDateTime(at);
    row.subtitle = parts.join(kDot);
    row.itemsSummary = saleview::itemsSummary(sale);
    return row;
}

namespace saleshistory {

// Each entry gives key, label, icon, whether the sort is done on the client, and the starting
// direction. The four client keys are the ones clientKeyValue() handles, so a new client key needs
// a branch there too. The first entry doubles as the fallback of sortOption(). The list is static,
// which keeps the references handed out valid.
const QList<SortOption> &sortOptions()
{
    static const QList<SortOption> all{
        {"date", "Sotuv sanasi", "event", false, false},
        {"number", "Chek raqami", "tag", false, false},
        {"total", "Summa", "payments", false, false},
        {"paid", "To'langan", "price_check", false, false},
        {"paymentType", "To'lov turi", "credit_card", false, true},
        {"warehouse", "Ombor (nuqta)", "store", false, true},
        {"counterparty", "Mijoz", "person", false, true},
        {"seller", "Sotuvchi", "badge", true, true},
        {"product", "Mahsulot nomi", "inventory_2", true, true},
        {"article", "Artikul", "qr_code_2", true, true},
        {"barcode", "Shtrix kod", "qr_code_scanner", true, true},
        {"created", "Yaratilgan", "add_circle_outline", false, false},
        {"updated", "Tahrirlangan", "edit", false, false},
    };
    return all;
}

const SortOption &sortOption(const QString &key)
{
    const QList<SortOption> &all = sortOptions();
    const auto it =
        std::find_if(all.cbegin(), all.cend(), [&key](const SortOption &o) { return o.key == key; });
    return it == all.cend() ? all.first() : *it;
}

namespace {
// The smallest trimmed, lower-case text of the lines; U+FFFF when none has one.
QString firstItemStr(const Sale &sale, const std::function<std::optional<QString>(const SaleLine &)> &pick)
{
    QString best;
    bool found = false;
    for (const SaleLine &line : sale.items) {
        const std::optional<QString> picked = pick(line);
        if (!picked)
            continue;
        const QString t = picked->trimmed().toLower();
        if (t.isEmpty())
            continue;
        if (!found || t < best)
            best = t;
        found = true;
    }
    // U+FFFF compares above ordinary text, so sales with nothing to sort by come last in ascending
    // order and first in descending order.
    return found ? best : QString(QChar(0xFFFF));
}
} // namespace

// A sale without a seller gets an empty key and so comes first in ascending order, the opposite of
// the line-based keys. A key not handled here gives every sale the same empty text, and the stable
// sort then leaves the order alone.
QString clientKeyValue(const Sale &sale, const QString &key)
{
    if (key == u"seller")
        return sale.sellerName.value_or(QString()).toLower();
    if (key == u"product")
        return firstItemStr(sale, [](const SaleLine &l) { return std::optional<QString>(l.name); });
    if (key == u"article")
        return firstItemStr(sale, [](const SaleLine &l) { return l.article; });
    if (key == u"barcode")
        return firstItemStr(sale, [](const SaleLine &l) { return l.barcode; });
    return {};
}

void sortClient(QList<Sale> &sales, const QString &key, bool ascending)
{
    QList<std::pair<QString, Sale>> keyed;
    keyed.reserve(sales.size());
    // The key is worked out once per sale rather than at each comparison. It is read from the sale
    // before the pair's constructor moves the sale away, so the two must stay in this order.
    for (Sale &s : sales)
        keyed.append({clientKeyValue(s, key), std::move(s)});
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto &a, const auto &b) {
        const int c = QString::compare(a.first, b.first, Qt::CaseSensitive);
        // Descending turns the comparison round instead of reversing the result, so sales with
        // equal keys keep the order the server gave them in both directions.
        return ascending ? c < 0 : c > 0;
    });
    sales.clear();
    for (auto &k : keyed)
        sales.append(std::move(k.second));
}

SummaryTexts summaryTexts(const SalesSummary &s)
{
    SummaryTexts t;
    t.count = QString::number(s.count) + QStringLiteral(" ta chek");
    t.total = QStringLiteral("Jami: ") + saleview::som(s.total);
    t.profit = QStringLiteral("Foyda: ") + saleview::som(s.profit);
    // With a total of 100000 and 70000 paid the debt line says 30000. When the paid sum equals or
    // exceeds the total, the text stays empty and the line is not shown.
    if (s.total - s.paid > 0)
        t.debt = QStringLiteral("Qarz: ") + saleview::som(s.total - s.paid);
    if (s.returns > 0)
        t.returns = QStringLiteral("Qaytarilgan: ") + saleview::som(s.returns) + QStringLiteral(" (") +
                    QString::number(s.returnsCount) + QStringLiteral(" ta)");
    QStringList parts;
    for (const PaymentTotal &p : s.byPayment)
        parts << salePaymentLabel(p.type) + QStringLiteral(": ") + fmt::moneySpaced(p.total);
    t.payments = parts.join(QStringLiteral(" · "));
    return t;
}

} // namespace saleshistory

SalesHistoryScreenState::~SalesHistoryScreenState()
{
    // Has to come first: the members that waiting coroutines would write to are destroyed before
    // the base class gets its turn.
    endAlive();
}

SaleActions &SalesHistoryScreenState::actions()
{
    if (!m_actions)
        m_actions = new SaleActions(ctx(), this);
    return *m_actions;
}

void SalesHistoryScreenState::started()
{
    const AuthState &auth = ctx().get<AuthController>().state();
    // With nobody signed in, the rights are those roles::scopeOf() gives for an empty role. The
    // result is handed to the sale sheet in open().
    m_canModify = roles::scopeOf(auth.user ? auth.user->role : QString()).canModify;
    loadPoints();
    load();
}

bool SalesHistoryScreenState::isClientSort() const
{
    return saleshistory::sortOption(m_sortKey).client;
}

QString SalesHistoryScreenState::sortLabel() const
{
    return saleshistory::sortOption(m_sortKey).label;
}

QString SalesHistoryScreenState::sortIcon() const
{
    return saleshistory::sortOption(m_sortKey).icon;
}

QVariantList SalesHistoryScreenState::sortOptionList() const
{
    QVariantList out;
    for (const saleshistory::SortOption &o : saleshistory::sortOptions())
        out << QVariantMap{{QStringLiteral("key"), o.key},
                           {QStringLiteral("label"), o.label},
                           {QStringLiteral("icon"), o.icon}};
    return out;
}

QVariantList SalesHistoryScreenState::points() const
{
    QVariantList out;
    for (const auto &[id, name] : m_points)
        out << QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    return out;
}

QString SalesHistoryScreenState::rangeText() const
{
    // setRange() and clearRange() change both ends together, which is why rangeSet() can look at
    // the start alone.
    if (!m_from || !m_to)
        return {};
    return m_from->toString(kDateTime) + QStringLiteral(" — ") + m_to->toString(kDateTime);
}

// Used by the first page and by later ones, so that a following page continues the same filters
// and order; only skip differs.
SalesQuery SalesHistoryScreenState::query(int skip) const
{
    SalesQuery q;
    q.q = m_query;
    q.skip = skip;
    q.from = m_from;
    q.to = m_to;
    q.retailPointId = m_pointFilter;
    q.sort = m_sortKey;
    q.dir = m_ascending ? QStringLiteral("asc") : QStringLiteral("desc");
    return q;
}

QString SalesHistoryScreenState::filterKey() const
{
    const auto time = [](const std::optional<QDateTime> &t) {
        return t ? t->toString(Qt::ISODateWithMs) : QString();
    };
    // The separator keeps neighbouring fields apart: a query "ab" with an empty next field differs
    // from "a" followed by "b". Any filter added to query() belongs here too, or rows of the old
    // filter would stay on show after a failed read.
    return QStringList{m_query,    time(m_from),
                       time(m_to), m_pointFilter.value_or(QString()),
                       m_sortKey,  m_ascending ? QStringLiteral("asc") : QStringLiteral("desc")}
        .join(QChar(0x1f));
}

QCoro::Task<> SalesHistoryScreenState::load()
{
    const auto alive = this->alive();
    const LatestRequest::Ticket ticket = m_lists.begin();
    setLoading(true);
    // A page request overtaken by this load returns at its ticket check without resetting the
    // flag. Left set, it would block every later loadMore().
    m_loadingMore = false;
    Q_EMIT changed();
    const bool client = isClientSort();
    // Copied before the wait together with the query, so the sorting and m_shownFilter describe
    // the question that was sent.
    const QString key = m_sortKey;
    const bool ascending = m_ascending;
    const SalesQuery q = query(0);
    const QString filter = filterKey();
    // A client sort needs the whole set before it can order anything, so it reads up to 1000 sales
    // at once; a server sort reads a page of 50.
    records::ListRead<Sale> read =
        co_await SalesEndpoints::of(ctx()).loadSales(client ? kClientTake : kPage, q);
    if (!alive || !m_lists.accept(ticket))
        co_return;
    if (!read) {
        // Rows of other filters would pass for this one's answer.
        if (filter != m_shownFilter) {
            m_sales.clear();
            m_rows.replace({});
            forgetShown();
        }
        // With nothing kept on show there is nothing to page on from.
        if (!readFailed())
            m_hasMore = false;
        Q_EMIT changed();
        co_return;
    }
    QList<Sale> sales = std::move(*read);
    const qsizetype answered = sales.size();
    if (client)
        saleshistory::sortClient(sales, key, ascending);
    QList<SaleRow> rows;
    rows.reserve(sales.size());
    for (const Sale &s : sales)
        rows << SaleRow::of(s);
    m_sales = std::move(sales);
    // A full page hints at more: 50 rows turn paging on, 49 turn it off. With exactly 50 sales in
    // all, the next page comes back empty and ends it. Client sorts never page, since rows added
    // in server order would not fit the order made here.
    m_hasMore = !client && answered >= kPage;
    m_rows.replace(std::move(rows));
    m_shownFilter = filter;
    readDone(m_sales.isEmpty());
    Q_EMIT changed();
    loadSummary();
}

QCoro::Task<> SalesHistoryScreenState::loadSummary()
{
    const auto alive = this->alive();
    // Taken even when no summary will be asked for, so that an earlier request still under way
    // cannot bring the bar back after the filters were cleared.
    const LatestRequest::Ticket ticket = m_summaries.begin();
    // The summary exists only for a filtered set. The sort order does not count as a filter, and
    // testing the start is enough for the range.
    if (!m_from && m_query.isEmpty() && !m_pointFilter) {
        m_summaries.accept(ticket);
        if (m_summary) {
            m_summary.reset();
            m_summaryTexts = {};
            Q_EMIT changed();
        }
        co_return;
    }
    SalesSummaryQuery q;
    q.from = m_from;
    q.to = m_to;
    q.q = m_query;
    q.retailPointId = m_pointFilter;
    const std::optional<SalesSummary> summary = co_await SalesEndpoints::of(ctx()).salesRangeSummary(q);
    if (!alive || !m_summaries.accept(ticket))
        co_return;
    m_summary = summary;
    // No answer clears both the summary and its texts, so figures of earlier filters do not stay
    // beside the new list.
    m_summaryTexts = summary ? saleshistory::summaryTexts(*summary) : saleshistory::SummaryTexts{};
    Q_EMIT changed();
}

QCoro::Task<> SalesHistoryScreenState::loadMore()
{
    // scrolled() may call this many times near the end of the list; these checks let one page
    // request run at a time and none during a reload.
    if (isClientSort() || loading() || m_loadingMore || !m_hasMore)
        co_return;
    const auto alive = this->alive();
    // A reload started meanwhile makes this page stale.
    const LatestRequest::Ticket ticket = m_lists.begin();
    m_loadingMore = true;
    Q_EMIT changed();
    // The number of sales already held is the offset: with 50 loaded, the next page starts at the
    // 51st. m_sales must therefore grow along with m_rows.
    const SalesQuery q = query(int(m_sales.size()));
    const records::ListRead<Sale> read = co_await SalesEndpoints::of(ctx()).loadSales(kPage, q);
    if (!alive || !m_lists.accept(ticket))
        co_return;
    m_loadingMore = false;
    if (!read) {
        // The rows on show stay; scrolling to the end asks for the page again.
        snack(kRefreshFailedText);
        Q_EMIT changed();
        co_return;
    }
    const QList<Sale> &page = *read;
    QList<SaleRow> rows;
    rows.reserve(page.size());
    for (const Sale &s : page)
        rows << SaleRow::of(s);
    m_sales << page;
    m_rows.append(rows);
    m_hasMore = page.size() >= kPage;
    Q_EMIT changed();
}

QCoro::Task<> SalesHistoryScreenState::loadPoints()
{
    const auto alive = this->alive();
    QList<RetailPoint> stored;
    try {
        stored = co_await CatalogSync::of(ctx()).syncPoints();
    } catch (const std::exception &) {
        // No local list: no chips.
    }
    if (!alive)
        co_return;
    m_pointsLoaded = true;
    // Also reached after a failed read, with stored still empty, so the chips vanish and
    // pointsLoaded() turns true in either case.
    m_points.clear();
    for (const RetailPoint &p : stored)
        m_points.append({p.id, p.name});
    Q_EMIT changed();
}

void SalesHistoryScreenState::search(const QString &text)
{
    // The typed text becomes m_query only when the pause ends, so a reload in between still uses
    // the previous search.
    m_typed = text;
    m_searchPause.call();
}

void SalesHistoryScreenState::clearSearch()
{
    // Without this, a pause still running would fire after the clearing and load the same list a
    // second time.
    m_searchPause.cancel();
    m_typed.clear();
    m_query.clear();
    load();
}

void SalesHistoryScreenState::setSort(const QString &key)
{
    // Choosing the current key again flips the direction, which reverse() relies on. A new key
    // begins with its own direction: "total" starts descending, "seller" ascending.
    if (key == m_sortKey) {
        m_ascending = !m_ascending;
    } else {
        const saleshistory::SortOption &o = saleshistory::sortOption(key);
        // Stores the key of the option found, not the argument, so an unknown key ends up as
        // "date" and never reaches the server.
        m_sortKey = o.key;
        m_ascending = o.ascending;
    }
    load();
}

void SalesHistoryScreenState::clearRange()
{
    m_from.reset();
    m_to.reset();
    load();
}

void SalesHistoryScreenState::choosePoint(const QString &pointId)
{
    m_pointFilter = pointId.isEmpty() ? std::nullopt : std::optional<QString>(pointId);
    load();
}

void SalesHistoryScreenState::scrolled(double left)
{
    if (left <= kNearEndPx)
        loadMore();
}

void SalesHistoryScreenState::open(int row)
{
    // The row index comes from the view, so it is checked against the current rows; a sale without
    // an id cannot be opened.
    if (row < 0 || row >= m_rows.count() || m_rows.at(row).id.isEmpty())
        return;
    actions().openById(m_rows.at(row).id, m_canModify, [this] { load(); });
}

void SalesHistoryScreenState::setRange(QDateTime from, QDateTime to)
{
    m_from = from;
    m_to = to;
    load();
}

QCoro::Task<> SalesHistoryScreenState::pickRangeTask()
{
    const auto alive = this->alive();
    KitDialogs &dialogs = ctx().get<KitDialogs>();
    const QDateTime now = QDateTime::currentDateTime();
    // With no range set, the dialog proposes the first of this month up to today: on 14 May, 1 May
    // to 14 May. Days can be chosen from 1 January 2020 to 1 January of next year.
    const QDate start = m_from ? m_from->date() : QDate(now.date().year(), now.date().month(), 1);
    const QDate end = m_to ? m_to->date() : now.date();
    const QDate first(2020, 1, 1);
    const QDate last(now.date().year() + 1, 1, 1);
    const auto days =
        co_await dialogs.pickDateRange(first, last, start, end, QStringLiteral("Sana oralig'ini tanlang"));
    // Leaving the date dialog without a choice ends the task with the range untouched; nothing is
    // stored until all the dialogs are done.
    if (!alive || !days)
        co_return;
    const QTime startAt = m_from ? m_from->time() : QTime(0, 0);
    const std::optional<QTime> from = co_await dialogs.pickTime(startAt, QStringLiteral("Boshlanish vaqti"));
    if (!alive)
        co_return;
    const QTime endAt = m_to ? m_to->time() : QTime(23, 59);
    const std::optional<QTime> to = co_await dialogs.pickTime(endAt, QStringLiteral("Tugash vaqti"));
    if (!alive)
        co_return;
    // A time dialog that gives no time does not cancel the range: the start becomes 00:00 and the
    // end 23:59, even if an earlier range had other times.
    const QTime fromTime = from.value_or(QTime(0, 0));
    const QTime toTime = to.value_or(QTime(23, 59));
    // The end runs through the whole minute picked: 09:30 to 18:00 becomes 09:30:00 to 18:00:59,
    // so a sale at 18:00:40 is still inside.
    setRange(QDateTime(days->first, QTime(fromTime.hour(), fromTime.minute(), 0)),
             QDateTime(days->second, QTime(toTime.hour(), toTime.minute(), 59)));
}
