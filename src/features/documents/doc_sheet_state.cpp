/*
 * Shows one document and, for a retail return, deletes it or moves it to another sale. setDoc()
 * stores the list row and load() fetches the full document; number, date, lines and total come
 * through shown(), so they switch over once it arrives. The two actions share m_busy, so that one
 * write runs at a time, and both test it again after waiting for the user. The kind has to be set
 * before the read starts, because load() sends it along.
 */
#include "features/documents/doc_sheet_state.h"

#include "backoffice/doc_endpoints.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/sales_endpoints.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/format.h"
#include "features/documents/doc_list_screen_state.h"
#include "session/auth_controller.h"
#include "session/roles.h"

namespace {
const QString kSomSuffix = QStringLiteral(" so'm");
} // namespace

QUrl DocSheetState::salePickerUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Documents/SalePickerSheet.qml"));
}

DocSheetState::DocSheetState(QObject *parent)
    : ScreenState(parent)
{
}

void DocSheetState::setKind(const QString &kind)
{
    m_kind = kind;
    Q_EMIT changed();
}

QVariant DocSheetState::docValue() const
{
    return m_row ? QVariant::fromValue(*m_row) : QVariant();
}

void DocSheetState::setDoc(const QVariant &value)
{
    m_row = records::fromVariant<ListedDoc>(value);
    // The full document belongs to the previous row. Left in place it would hide the new one,
    // since shown() prefers it.
    m_full.reset();
    forgetShown();
    Q_EMIT changed();
    // Given after the sheet was set up: its lines are read now.
    if (m_started) {
        setLoading(true);
        load();
    }
}

void DocSheetState::started()
{
    const AuthState &auth = ctx().get<AuthController>().state();
    m_canModify = roles::scopeOf(auth.user ? auth.user->role : QString()).canModify;
    // From here on setDoc() reads by itself; before this it only stores the row.
    m_started = true;
    Q_EMIT changed();
    load();
}

QString DocSheetState::title() const
{
    // Taken from the row and not from shown(), so the heading does not change when the full
    // document arrives.
    return m_row ? m_row->partyText() : QString();
}

QString DocSheetState::numberText() const
{
    return shown() ? QStringLiteral("№") + shown()->number : QString();
}

QString DocSheetState::dateText() const
{
    return shown() && shown()->date ? doclist::dateTimeText(*shown()->date) : QString();
}

// One line that has a price, even a price of 0, switches the whole document to prices.
bool DocSheetState::priced() const
{
    if (!shown() || !shown()->items)
        return false;
    for (const ListedDocLine &l : *shown()->items)
        if (l.price)
            return true;
    return false;
}

QVariantList DocSheetState::lines() const
{
    QVariantList out;
    if (!shown() || !shown()->items)
        return out;
    const bool withPrices = priced();
    int position = 0;
    for (const ListedDocLine &l : *shown()->items) {
        // In a priced document a line without a price counts as 0. A quantity of 3 at 500 gives a
        // line total of 1500; when no line has a price, the subtitle shows pieces and the line
        // total is empty.
        const double price = l.price.value_or(0);
        out << QVariantMap{
            {QStringLiteral("position"), ++position},
            {QStringLiteral("name"), l.name},
            {QStringLiteral("subtitle"),
             withPrices ? fmt::qty(l.quantity) + QStringLiteral(" × ") + fmt::money(price) + kSomSuffix
                        : fmt::qty(l.quantity) + QStringLiteral(" dona")},
            {QStringLiteral("lineTotal"),
             withPrices ? fmt::money(l.quantity * price) + kSomSuffix : QString()}};
    }
    return out;
}

QString DocSheetState::totalText() const
{
    // The document's own total, not a sum over lines().
    return shown() ? fmt::money(shown()->total) + kSomSuffix : QString();
}

bool DocSheetState::returnActions() const
{
    return isReturn() && m_canModify;
}

void DocSheetState::setBusy(bool busy)
{
    m_busy = busy;
    Q_EMIT changed();
}

void DocSheetState::retry()
{
    setLoading(true);
    load();
}

