/*
 * Loads and holds the receiving editor's state. init() awaits the reads of readLists(), applies
 * every list with the choice that follows from it, lays a stored document over them and then takes
 * the snapshot that unsaved() compares against. retryListsTask() reads the failed lists again and
 * sends them through the same apply methods, so a stored document's choices still come first. The
 * waits here share one rule: the alive token is taken before the first co_await and checked after
 * each one, before a member is touched.
 */
#include "features/receiving/receiving_screen_state.h"

#include "backoffice/cash_endpoints.h"
#include "backoffice/catalog_sync.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/staff_endpoints.h"
#include "backoffice/warehouse_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "catalogue/local_catalogue.h"
#include "core/app_context.h"
#include "core/doc_numbers.h"
#include "core/navigator.h"
#include "core/settings.h"
#include "session/auth_controller.h"
#include "ui/kit_dialogs.h"

#include <algorithm>
#include <cmath>

// What the editor reads before it shows the document; none where a read failed.
struct ReceivingLists
{
    std::optional<QList<WarehouseRef>> warehouses;
    // Fills the number field only when the stored document brings no number of its own.
    std::optional<qint64> next;
    records::ListRead<Currency> currencies;
    records::ListRead<LegalEntity> entities;
    records::ListRead<StaffUser> users;
};

ReceivingScreenState::ReceivingScreenState(QObject *parent)
    : ReceivingDocumentState(parent)
{
    setUp();
}

ReceivingScreenState::ReceivingScreenState(AppContext &ctx, QObject *parent)
    : ReceivingDocumentState(ctx, parent)
{
    setUp();
}

// Shared by both constructors. The rows are rebuilt before searchChanged goes out, so a reader of
// that signal finds the new hits; stock is asked for here only once the search has answered, when
// the ids of its hits are known.
void ReceivingScreenState::setUp()
{
    connect(&m_search, &DocumentSearch::changed, this, [this] {
        showHits();
        Q_EMIT searchChanged();
    });
    connect(&m_search, &DocumentSearch::answered, this, [this] { fetchStock(m_search.hitIds()); });
}

std::optional<DocumentScreenState::LeaveQuestion> ReceivingScreenState::leaveQuestion() const
{
    return LeaveQuestion{QStringLiteral("Hujjat saqlanmagan"), QStringLiteral("Kirimni saqlaysizmi?"),
                         QStringLiteral("Bekor"), QStringLiteral("Saqlamasdan chiqish"),
                         QStringLiteral("Saqlash")};
}

// Takes over the record without refilling the fields. init() is what reads it, so it has to be set
// before then. A value equal to the current one sends no signal.
void ReceivingScreenState::setInitial(const QVariant &initial)
{
    std::optional<GoodsDocument> doc = records::fromVariant<GoodsDocument>(initial);
    // A record with nothing filled in equals a default one and counts as no record, which makes
    // isNew() true.
    if (doc && *doc == GoodsDocument{})
        doc.reset();
    if (doc == m_initial)
        return;
    m_initial = std::move(doc);
    Q_EMIT initialChanged();
}

// The pointer leads into m_currencies, so it must not be kept once that list is replaced. It is
// null for a code the list does not hold.
const Currency *ReceivingScreenState::currencyOf(const QString &code) const
{
    for (const Currency &c : m_currencies)
        if (c.code == code)
            return &c;
    return nullptr;
}

// Gives 1 for an empty or unlisted code and for a rate that is missing, zero, negative, NaN or
// infinite, so callers can divide by the result without a check of their own.
double ReceivingScreenState::rateFor(const QString &code) const
{
    if (code.isEmpty())
        return 1;
    const Currency *c = currencyOf(code);
    return c && c->rate && std::isfinite(*c->rate) && *c->rate > 0 ? *c->rate : 1;
}

// An empty result means the state object is gone and the caller must stop. A list that failed to
// load shows as its own empty member instead, and the reads after it still run.
QCoro::Task<std::optional<ReceivingLists>> ReceivingScreenState::readLists()
{
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    ReceivingEndpoints &receivings = ReceivingEndpoints::of(ctx);
    ReceivingLists lists;
    // One after the other, in the order the back office expects them.
    lists.warehouses = co_await WarehouseEndpoints::of(ctx).readWarehouses();
    if (!alive)
        co_return std::nullopt;
    lists.next = co_await receivings.readNextReceivingNumber();
    if (!alive)
        co_return std::nullopt;
    lists.currencies = co_await CashEndpoints::of(ctx).readCurrencies();
    if (!alive)
        co_return std::nullopt;
    lists.entities = co_await receivings.readLegalEntities();
    if (!alive)
        co_return std::nullopt;
    lists.users = co_await StaffEndpoints::of(ctx).readUserList();
    if (!alive)
        co_return std::nullopt;
    co_return lists;
}

