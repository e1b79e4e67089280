/*
 * Runs one query against products, counterparties and sales and turns the answers into display
 * rows. Typing goes through edited and the pause, while submit, retry, clear and a scanned code
 * call search directly. The search keeps the trimmed query, the busy and failed flags and the
 * counts, from which phase and offerCreate are derived, so resultsChanged follows their changes.
 * Coroutines test alive after waiting, before they touch members again.
 */
#include "features/dashboard/global_search_screen_state.h"

#include "backoffice/counterparty_endpoints.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/records/sale.h"
#include "backoffice/sales_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "catalogue/local_catalogue.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/navigator.h"
#include "core/phone_input.h"
#include "session/auth_controller.h"
#include "session/roles.h"

namespace {

const QString kSoM = QStringLiteral(" so'm");
const QString kDot = QStringLiteral(" · ");

// Skips empty parts so that no separator is left dangling.
QString joined(const QStringList &parts)
{
    QStringList present;
    for (const QString &p : parts)
        if (!p.isEmpty())
            present << p;
    return present.join(kDot);
}

} // namespace

SearchPartyRow SearchPartyRow::of(const Customer &c)
{
    SearchPartyRow row;
    row.name = c.name;
    row.initial = c.name.isEmpty() ? QStringLiteral("?") : c.name.left(1).toUpper();
    row.phone = phoneForDisplay(c.phoneText());
    if (c.balance != 0)
        row.amount = fmt::money(c.balance) + kSoM;
    // The sign decides: a negative balance keeps its amount text but does not count as owing.
    row.owes = c.balance > 0;
    row.customer = c;
    return row;
}

SearchProductRow SearchProductRow::of(const ProductHit &p)
{
    SearchProductRow row;
    row.name = p.name.value_or(QStringLiteral("—"));
    row.article = p.article;
    row.barcode = p.barcode;
    row.subtitle = joined({p.article, p.barcode});
    // A missing sale price is shown as 0, whereas a missing article or barcode stays empty here
    // and becomes a dash only in openProduct.
    row.price = fmt::money(p.salePrice.value_or(0)) + kSoM;
    row.stock = fmt::qty(p.stock());
    return row;
}

SearchSaleRow SearchSaleRow::of(const Sale &s)
{
    SearchSaleRow row;
    row.id = s.id;
    row.number = s.numberText;
    row.total = fmt::money(s.total) + kSoM;
    const QDateTime time = s.time();
    const QString when =
        time.isValid() ? fmt::toTashkent(time).toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
    const std::optional<QString> customer = s.counterparty ? s.counterparty->shownName() : std::nullopt;
    row.subtitle = joined({customer.value_or(QString()), when});
    return row;
}

GlobalSearchScreenState::GlobalSearchScreenState(QObject *parent)
    : ScreenState(parent)
    , m_pause(kPauseMs, [this] { search(m_text); })
{
}

GlobalSearchScreenState::GlobalSearchScreenState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
    , m_pause(kPauseMs, [this] { search(m_text); })
{
}

GlobalSearchScreenState::~GlobalSearchScreenState()
{
    // Comes before the members are destroyed, so that a search or scan still waiting finds the
    // screen gone when it resumes.
    endAlive();
}

void GlobalSearchScreenState::started()
{
    const AuthState &auth = ctx().get<AuthController>().state();
    // Without a signed-in user the role is empty.
    m_canModify = roles::scopeOf(auth.user ? auth.user->role : QString()).canModify;
    // Nothing is read on opening, so the screen is ready at once.
    setLoading(false);
}