QCoro::Task<> DocSheetState::load()
{
    // Without an id there is nothing to ask for: the row's own lines decide whether the sheet is
    // empty.
    if (!m_row || !m_row->id) {
        readDone(lines().isEmpty());
        co_return;
    }
    const auto alive = this->alive();
    const LatestRequest::Ticket ticket = m_loads.begin();
    std::optional<ListedDoc> full = co_await DocEndpoints::of(ctx()).loadDoc(m_kind, *m_row->id);
    // Also drops an answer overtaken by a newer read, such as a second retry.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    if (full) {
        m_full = std::move(full);
        Q_EMIT changed();
        // m_full is already set, so lines() judges emptiness by what was just read.
        readDone(lines().isEmpty());
        co_return;
    }
    // The list row's lines stay on show and the snack says they were not
    // read again; without them the sheet has nothing of its own to show.
    if (m_row->items && !m_row->items->isEmpty()) {
        readDone(false);
        snack(kRefreshFailedText);
    } else {
        readFailed();
    }
    Q_EMIT changed();
}

QCoro::Task<> DocSheetState::deleteReturnTask()
{
    // The task tests the rights itself and does not rely on the view hiding the button.
    if (!m_row || !m_row->id || !returnActions() || m_busy)
        co_return;
    const auto alive = this->alive();
    const QString question = QStringLiteral("Qaytarma #") + m_row->number +
                             QStringLiteral(" o'chiriladi — qoldiq va kassa qaytariladi. Davom etilsinmi?");
    Dialogs &dialogs = ctx().get<Dialogs>();
    const bool sure = co_await dialogs.confirm(QStringLiteral("Qaytarmani o'chirish"), question,
                                               QStringLiteral("O'chirish"), QStringLiteral("Bekor"), true);
    // The other action may have started while the question was open. No wait lies between this
    // test and setBusy(true), so nothing can slip in between.
    if (!alive || !sure || m_busy)
        co_return;
    const RecordAction removal{*m_row->id};
    const ActionKey key = m_deleteKey.keyFor(removal);
    setBusy(true);
    const WriteResult result = co_await SalesEndpoints::of(ctx()).deleteDoc(removal, key);
    if (!alive)
        co_return;
    // Settled on success and failure alike, before the result is looked at.
    m_deleteKey.settle(result);
    setBusy(false);
    // On failure done() is not emitted and busy is already cleared, so the sheet stays open for
    // another try.
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("O'chirilmadi")));
        co_return;
    }
    snack(QStringLiteral("Qaytarma o'chirildi"));
    Q_EMIT done();
}

QCoro::Task<> DocSheetState::reassignReturnTask()
{
    if (!m_row || !m_row->id || !returnActions() || m_busy)
        co_return;
    // The lines go back as the full document holds them, never the list's copy.
    if (!m_full || !m_full->items || m_full->items->isEmpty()) {
        snack(QStringLiteral("Mahsulotlar hali yuklanmadi"));
        co_return;
    }
    const auto alive = this->alive();
    const QUrl picker = salePickerUrl();
    const QVariantMap none;
    const QVariant answer = co_await ctx().get<Navigator>().push(picker, none, Navigator::Sheet);
    // setDoc() may have run while the picker was open and dropped m_full, so it is tested again
    // before its lines are read.
    if (!alive || m_busy || !m_full || !m_full->items)
        co_return;
    const QVariantMap sale = Navigator::plain(answer).toMap();
    const QString saleId = sale.value(QStringLiteral("id")).toString();
    // An answer that carries no sale id ends the task without a message.
    if (saleId.isEmpty())
        co_return;
    ReturnEdit edit;
    edit.saleId = saleId;
    edit.comment = m_full->comment;
    // The edit carries all the lines, so a single one without a product stops the whole move
    // before anything is sent.
    for (const ListedDocLine &l : *m_full->items) {
        // A line without its product cannot be put back on any sale.
        if (!l.productId || l.productId->isEmpty()) {
            snack(QStringLiteral("Qaytarmada mahsulotsiz qator bor"));
            co_return;
        }
        // A missing price is sent as 0.
        edit.items << DocItemInput{*l.productId, l.quantity, l.price.value_or(0)};
    }
    const RecordChange<ReturnEdit> move{*m_row->id, edit};
    // The key is asked for with the very change that is sent, and is kept apart from the one for
    // deleting.
    const ActionKey key = m_moveKey.keyFor(move);
    setBusy(true);
    const WriteResult result = co_await SalesEndpoints::of(ctx()).updateRetailReturn(move, key);
    if (!alive)
        co_return;
    m_moveKey.settle(result);
    setBusy(false);
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("Xato")));
        co_return;
    }
    // The number from the picker's answer serves this message only; the request itself went by the
    // sale's id.
    snack(QStringLiteral("Chek #") + sale.value(QStringLiteral("number")).toString() +
          QStringLiteral("ga biriktirildi — qoldiq to'g'ri omborga ko'chdi"));
    Q_EMIT done();
}
