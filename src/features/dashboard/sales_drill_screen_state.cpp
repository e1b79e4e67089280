/*
 * Reads the sales of one period and seller, then searches, sorts and totals them locally for a
 * drill-down list. load() asks for the sellers while none are held, then for the sales, and keeps
 * the answer in m_sales with one search text per sale in m_searchTexts. show() builds the visible
 * rows from those two, and a new query runs it again without asking the server. A new period or
 * seller first empties the held sales and then loads.
 */
#include "features/dashboard/sales_drill_screen_state.h"

#include "backoffice/records/sale_values.h"
#include "backoffice/sales_endpoints.h"
#include "backoffice/staff_endpoints.h"
#include "catalogue/document_header.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/sort_option.h"
#include "features/dashboard/period_sort.h"
#include "session/auth_controller.h"
#include "session/roles.h"

SalesDrillRow SalesDrillRow::of(const Sale &sale)
{
    const SaleFigures f = SaleFigures::of(sale);
    SalesDrillRow r;
    r.saleId = sale.id;
    r.numberText = sale.numberText;
    r.netText = fmt::money(f.net) + QStringLiteral(" so'm");
    r.returned = sale.returnCount >= 1;
    r.debt = f.debt > 0;
    // Gathered in reading order: payment, line count, customer, seller, time. A missing seller
    // goes in as empty text and is dropped further down.
    QStringList parts;
    parts << listPaymentLabel(sale.paymentType);
    // Tests that a count exists, not its size: a count of 0 still gives "0 ta".
    if (sale.lineCount)
        parts << QString::number(*sale.lineCount) + QStringLiteral(" ta");
    if (sale.counterparty)
        parts << sale.counterparty->shownName().value_or(QString());
    parts << sale.sellerName.value_or(QString());
    if (const QDateTime t = sale.time(); t.isValid())
        parts << fmt::fmtDateTime(t);
    // A part with nothing in it leaves no empty slot between the dots.
    parts.removeAll(QString());
    r.subtitle = parts.join(QStringLiteral(" · "));
    r.itemsSummary = salesdrill::itemsSummary(sale);
    return r;
}

namespace salesdrill {

QString itemsSummary(const Sale &sale)
{
    QStringList lines;
    // A quantity of 1 or less, such as 0.5, leaves the name alone, so a fraction is not visible
    // here.
    for (const SaleLine &l : sale.items)
        lines << (l.quantity > 1 ? l.name + QStringLiteral(" ×") + fmt::qty(l.quantity) : l.name);
    return lines.join(QStringLiteral(", "));
}

QString searchText(const Sale &sale)
{
    QStringList parts{sale.numberText, sale.sellerName.value_or(QString()),
                      sale.counterparty ? sale.counterparty->name.value_or(QString()) : QString()};
    for (const SaleLine &l : sale.items)
        parts << l.name;
    for (const SaleLine &l : sale.items)
        parts << l.article.value_or(QString());
    // show() puts the query through the same normSearch, which is what lets it match with a plain
    // contains().
    return fmt::normSearch(parts.join(u' '));
}

namespace {
// Null for a sale without lines. The pointer leads into the sale's own list, so it is good only
// while that sale stays unchanged.
const SaleLine *firstLine(const Sale &s)
{
    return s.items.isEmpty() ? nullptr : &s.items.first();
}

qint64 firstCode(const Sale &s)
{
    const SaleLine *l = firstLine(s);
    bool ok = false;
    // Codes compare as numbers, so 9 comes before 10 where text would put "10" first. A missing
    // code, or one such as "A12" that does not parse, counts as 0.
    const qint64 code = l && l->productNumber ? l->productNumber->toLongLong(&ok) : 0;
    return ok ? code : 0;
}
} // namespace

void sortSales(QList<Sale> &sales, const QString &key, bool ascending)
{
    using periodsort::sortBy;
    if (key == u"total") {
        sortBy(sales, ascending, [](const Sale &s) { return SaleFigures::of(s).net; });
    } else if (key == u"number") {
        sortBy(sales, ascending, [](const Sale &s) { return s.number.value_or(0); });
    } else if (key == u"seller") {
        sortBy(sales, ascending, [](const Sale &s) { return s.sellerName.value_or(QString()).toLower(); });
    } else if (key == u"pay") {
        // A missing code and one the table lacks both count as empty.
        sortBy(sales, ascending,
               [](const Sale &s) { return listedPaymentLabel(s.paymentType).value_or(QString()); });
    } else if (key == u"product") {
        // Product, article and code look at the first line only, so a sale is placed by that line
        // however many it holds.
        sortBy(sales, ascending, [](const Sale &s) {
            const SaleLine *l = firstLine(s);
            return l ? l->name.toLower() : QString();
        });
    } else if (key == u"article") {
        sortBy(sales, ascending, [](const Sale &s) {
            const SaleLine *l = firstLine(s);
            return l ? l->article.value_or(QString()).toLower() : QString();
        });
    } else if (key == u"code") {
        sortBy(sales, ascending, firstCode);
    } else if (key == u"refund") {
        sortBy(sales, ascending, [](const Sale &s) { return s.returnCount; });
    } else {
        sortBy(sales, ascending, [](const Sale &s) { return periodsort::orMissing(s.time()); });
    }
}

} // namespace salesdrill