// Applies the lists together after the last wait, so the header does not change piece by piece
// while the reads run.
QCoro::Task<> ReceivingScreenState::retryListsTask()
{
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    // Noted before the first wait and used again when applying. Asking failed() anew after the
    // waits could apply a list that this run had not read.
    const bool warehouses = m_header.warehouse.failed();
    const bool currencies = m_currency.failed();
    const bool entities = m_legalEntity.failed();
    const bool users = m_acceptedBy.failed();
    // Only the lists that failed are read again, in the editor's order.
    ReceivingLists lists;
    if (warehouses) {
        lists.warehouses = co_await WarehouseEndpoints::of(ctx).readWarehouses();
        if (!alive)
            co_return;
    }
    if (currencies) {
        lists.currencies = co_await CashEndpoints::of(ctx).readCurrencies();
        if (!alive)
            co_return;
    }
    if (entities) {
        lists.entities = co_await ReceivingEndpoints::of(ctx).readLegalEntities();
        if (!alive)
            co_return;
    }
    if (users) {
        lists.users = co_await StaffEndpoints::of(ctx).readUserList();
        if (!alive)
            co_return;
    }
    // Nothing could be picked from a list that was missing: what the start
    // rules choose from it now is no edit of the user's.
    const bool clean = !unsaved();
    // Only a changed warehouse makes the stock figures stale, so an unchanged choice keeps them.
    if (warehouses && applyWarehouses(lists.warehouses))
        warehouseChosen();
    if (currencies)
        applyCurrencies(lists.currencies);
    if (entities)
        applyEntities(lists.entities);
    if (users)
        applyUsers(lists.users);
    // unsaved() is also false while there is no baseline, hence the second test: init() is the one
    // to take the first. If the user had already edited something, the old baseline stays and the
    // edits still count.
    if (clean && m_baseline)
        m_baseline = snapshot();
    showLines();
    Q_EMIT changed();
}

// The order matters: applyLists() sets the defaults, applyStored() then fills in the document's
// lines, supplier, date and comment, and the baseline comes after both so that neither counts as
// an edit.
QCoro::Task<> ReceivingScreenState::init()
{
    const auto alive = this->alive();
    const std::optional<ReceivingLists> lists = co_await readLists();
    if (!alive || !lists)
        co_return;
    applyLists(*lists);
    if (m_initial) {
        // The document's own rate converts its prices; the rate in the currency list plays no
        // part. An unusable rate becomes 1, which leaves the prices as stored.
        const double rate = m_initial->rate && std::isfinite(*m_initial->rate) && *m_initial->rate > 0
                                ? *m_initial->rate
                                : 1.0;
        applyStored(*m_initial, rate);
    }
    showLines();
    readDone(false);
    m_baseline = snapshot();
    Q_EMIT changed();
    if (m_initial)
        fetchStock(m_lines.productIds());
}

namespace {
// Falls back to the first item when none is accepted, and to null for an empty list. The pointer
// leads into the caller's list, which must outlive it. Callers name T themselves because a lambda
// cannot be deduced through a function pointer parameter.
template <typename T> const T *firstOr(const QList<T> &list, bool (*chosen)(const T &))
{
    for (const T &item : list)
        if (chosen(item))
            return &item;
    return list.isEmpty() ? nullptr : &list.first();
}
} // namespace

void ReceivingScreenState::applyLists(const ReceivingLists &lists)
{
    const std::optional<GoodsDocument> &stored = m_initial;
    applyWarehouses(lists.warehouses);
    // An unread next number proposes none: the field stays empty and says why.
    m_header.numberUnread = !lists.next;
    // With 57 stored and 112 proposed as next, the field shows 57; a new document shows 112.
    m_header.number = stored && stored->number ? QString::number(*stored->number)
                      : lists.next             ? QString::number(*lists.next)
                                               : QString();
    applyCurrencies(lists.currencies);
    applyEntities(lists.entities);
    applyUsers(lists.users);
}

