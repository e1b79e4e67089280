/*
 * Runs the products list: it loads the catalogue, searches, sorts and pages it, and carries out
 * actions on one product or on a selection. Both kinds of reload end in showProducts(), which
 * rebuilds the search, the order and the ranks together, since these hold indices into m_products.
 * refresh() finds the hits of the query and refreshPage() cuts the page out of them and fills the
 * row model. Actions that wait check through a QPointer that the screen still exists, and a
 * successful change ends in a new load().
 */
#include "features/products/products_drill_screen_state.h"

#include "backoffice/catalog_sync.h"
#include "backoffice/connectivity.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/spreadsheet_transfer.h"
#include "catalogue/catalogue_routes.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/format.h"
#include "core/free_memory.h"
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/products/product_sheet.h"
#include "session/auth_controller.h"
#include "session/roles.h"

#include <QPointer>
#include <cmath>

namespace {
const QString kDialogs = QStringLiteral("qrc:/qt/qml/Dorvexa/Products/");

catalog::Groups groupsOf(const QList<ProductGroup> &list)
{
    catalog::Groups out;
    for (const ProductGroup &g : list)
        out.append({g.id, g.nameText()});
    return out;
}
} // namespace

ProductsDrillScreenState::ProductsDrillScreenState(QObject *parent)
    : ScreenState(parent)
{
    // Only the interval is set here; the timer runs from started() on, after the first load was
    // asked for.
    m_timer.setInterval(kQuietReloadMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { quietReload(); });
}

ProductsDrillScreenState::~ProductsDrillScreenState()
{
    endAlive();
}

void ProductsDrillScreenState::started()
{
    const auto &auth = ctx().get<AuthController>().state();
    // Without a signed-in user the scope is that of an empty role.
    m_canSeeAll = roles::scopeOf(auth.user ? auth.user->role : QString()).canSeeAll;
    // On a restart the saved point is published by a background restore; a
    // fallback read that found none yet runs again once a point is there.
    PosSessionController &session = ctx().get<PosSessionController>();
    // The flag is lowered before load(), so further session changes do not each start another
    // read. load() raises it again if it still finds no point.
    connect(&session, &PosSessionController::changed, this, [this, &session] {
        if (m_awaitsPoint && session.session().point) {
            m_awaitsPoint = false;
            load();
        }
    });
    load();
    m_timer.start();
}

QVariantList ProductsDrillScreenState::sortOptions() const
{
    QVariantList out;
    for (const auto &k : catalog::sortKeys())
        out.append(QVariantMap{{QStringLiteral("key"), QString::fromLatin1(k.key)},
                               {QStringLiteral("label"), QString::fromUtf8(k.label)}});
    return out;
}

void ProductsDrillScreenState::setQuery(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The page goes back to the first even for an unchanged text, but the text is normalised again
    // only when it differs.
    m_pageIndex = 0;
    if (trimmed != m_query) {
        m_query = trimmed;
        m_normQuery = fmt::normSearch(trimmed);
    }
    refresh();
}

void ProductsDrillScreenState::setSort(const QString &key, bool ascending)
{
    const bool newKey = key != m_sortKey;
    m_sortKey = key;
    m_ascending = ascending;
    m_pageIndex = 0;
    // m_order is kept ascending whatever the direction, so turning the direction round needs no
    // sorting; refreshPage() reads the order backwards instead.
    if (newKey)
        setOrder();
    refresh();
}

void ProductsDrillScreenState::setPageSize(int size)
{
    // A size of 0 or less becomes 1, so a page has room for at least one row. The hits stay as
    // they are, which is why refreshPage() is enough.
    m_pageSize = std::max(1, size);
    m_pageIndex = 0;
    refreshPage();
}

void ProductsDrillScreenState::goToPage(int index)
{
    // Stored as asked; refreshPage() replaces it with the index of the window it really shows.
    m_pageIndex = index;
    refreshPage();
}

QString ProductsDrillScreenState::statsText() const
{
    return QString::number(count()) + QStringLiteral(" ta mahsulot · Ombor qiymati: ") +
           fmt::money(m_stockValue) + QStringLiteral(" so'm");
}