void SalesDrillScreenState::started()
{
    // The scope is read once: owners and administrators start on every seller.
    const AuthState &auth = ctx().get<AuthController>().state();
    // With nobody signed in, the scope is worked out from an empty role.
    const RoleScope scope = roles::scopeOf(auth.user ? auth.user->role : QString());
    m_canModify = scope.canModify;
    // Has to be set before load(), which turns it into the seller of the query.
    m_sellerKey = scope.canSeeAll ? QStringLiteral("all") : QStringLiteral("me");
    startOnToday();
    load(false);
}

QVariantList SalesDrillScreenState::sellers() const
{
    const auto entry = [](const QString &key, const QString &text) {
        return QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("text"), text}};
    };
    QVariantList out{entry(QStringLiteral("all"), QStringLiteral("Barcha sotuvchilar")),
                     entry(QStringLiteral("me"), QStringLiteral("Men (o'zim)"))};
    // A user without a name still gets an entry, shown as a dash, and can be picked by id.
    for (const StaffUser &u : m_users)
        out << entry(u.id, u.name && !u.name->isEmpty() ? *u.name : QStringLiteral("—"));
    return out;
}

QVariantList SalesDrillScreenState::sortOptions() const
{
    // These keys must match the ones sortSales() tests: a key it does not know would sort by date
    // without any error.
    const QList<std::pair<const char *, const char *>> keys{
        {"date", "Vaqt"},       {"total", "Summa"},      {"seller", "Sotuvchi"},
        {"pay", "To'lov turi"}, {"product", "Mahsulot"}, {"article", "Artikul"},
        {"code", "Kod"},        {"number", "Chek №"},    {"refund", "Qaytarma"}};
    QVariantList out;
    for (const auto &[key, label] : keys)
        out << QVariant::fromValue(SortOption{QString::fromUtf8(key), QString::fromUtf8(label)});
    return out;
}

void SalesDrillScreenState::setRange(const DateRange &range)
{
    m_range = range;
    forgetSales();
    // Not a refresh: the earlier sales are already gone, so a failure shows the load error instead
    // of a snack.
    load(false);
}

void SalesDrillScreenState::setSeller(const QString &key)
{
    m_sellerKey = key;
    forgetSales();
    load(false);
}

void SalesDrillScreenState::forgetSales()
{
    // The sales on show answered another period or seller: their count and
    // total go with them.
    m_sales.reset();
    m_searchTexts.clear();
    // With m_sales empty this gives no rows and a total of 0, and summaryText() turns blank.
    show();
}