// The first rule that fits wins: the stored document's warehouse, the default from the settings if
// it is listed, the one of the session's point, the first in the list. The result of choose() is
// passed on so that retryListsTask() knows whether to refresh the stock.
bool ReceivingScreenState::applyWarehouses(const std::optional<QList<WarehouseRef>> &read)
{
    AppContext &ctx = this->ctx();
    const std::optional<GoodsDocument> &stored = m_initial;
    const QList<WarehouseRef> list = read.value_or(QList<WarehouseRef>());
    // Must come before the choice, since listed() looks into the list given here. A failed read is
    // passed as none and not as an empty list, which keeps the two cases apart.
    m_header.warehouse.setRead(read ? std::optional(DocumentChoice::of(list)) : std::nullopt,
                               docread::kWarehouses);
    const QString preferred = ctx.get<SettingsController>().value().defaultWarehouseId;
    const PosSession session = ctx.get<PosSessionController>().session();
    const QString pointWarehouse = session.point ? session.point->warehouseId : QString();
    if (stored)
        return m_header.warehouse.choose(stored->warehouseId);
    if (m_header.warehouse.listed(preferred))
        return m_header.warehouse.choose(preferred);
    if (!pointWarehouse.isEmpty())
        return m_header.warehouse.choose(pointWarehouse); // also when unlisted: the server knows it
    if (!list.isEmpty())
        return m_header.warehouse.choose(list.first().id);
    return false;
}

void ReceivingScreenState::applyCurrencies(const records::ListRead<Currency> &read)
{
    const std::optional<GoodsDocument> &stored = m_initial;
    setCurrencies(read);
    const Currency *defaultCurrency =
        firstOr<Currency>(m_currencies, [](const Currency &c) { return c.isDefault; });
    const QString defaultCode = defaultCurrency ? defaultCurrency->code : QString();
    const QString storedCode = stored ? stored->currency.value_or(QString()) : QString();
    // A stored code is kept even when the list lacks it, so opening a document does not change its
    // currency.
    m_currency.choose(!storedCode.isEmpty() ? storedCode : defaultCode);
    const Currency *storedCurrency = stored ? currencyOf(storedCode) : nullptr;
    m_currencyLabel = receiving::currencyLabel(storedCurrency ? storedCurrency : currencyOf(defaultCode));
}

// A failed read leaves no main entity to fall back on: the stored id is then chosen, or nothing.
void ReceivingScreenState::applyEntities(const records::ListRead<LegalEntity> &read)
{
    const std::optional<GoodsDocument> &stored = m_initial;
    const QList<LegalEntity> entities = read.value_or(QList<LegalEntity>());
    QList<ReceivingChoice> entityChoices;
    for (const LegalEntity &e : entities)
        entityChoices.append({e.id, e.name.isEmpty() ? QStringLiteral("—") : e.name});
    m_legalEntity.setRead(read ? std::optional(entityChoices) : std::nullopt, docread::kLegalEntities);
    const LegalEntity *mainEntity =
        firstOr<LegalEntity>(entities, [](const LegalEntity &e) { return e.isMain; });
    const QString storedEntity = stored ? stored->legalEntityId.value_or(QString()) : QString();
    m_legalEntity.choose(!storedEntity.isEmpty() ? storedEntity : mainEntity ? mainEntity->id : QString());
}

void ReceivingScreenState::applyUsers(const records::ListRead<StaffUser> &read)
{
    const std::optional<GoodsDocument> &stored = m_initial;
    QList<ReceivingChoice> userChoices;
    for (const StaffUser &u : read.value_or(QList<StaffUser>()))
        userChoices.append({u.id, u.name.value_or(QStringLiteral("—"))});
    m_acceptedBy.setRead(read ? std::optional(userChoices) : std::nullopt, docread::kUsers);
    const std::optional<AuthUser> me = ctx().get<AuthController>().state().user;
    const QString storedAccepted = stored ? stored->acceptedById.value_or(QString()) : QString();
    // The signed-in user is proposed only if the list has them. A stored id is chosen without that
    // test, so the document keeps its person.
    const bool meListed = me && m_acceptedBy.listed(me->id);
    m_acceptedBy.choose(!storedAccepted.isEmpty() ? storedAccepted : meListed ? me->id : QString());
}