QString ProductsDrillScreenState::rangeText() const
{
    // The window counts from 0 and excludes its end: first 50 and end 100 of 240 read "51–100 /
    // 240".
    return QString::number(m_window.first + 1) + QStringLiteral("–") + QString::number(m_window.end) +
           QStringLiteral(" / ") + QString::number(count());
}

QString ProductsDrillScreenState::pageText() const
{
    return QStringLiteral("Sahifa ") + QString::number(m_window.pageIndex + 1) + u'/' +
           QString::number(m_window.pageCount);
}

void ProductsDrillScreenState::setOrder()
{
    m_order = catalog::ascendingOrder(m_products, m_sortKey);
    // The rank is the inverse of the order: an order of 2, 0, 1 gives item 2 rank 0, item 0 rank 1
    // and item 1 rank 2. Comparing two hits then costs two lookups instead of comparing their
    // texts or prices again. Both vectors must be rebuilt together.
    m_rank.resize(m_order.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_rank[size_t(m_order[i])] = int(i);
}

void ProductsDrillScreenState::refresh()
{
    // This points into storage owned by m_search and holds only until its next find(), reset() or
    // clear(). Page turns and selection changes reuse it without searching again.
    m_hits = &m_search.find(m_normQuery);
    refreshPage();
}

void ProductsDrillScreenState::refreshPage()
{
    m_window = catalog::pageWindow(count(), m_pageSize, m_pageIndex);
    // The window's index is taken back, so m_pageIndex and the page on screen agree after the hits
    // changed.
    m_pageIndex = m_window.pageIndex;
    const auto first = size_t(m_window.first), end = size_t(m_window.end);
    m_page.clear();
    if (count() == int(m_order.size())) {
        // Every product: the order is the view.
        for (size_t i = first; i < end; ++i)
            m_page.push_back(m_order[m_ascending ? i : m_order.size() - 1 - i]);
    } else {
        // Only the page is sorted: what comes before it is only split off.
        m_scratch.assign(m_hits->begin(), m_hits->end());
        // Ranks are unique, so no two items tie and the same hits give the same page each time.
        const auto before = [this](int a, int b) {
            return m_ascending ? m_rank[size_t(a)] < m_rank[size_t(b)]
                               : m_rank[size_t(a)] > m_rank[size_t(b)];
        };
        const auto begin = m_scratch.begin();
        // Puts the items of the earlier pages in front, in no particular order. With 1000 hits and
        // a window from 100 to 150, the first 100 are split off here and the sort below orders
        // just the next 50. The first page has nothing to split off.
        if (first > 0)
            std::nth_element(begin, begin + qsizetype(first), m_scratch.end(), before);
        std::partial_sort(begin + qsizetype(first), begin + qsizetype(end), m_scratch.end(), before);
        m_page.assign(begin + qsizetype(first), begin + qsizetype(end));
    }
    QList<ProductRow> rows;
    rows.reserve(qsizetype(m_page.size()));
    for (int i : m_page) {
        // The selection mark is baked into the row, so a change of selection has to come through
        // here; the row model then reports only the rows that differ.
        const CatalogItem p = m_products.at(i);
        rows.append(ProductRow::of(p, m_selectedSet.contains(p.id)));
    }
    m_rows.replace(std::move(rows));
    Q_EMIT changed();
}

void ProductsDrillScreenState::showProducts(catalog::Items products, double stockValue)
{
    // Dropped first because the reset below replaces the storage it points into.
    m_hits = nullptr;
    m_products = std::move(products);
    m_stockValue = stockValue;
    m_search.reset(m_products);
    // The order has to be ready before refresh(), which reads both m_order and m_rank. Query, sort
    // key and page index are left alone, so a reload keeps the user's place as far as the new hits
    // allow.
    setOrder();
    refresh();
}

void ProductsDrillScreenState::showServerProducts(ListedProducts products, double stockValue)
{
    // The old rows go before the new are made: a reload never holds both.
    m_hits = nullptr;
    m_products = {};
    m_search.clear();
    m_order = {};
    m_rank = {};
    showProducts(catalog::fromServer(std::move(products), m_groups), stockValue);
    releaseFreedMemory();
}

QCoro::Task<> ProductsDrillScreenState::load()
{
    // load() and quietReload() draw numbers from one counter. m_latestLoad is the newest load
    // started and m_shown the newest answer on screen. If load 4 waits while quiet reload 5 is
    // shown, answer 4 is dropped as older; if load 6 starts while 5 waits, 5 is dropped.
    const quint64 request = ++m_requests;
    m_latestLoad = request;
    setLoading(true);
    Q_EMIT changed();

    // The screen may be closed during any wait below, so `self` is checked after each one before a
    // member is used.
    QPointer<ProductsDrillScreenState> self(this);
    AppContext &ctx = this->ctx();
    ProductsList list = co_await ProductEndpoints::of(ctx).loadProductsList();
    if (!self)
        co_return;
    std::optional<QList<Product>> local;
    bool noPoint = false;
    // An empty server list leads to the local catalogue of the session's point. Without a point
    // `local` stays unset and the empty server list is shown.
    if (list.products.isEmpty()) {
        const PosSession session = ctx.get<PosSessionController>().session();
        noPoint = !session.point;
        if (session.point) {
            try {
                local = co_await CatalogSync::of(ctx).localProducts(session.point->id);
            } catch (const std::exception &) {
                local = QList<Product>(); // an unreadable local catalogue shows as empty
            }
            if (!self)
                co_return;
        }
    }
    if (m_groups.isEmpty()) {
        const QList<ProductGroup> groups = co_await ProductEndpoints::of(ctx).loadGroups();
        if (!self)
            co_return;
        // Checked again because another load may have filled the groups during the wait. Once
        // filled they are kept, and later loads do not ask for them.
        if (m_groups.isEmpty())
            m_groups = groupsOf(groups);
    }
    if (request != m_latestLoad || request < m_shown) {
        // A newer load is under way, or a newer answer is already shown.
        if (request == m_latestLoad) {
            // Only the newest load lowers the loading flag; an older one leaves it to the load
            // still under way.
            setLoading(false);
            Q_EMIT changed();
        }
        co_return;
    }
    m_shown = request;
    // Remembers that this answer came without a point, so that the handler set up in started()
    // loads again when one arrives.
    m_awaitsPoint = noPoint;
    // Lowered before the products are shown, since showing them ends in changed() and readers of
    // that signal should find loading finished.
    setLoading(false);
    if (local)
        showProducts(catalog::fromLocal(*local, m_groups), list.stockValue);
    else
        showServerProducts(std::move(list.products), list.stockValue);
}

// The timer's reload stays out of sight: it does not touch the loading flag, and an empty answer
// is dropped so the rows on screen remain.
QCoro::Task<> ProductsDrillScreenState::quietReload()
{
    if (ctx().get<Connectivity>().value() == false)
        co_return;
    const quint64 request = ++m_requests;
    QPointer<ProductsDrillScreenState> self(this);
    ProductsList list = co_await ProductEndpoints::of(this->ctx()).loadProductsList();
    // Equal numbers cannot occur here, as each request has its own; a smaller one means that a
    // load began or an answer was shown after this request.
    if (!self || list.products.isEmpty() || request < m_latestLoad || request < m_shown)
        co_return;
    m_shown = request;
    m_awaitsPoint = false;
    showServerProducts(std::move(list.products), list.stockValue);
}

void ProductsDrillScreenState::longPress(const QString &id)
{
    if (!m_canSeeAll || m_selecting)
        return;
    // Raised here because toggleSel() only ever lowers it, when the last product is deselected.
    m_selecting = true;
    toggleSel(id);
}

void ProductsDrillScreenState::toggleSel(const QString &id)
{
    // The set answers lookups for each row and the list keeps the order of picking and feeds the
    // bulk calls. They hold the same ids and must change together.
    if (m_selectedSet.contains(id)) {
        m_selectedSet.remove(id);
        m_selected.removeOne(id);
        if (m_selected.isEmpty())
            m_selecting = false;
    } else {
        m_selectedSet.insert(id);
        m_selected.append(id);
    }
    refreshPage();
}

void ProductsDrillScreenState::exitSel()
{
    m_selecting = false;
    m_selected.clear();
    m_selectedSet.clear();
    refreshPage();
}

void ProductsDrillScreenState::selectPage()
{
    QStringList page;
    for (int i : m_page)
        page.append(m_products.listed().text(i, ListedProducts::Id));
    // Works as a switch for the page: with A of A, B, C selected the first call adds B and C, and
    // the next call removes all three. Ids selected on other pages stay selected. An empty page
    // counts as fully selected, but then the loop has nothing to remove.
    const bool all = std::all_of(page.begin(), page.end(),
                                 [this](const QString &id) { return m_selectedSet.contains(id); });
    for (const QString &id : page) {
        if (all) {
            m_selectedSet.remove(id);
            m_selected.removeOne(id);
        } else if (!m_selectedSet.contains(id)) {
            m_selectedSet.insert(id);
            m_selected.append(id);
        }
    }
    if (m_selected.isEmpty())
        m_selecting = false;
    refreshPage();
}

std::optional<double> ProductsDrillScreenState::parseAmount(const QString &text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

QCoro::Task<> ProductsDrillScreenState::runBulk(BulkProductEdit edit, QString successText)
{
    QPointer<ProductsDrillScreenState> self(this);
    AppContext &ctx = this->ctx();
    // Copied before the wait, so that a selection changed meanwhile does not alter what was sent.
    const QStringList ids = m_selected;
    const WriteResult result = co_await ProductEndpoints::of(ctx).bulkUpdateProducts(ids, edit);
    if (!self)
        co_return;
    if (result.ok) {
        // Selection mode ends only after a success. A failed change keeps the products selected,
        // so it can be tried again.
        exitSel();
        load();
        ctx.get<Snackbar>().show(successText);
    } else {
        ctx.get<Snackbar>().show(result.error.value_or(QStringLiteral("Bajarilmadi")));
    }
}

QCoro::Task<> ProductsDrillScreenState::bulkGroupTask()
{
    if (m_selected.isEmpty())
        co_return;
    QPointer<ProductsDrillScreenState> self(this);
    // The first option empties the group; then the groups the tab knows.
    QVariantList names{QVariantMap{{QStringLiteral("clear"), true},
                                   {QStringLiteral("id"), QString()},
                                   {QStringLiteral("name"), QStringLiteral("Guruhsiz (bo'shatish)")}}};
    for (const auto &g : m_groups)
        names.append(QVariantMap{{QStringLiteral("clear"), false},
                                 {QStringLiteral("id"), g.first},
                                 {QStringLiteral("name"), g.second}});
    const QUrl dialog(kDialogs + QStringLiteral("BulkGroupDialog.qml"));
    const QVariantMap properties{{QStringLiteral("groups"), names}};
    const std::optional<QVariantMap> answer =
        co_await open<QVariantMap>(dialog, properties, Navigator::Dialog);
    // No answer means that the dialog was left without a choice, and nothing is sent.
    if (!self || !answer)
        co_return;
    const QVariantMap &choice = *answer;
    BulkProductEdit edit;
    // The flag tells a wish for no group apart from a choice that carries no id; the latter is
    // ignored below.
    edit.clearGroup = choice.value(QStringLiteral("clear")).toBool();
    if (!edit.clearGroup) {
        const QString id = choice.value(QStringLiteral("id")).toString();
        if (id.isEmpty())
            co_return;
        edit.groupId = id;
    }
    const QString success = QStringLiteral("Guruh o'zgartirildi");
    co_await runBulk(edit, success);
}

QCoro::Task<> ProductsDrillScreenState::bulkNumberTask(bool minStock)
{
    if (m_selected.isEmpty())
        co_return;
    QPointer<ProductsDrillScreenState> self(this);
    const QString n = QString::number(m_selected.size());
    const QVariantMap properties{
        {QStringLiteral("title"), minStock ? n + QStringLiteral(" ta mahsulot — min qoldiq")
                                           : n + QStringLiteral(" ta mahsulot narxi")},
        {QStringLiteral("label"), minStock ? QStringLiteral("Minimal qoldiq (ogohlantirish)")
                                           : QStringLiteral("Yangi sotish narxi (so'm)")}};
    const QUrl dialog(kDialogs + QStringLiteral("BulkNumberDialog.qml"));
    const std::optional<QString> answer = co_await open<QString>(dialog, properties, Navigator::Dialog);
    if (!self || !answer)
        co_return;
    // A text that is no amount ends the action without a message and leaves the selection as it
    // was.
    const std::optional<double> value = parseAmount(*answer);
    if (!value)
        co_return;
    BulkProductEdit edit;
    // Only one field of the edit is filled, the one the dialog asked for.
    if (minStock)
        edit.minStock = *value;
    else
        edit.salePrice = *value;
    const QString success =
        minStock ? QStringLiteral("Min qoldiq o'zgartirildi") : QStringLiteral("Narx o'zgartirildi");
    co_await runBulk(edit, success);
}

QCoro::Task<> ProductsDrillScreenState::bulkDeleteTask()
{
    if (m_selected.isEmpty())
        co_return;
    QPointer<ProductsDrillScreenState> self(this);
    const QString text =
        QString::number(m_selected.size()) +
        QStringLiteral(" ta mahsulot o'chiriladi.\nHujjatlarga bog'liq mahsulotlar o'chmaydi.");
    const QString title = QStringLiteral("O'chirish");
    const QString cancel = QStringLiteral("Bekor");
    const bool yes = co_await ctx().get<Dialogs>().confirm(title, text, title, cancel);
    if (!self || !yes)
        co_return;
    BulkProductEdit edit;
    // Deleting a selection is sent as an edit that archives the products, so it shares runBulk()
    // with the other changes; deleteTask() uses a call of its own.
    edit.archived = true;
    const QString success = QStringLiteral("O'chirildi");
    co_await runBulk(edit, success);
}

void ProductsDrillScreenState::exportExcel()
{
    spreadsheet::exportExcel(ctx(), QStringLiteral("products"), QStringLiteral("mahsulotlar.xlsx"));
}

QCoro::Task<> ProductsDrillScreenState::importTask()
{
    QPointer<ProductsDrillScreenState> self(this);
    const QPointer<QObject> screen(this);
    const QString path = QStringLiteral("products");
    const bool created = co_await spreadsheet::importExcel(ctx(), screen, path);
    // Reloads only when the import reports that something was created.
    if (self && created)
        load();
}

QCoro::Task<> ProductsDrillScreenState::createTask()
{
    QPointer<ProductsDrillScreenState> self(this);
    Navigator &navigator = ctx().get<Navigator>();
    // Empty arguments carry no product id, which makes this a new product.
    const bool saved = co_await ProductRoutes::openProductForm(navigator, ProductFormArgs{});
    if (self && saved)
        load();
}

QCoro::Task<> ProductsDrillScreenState::aiImportTask()
{
    QPointer<ProductsDrillScreenState> self(this);
    const QUrl page = Routes::url(Routes::AiImport);
    const QVariantMap none;
    Navigator &navigator = ctx().get<Navigator>();
    co_await navigator.push(page, none);
    // Whatever the page did, the catalogue may have changed.
    if (self)
        load();
}

QVariantMap ProductsDrillScreenState::sheetProperties(const CatalogItem &item)
{
    const productsheet::Lines lines = productsheet::lines(item);
    // The sheet receives this object so that it can call back into the screen, while the lines are
    // texts fixed at this moment.
    return {{QStringLiteral("screen"), QVariant::fromValue<QObject *>(this)},
            {QStringLiteral("productId"), item.id},
            {QStringLiteral("name"), item.name},
            {QStringLiteral("headLines"), lines.head},
            {QStringLiteral("tailLines"), lines.tail},
            {QStringLiteral("canSeeAll"), m_canSeeAll}};
}

void ProductsDrillScreenState::openDetail(const QString &id)
{
    // A reload may have dropped the product since its row was drawn; then no sheet opens.
    const int i = m_products.indexOf(id);
    if (i < 0)
        return;
    // The sheet shows the product as it was tapped; nobody waits for it.
    ctx().get<Navigator>().push(QUrl(kDialogs + QStringLiteral("ProductSheet.qml")),
                                sheetProperties(m_products.at(i)), Navigator::Sheet);
}

void ProductsDrillScreenState::openMovements(const QString &id, const QString &name)
{
    const QVariantMap properties{{QStringLiteral("productId"), id}, {QStringLiteral("productName"), name}};
    ctx().get<Navigator>().push(QUrl(kDialogs + QStringLiteral("ProductMovementsScreen.qml")), properties);
}

void ProductsDrillScreenState::printLabel(const QString &id, const QString &name)
{
    const QString shown = name.isEmpty() ? QStringLiteral("—") : name;
    openLabelPrinting(ctx(), {LabelSourceItem{shown, id, 1}});
}

// The id is taken by value, since a reference could dangle once the coroutine waits.
QCoro::Task<> ProductsDrillScreenState::editTask(QString id)
{
    QPointer<ProductsDrillScreenState> self(this);
    Navigator &navigator = ctx().get<Navigator>();
    ProductFormArgs args;
    args.productId = id;
    const bool saved = co_await ProductRoutes::openProductForm(navigator, args);
    if (!self || !saved)
        co_return;
    // Reached only after a save, with the form already closed; a form left without saving keeps
    // the sheet open.
    if (navigator.canPop())
        navigator.pop(); // the sheet, which shows the old values
    load();
}

QCoro::Task<> ProductsDrillScreenState::duplicateTask(QString id)
{
    QPointer<ProductsDrillScreenState> self(this);
    AppContext &ctx = this->ctx();
    Navigator &navigator = ctx.get<Navigator>();
    // The sheet closes before the copy is requested, so the form for the copy later opens without
    // the original's sheet beneath it.
    if (navigator.canPop())
        navigator.pop();
    ctx.get<Snackbar>().show(QStringLiteral("Nusxa olinmoqda..."));
    const WriteResult result = co_await ProductEndpoints::of(ctx).duplicateProduct(id);
    if (!self)
        co_return;
    // The id of the copy decides here rather than the ok flag, because the form cannot open the
    // copy without it.
    const QString copyId = result.text(QStringLiteral("id"));
    if (copyId.isEmpty()) {
        ctx.get<Snackbar>().show(result.error.value_or(QStringLiteral("Xato")));
        co_return;
    }
    ProductFormArgs args;
    args.productId = copyId;
    const bool saved = co_await ProductRoutes::openProductForm(navigator, args);
    if (!self)
        co_return;
    // Runs after a cancelled form too, so that the list picks up the new copy.
    load();
    // The copy exists on the server whether or not the form saved it.
    if (!saved)
        ctx.get<Snackbar>().show(QStringLiteral("Nusxa yaratildi"));
}

QCoro::Task<> ProductsDrillScreenState::deleteTask(QString id, QString name)
{
    QPointer<ProductsDrillScreenState> self(this);
    AppContext &ctx = this->ctx();
    const QString title = QStringLiteral("Mahsulotni o'chirish");
    const QString text =
        QStringLiteral("«") + name + QStringLiteral("» o'chiriladi. Davom etamizmi?\n") +
        QStringLiteral("Eslatma: hujjatlarga (savdo, kirim va h.k.) bog'liq mahsulot o'chirilmaydi.");
    const QString yes = QStringLiteral("Ha, o'chirish");
    const QString no = QStringLiteral("Yo'q");
    const bool confirmed = co_await ctx.get<Dialogs>().confirm(title, text, yes, no, true);
    if (!self || !confirmed)
        co_return;
    const WriteResult result = co_await ProductEndpoints::of(ctx).deleteProduct(id);
    if (!self)
        co_return;
    // The sheet closes only once the product is gone. When the deletion is refused it stays open,
    // and the message gives the returned error or, without one, a general text.
    if (result.ok) {
        Navigator &navigator = ctx.get<Navigator>();
        if (navigator.canPop())
            navigator.pop();
        ctx.get<Snackbar>().show(QStringLiteral("Mahsulot o'chirildi"));
        load();
    } else {
        ctx.get<Snackbar>().show(result.error.value_or(QStringLiteral("O'chirilmadi")), 3000);
    }
}