bool GlobalSearchScreenState::looksLikeBarcode(const QString &text)
{
    // " 4780012 " passes with its 7 digits; "12345" is too short.
    const QString t = text.trimmed();
    if (t.size() < 6)
        return false;
    // ASCII digits only: other scripts' digits are no barcode.
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The order matters: a running search hides the outcome before it, and the length test precedes
// the counts because a cleared field also has all counts at 0 and would otherwise read as "empty".
QString GlobalSearchScreenState::phase() const
{
    if (m_busy)
        return QStringLiteral("loading");
    if (m_failed)
        return QStringLiteral("failed");
    if (m_query.size() < 2)
        return QStringLiteral("hint");
    if (m_allParties == 0 && m_allProducts == 0 && m_allSales == 0)
        return QStringLiteral("empty");
    return QStringLiteral("results");
}

bool GlobalSearchScreenState::offerCreate() const
{
    // Only products count here: a matching customer or sale does not stop the offer. While busy,
    // the counts still belong to the query before.
    return !m_busy && !m_failed && m_allProducts == 0 && looksLikeBarcode(m_query);
}

QString GlobalSearchScreenState::createLabel() const
{
    return QStringLiteral("«") + m_query + QStringLiteral("» bilan yangi mahsulot");
}

void GlobalSearchScreenState::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void GlobalSearchScreenState::edited(const QString &text)
{
    setText(text);
    m_pause.call();
}

void GlobalSearchScreenState::submit()
{
    search(m_text);
}

void GlobalSearchScreenState::retry()
{
    // Repeats the query that was searched, even if the field has been edited since.
    search(m_query);
}

void GlobalSearchScreenState::clear()
{
    setText(QString());
    // The empty query also cancels a pending pause and discards running searches, so no late
    // answer refills the list.
    search(QString());
}

QCoro::Task<> GlobalSearchScreenState::search(QString text)
{
    // Enter during the pause would otherwise search the same text a second time.
    m_pause.cancel();
    m_query = text.trimmed();
    if (m_query.size() < 2) {
        // Answers still on their way lose their tickets, since this branch takes no new one that
        // would overtake them.
        m_searches.dropAll();
        m_busy = false;
        m_failed = false;
        m_allParties = m_allProducts = m_allSales = 0;
        m_parties.clear();
        m_products.clear();
        m_sales.clear();
        Q_EMIT resultsChanged();
        co_return;
    }
    // Taken before the requests go out, so a later search makes this one stale. The old rows stay
    // in the models until the answers arrive.
    const auto ticket = m_searches.begin();
    m_busy = true;
    Q_EMIT resultsChanged();

    const auto alive = this->alive();
    AppContext &app = ctx();
    const QString q = m_query;
    SalesQuery salesQuery;
    salesQuery.q = q;
    // All three go out before any is awaited.
    QCoro::Task<records::ListRead<ProductHit>> productsTask = ProductEndpoints::of(app).searchProducts(q);
    QCoro::Task<records::ListRead<Customer>> partiesTask =
        CounterpartyEndpoints::of(app).loadCounterparties(q);
    QCoro::Task<records::ListRead<Sale>> salesTask =
        SalesEndpoints::of(app).loadSales(kSalesTake, salesQuery);
    // Waiting in turn costs about as long as the slowest request, and all three are awaited even
    // when the first has failed.
    const records::ListRead<ProductHit> productsRead = co_await std::move(productsTask);
    const records::ListRead<Customer> partiesRead = co_await std::move(partiesTask);
    const records::ListRead<Sale> salesRead = co_await std::move(salesTask);
    // alive is tested first because m_searches is a member and may be gone. An overtaken search
    // leaves m_busy alone, as it now belongs to the later one.
    if (!alive || !m_searches.accept(ticket))
        co_return; // closed, or overtaken by a later search

    // A group that could not be read would look like "none found": the
    // whole search fails instead, and the rows of the query before go.
    m_failed = !productsRead || !partiesRead || !salesRead;
    const QList<ProductHit> products = m_failed ? QList<ProductHit>() : *productsRead;
    const QList<Customer> parties = m_failed ? QList<Customer>() : *partiesRead;
    const QList<Sale> sales = m_failed ? QList<Sale>() : *salesRead;

    // The counts are taken before the cut: 12 counterparties read give a count of 12 but 10 rows.
    m_allParties = parties.size();
    m_allProducts = products.size();
    m_allSales = sales.size();
    QList<SearchPartyRow> partyRows;
    for (const Customer &c : parties.mid(0, kShownParties))
        partyRows << SearchPartyRow::of(c);
    QList<SearchProductRow> productRows;
    for (const ProductHit &p : products.mid(0, kShownProducts))
        productRows << SearchProductRow::of(p);
    QList<SearchSaleRow> saleRows;
    for (const Sale &s : sales.mid(0, kShownSales))
        saleRows << SearchSaleRow::of(s);
    m_parties.replace(partyRows);
    m_products.replace(productRows);
    m_sales.replace(saleRows);
    m_busy = false;
    Q_EMIT resultsChanged();
}

void GlobalSearchScreenState::scan()
{
    scanCode();
}

QCoro::Task<> GlobalSearchScreenState::scanCode()
{
    const auto alive = this->alive();
    AppContext &app = ctx();
    const std::optional<QString> code = co_await localcat::scanCode(app);
    // A scan without a code leaves the field and the results as they were.
    if (!alive || !code || code->isEmpty())
        co_return;
    // setText does not start the pause, so the code is searched just once, by the call below.
    setText(*code);
    co_await search(*code);
}

void GlobalSearchScreenState::createProduct()
{
    createWithBarcode();
}

QCoro::Task<> GlobalSearchScreenState::createWithBarcode()
{
    const auto alive = this->alive();
    // Copied because m_query can change while the form is open; the repeated search must use the
    // barcode the form was given.
    const QString query = m_query;
    ProductFormArgs args;
    args.initialBarcode = query;
    const bool saved = co_await ProductRoutes::openProductForm(ctx().get<Navigator>(), args);
    // A form closed without saving leaves the results untouched.
    if (!alive || !saved)
        co_return;
    co_await search(query);
}

void GlobalSearchScreenState::openParty(int row)
{
    // Rows are checked against the model, which holds at most kShownParties, and not against the
    // larger partyCount.
    if (row < 0 || row >= m_parties.rowCount())
        return;
    // Its result is not used: the search stays as it is.
    const QVariantMap args{{QStringLiteral("customer"), QVariant::fromValue(m_parties.at(row).customer)}};
    open<QVariant>(Routes::CounterpartyDetail, args);
}

void GlobalSearchScreenState::openProduct(int row)
{
    if (row < 0 || row >= m_products.rowCount())
        return;
    const SearchProductRow &p = m_products.at(row);
    const QString none = QStringLiteral("—");
    open<QVariant>(QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Dashboard/ProductInfoDialog.qml")),
                   QVariantMap{{QStringLiteral("title"), p.name},
                               {QStringLiteral("article"), p.article.isEmpty() ? none : p.article},
                               {QStringLiteral("barcode"), p.barcode.isEmpty() ? none : p.barcode},
                               {QStringLiteral("stock"), p.stock},
                               {QStringLiteral("price"), p.price}},
                   Navigator::Dialog);
}

QString GlobalSearchScreenState::saleIdAt(int row) const
{
    // An empty id tells the page that the row no longer exists.
    if (row < 0 || row >= m_sales.rowCount())
        return {};
    return m_sales.at(row).id;
}