void ReceivingScreenState::applyStored(const GoodsDocument &doc, double rate)
{
    m_lines.clear();
    for (const GoodsDocumentLine &item : doc.items) {
        ReceivingLine line;
        line.productId = item.productId;
        line.name = item.name.value_or(QStringLiteral("—"));
        line.unit = item.unit.value_or(QStringLiteral("dona"));
        line.imageUrl = item.imageUrl.value_or(QString());
        line.editQty(docnum::qtyStr(item.quantity));
        // Stored prices are divided by the rate to get the amount in the document's currency:
        // 126000 at a rate of 12600 is shown as 10.
        line.setPrice(item.price / rate);
        m_lines.append(line);
    }
    m_allocations = doc.allocations;
    const double total = doc.total.value_or(0.0);
    // A NaN or infinite total would carry over into what remains to be paid, so it counts as 0, as
    // a missing one does.
    m_openedTotal = std::isfinite(total) ? total : 0.0;
    showPayments();
    // Only the id and the name come with the document; the supplier's other fields keep their
    // defaults.
    if (!doc.counterpartyId.isEmpty()) {
        Customer supplier;
        supplier.id = doc.counterpartyId;
        supplier.name = doc.counterpartyName.value_or(QStringLiteral("—"));
        m_supplier = supplier;
    }
    const QDateTime date = QDateTime::fromString(doc.date, Qt::ISODateWithMs);
    // A date that cannot be read leaves the header's date as it was.
    if (date.isValid())
        m_header.dateTime = date.toLocalTime();
    m_header.comment = doc.comment.value_or(QString());
}

QString ReceivingScreenState::enteredBy() const
{
    const std::optional<AuthUser> me = ctx().get<AuthController>().state().user;
    return me && !me->name.isEmpty() ? me->name : QStringLiteral("—");
}

// Compares what was typed, not its value: "2" and "2.0" differ, and so do the same lines in
// another order. Spaces around the number and the comment do not count, nor do fractions of a
// second. Two lines give a last part such as "p1:2:500|p2:1:300".
QString ReceivingScreenState::snapshot() const
{
    QStringList lines;
    for (const ReceivingLine &line : m_lines.lines())
        lines << line.productId + ':' + line.qtyText + ':' + line.priceText;
    const QStringList parts{m_supplier ? m_supplier->id : QString(),
                            warehouseId(),
                            currencyCode(),
                            m_header.number.trimmed(),
                            m_header.dateTime.toLocalTime().toString(Qt::ISODate),
                            m_header.comment.trimmed(),
                            legalEntityId(),
                            acceptedById(),
                            lines.join('|')};
    return parts.join('~');
}

// Stays false until init() has taken the baseline, so defaults filled in while loading are no
// edits.
bool ReceivingScreenState::unsaved() const
{
    return m_baseline && snapshot() != *m_baseline;
}

// The sum is in the document's currency, as the line prices are. One that overflows is given as 0.
double ReceivingScreenState::grandTotal() const
{
    double sum = 0;
    for (const ReceivingLine &line : m_lines.lines())
        sum += line.total();
    return std::isfinite(sum) ? sum : 0.0;
}

// Stock belongs to one warehouse. The old figures are dropped and the rows redrawn before the new
// ones are asked for, so the previous warehouse's stock does not stay on screen during the read.
void ReceivingScreenState::warehouseChosen()
{
    m_lines.forgetStock();
    showLines();
    showHits();
    fetchStock(m_search.hitIds());
}

void ReceivingScreenState::chooseLegalEntity(const QString &id)
{
    m_legalEntity.choose(id);
    Q_EMIT changed();
}

void ReceivingScreenState::chooseAcceptedBy(const QString &id)
{
    m_acceptedBy.choose(id);
    Q_EMIT changed();
}

// Converts the line prices so that the document keeps its worth: 10 at a rate of 12600 becomes
// 126000 in a currency with rate 1.
void ReceivingScreenState::onCurrencyChanged(const QString &code)
{
    if (code.isEmpty() || code == currencyCode())
        return;
    // Read before m_currency changes; afterwards currencyCode() would give the new code and the
    // old rate would be lost.
    const double oldRate = rateFor(currencyCode());
    const double newRate = rateFor(code);
    // Equal rates skip the loop, so the prices keep the text the user typed.
    if (newRate > 0 && newRate != oldRate) {
        for (ReceivingLine &line : m_lines.edit()) {
            const double price = line.priceVal();
            // A line without a price is left alone and its field keeps its text.
            if (price > 0)
                line.setPrice(price * oldRate / newRate);
        }
    }
    m_currency.choose(code);
    m_currencyLabel = receiving::currencyLabel(currencyOf(code));
    showLines();
    Q_EMIT changed();
}