void SalesDrillScreenState::setQuery(const QString &text)
{
    m_query = text.trimmed();
    show();
}

QCoro::Task<> SalesDrillScreenState::readSellers()
{
    const auto alive = this->alive();
    const records::ListRead<StaffUser> users = co_await StaffEndpoints::of(ctx()).readUserList();
    // Overlapping loads can both wait here. Once a list with users is held, a later answer is
    // dropped, even a failed one, so it cannot put an error over good sellers.
    if (!alive || !m_users.isEmpty())
        co_return;
    // A list that could not be read is no list of nobody: the drop-down says so.
    m_sellersError = users ? QString() : docread::kUsers;
    m_users = users.value_or(QList<StaffUser>());
    Q_EMIT changed();
}

QCoro::Task<> SalesDrillScreenState::load(bool refresh)
{
    const auto alive = this->alive();
    // Taken before the sellers are read, so loads rank by when they were asked for and not by when
    // their seller read ended.
    const LatestRequest::Ticket ticket = m_loads.begin();
    setLoading(true);
    setError(QString());
    Q_EMIT changed();
    AppContext *ctx = &this->ctx();
    // Asked again at every load while none are held.
    if (m_users.isEmpty()) {
        // A failed seller read does not stop the sales: it is only noted in m_sellersError.
        co_await readSellers();
        if (!alive)
            co_return;
    }
    SalesQuery query;
    query.from = m_range.start;
    query.to = m_range.end;
    // With "all" the query names no seller; "me" is sent as it stands, just like a user's id.
    if (m_sellerKey != u"all")
        query.sellerId = m_sellerKey;
    std::optional<QList<Sale>> sales = co_await SalesEndpoints::of(*ctx).loadSales(kTake, query);
    // Only the newest load fills the list: its period and seller are the ones shown.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    // An overtaken load has returned above without touching this, so the newer one still shows as
    // loading.
    setLoading(false);
    if (!sales) {
        // A failed refresh keeps the sales already held and only tells the user; any other failure
        // clears them and sets the error.
        if (refresh && m_sales) {
            snack(kRefreshFailedText);
        } else {
            m_sales.reset();
            m_searchTexts.clear();
            setError(kLoadFailedText);
        }
        show();
        co_return;
    }
    // Rebuilt in the order of the answer, one text per sale, because show() pairs the two lists by
    // index.
    m_searchTexts.clear();
    for (const Sale &s : *sales)
        m_searchTexts << salesdrill::searchText(s);
    m_sales = std::move(sales);
    show();
}

void SalesDrillScreenState::show()
{
    const QList<Sale> &all = m_sales ? *m_sales : QList<Sale>();
    const QString needle = fmt::normSearch(m_query);
    // Matches go into a list of their own and that one is sorted. Sorting m_sales itself would
    // break its pairing by index with m_searchTexts.
    QList<Sale> view;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (needle.isEmpty() || m_searchTexts.value(i).contains(needle))
            view << all.at(i);
    salesdrill::sortSales(view, sortKey(), ascending());
    QList<SalesDrillRow> rows;
    rows.reserve(view.size());
    // Summed over the visible sales only: with nets of 100, 250 and 40 and a query that matches
    // the first two, the total is 350.
    m_total = 0;
    for (const Sale &s : view) {
        m_total += SaleFigures::of(s).net;
        rows << SalesDrillRow::of(s);
    }
    m_rows.replace(std::move(rows));
    Q_EMIT changed();
}

QString SalesDrillScreenState::summaryText() const
{
    // No count or total of sales that were not read.
    if (!m_sales)
        return QString();
    // Count and total both come from the last show(), so they follow the query. Sales that were
    // read but do not match give a count of 0, not a blank text.
    return QString::number(m_rows.count()) + QStringLiteral(" ta savdo · Jami: ") + fmt::money(m_total) +
           QStringLiteral(" so'm");
}
