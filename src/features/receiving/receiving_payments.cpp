// The payments card of a stored receiving: what is paid against it and what
// remains, and adding, changing and deleting its payments.
#include "backoffice/counterparty_endpoints.h"
#include "backoffice/receiving_endpoints.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/doc_numbers.h"
#include "features/receiving/receiving_requests.h"
#include "features/receiving/receiving_screen_state.h"
#include "features/receiving/supplier_payment_screen_state.h"

#include <algorithm>
#include <cmath>

// Adds what each allocation counts towards this receiving, including allocations that give no
// payment row. A sum that is not finite reads as 0, so the figures built on it stay usable.
double ReceivingScreenState::paid() const
{
    double sum = 0;
    for (const GoodsAllocation &a : m_allocations)
        sum += a.counted();
    return std::isfinite(sum) ? sum : 0.0;
}

// What is still owed, kept between 0 and the opened total. With a total of 1000 and 300 paid it is
// 700; with 1200 paid it is 0, not -200. A negative paid sum cannot push it above the total. The
// inner max keeps the upper bound at 0 or more, because std::clamp needs its bounds in order even
// when the total is negative.
double ReceivingScreenState::remaining() const
{
    return std::clamp(m_openedTotal - paid(), 0.0, std::max(m_openedTotal, 0.0));
}

QString ReceivingScreenState::paymentsHeading() const
{
    if (settled())
        return QStringLiteral("To'langan");
    return QStringLiteral("Qoldiq: ") + docnum::money(remaining()) + QStringLiteral(" so'm");
}

// A payment needs a receiving that already has an id and a chosen supplier. addPaymentTask relies
// on this check before it reads m_initial->id.
bool ReceivingScreenState::canPay() const
{
    return m_initial && !m_initial->id.isEmpty() && m_supplier.has_value();
}

QString ReceivingScreenState::payButtonText() const
{
    const double left = remaining();
    if (left > 0)
        return QStringLiteral("To'lov qilish (qoldiq ") + docnum::money(left) + u')';
    return QStringLiteral("To'lov qo'shish");
}

// Rebuilds the shown rows from m_allocations. Allocations without a payment are skipped, so a row
// number is an index into m_paymentRows and must not be used on m_allocations.
void ReceivingScreenState::showPayments()
{
    QList<ReceivingPaymentRow> rows;
    for (const GoodsAllocation &a : m_allocations)
        if (const auto row = ReceivingPaymentRow::of(a))
            rows.append(*row);
    m_paymentRows.replace(std::move(rows));
}

QUrl ReceivingScreenState::paymentDialogUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Receiving/PaymentDialog.qml"));
}

// Every write of a payment runs between setPaying(true) and setPaying(false); the signal lets
// bound views follow the flag.
void ReceivingScreenState::setPaying(bool on)
{
    m_paying = on;
    Q_EMIT changed();
}

namespace {
// What was typed goes back into the dialog, with why it was not taken.
void keepTyped(QVariantMap &args, const QVariantMap &answer, const QString &why)
{
    // insert replaces a key that is already there, so the title and button texts in args survive
    // while the typed values take the place of the first ones.
    args.insert(QStringLiteral("amount"), answer.value(QStringLiteral("amount")).toString());
    args.insert(QStringLiteral("comment"), answer.value(QStringLiteral("comment")).toString());
    args.insert(QStringLiteral("error"), why);
}
} // namespace

// Runs dialog, write and reload in turn, looping back to the dialog when the server refuses. The
// m_paying flag keeps a second payment write from starting while one is under way.
QCoro::Task<> ReceivingScreenState::addPaymentTask()
{
    if (!canPay() || m_paying)
        co_return;
    AppContext &ctx = this->ctx();
    // Taken before the first suspension: the screen can be gone when a co_await returns, so this
    // is tested before any member is touched again.
    const auto alive = this->alive();
    const QString id = m_initial->id;
    const double left = remaining();
    // Offers the remainder, or the whole opened total once nothing is left. The dialog gets it
    // rounded to a whole number, so 1250.6 is offered as 1251; with nothing to offer the field
    // starts empty.
    const double offered = left > 0 ? left : m_openedTotal;
    QVariantMap args{
        {QStringLiteral("title"), QStringLiteral("To'lov qilish")},
        {QStringLiteral("amount"), offered > 0 ? docnum::qtyStr(std::round(offered)) : QString()},
        {QStringLiteral("commentLabel"), QStringLiteral("Izoh (ixtiyoriy)")},
        {QStringLiteral("confirmText"), QStringLiteral("To'lash")}};
    // A refused payment opens the dialog again as it was typed.
    for (;;) {
        const std::optional<QVariantMap> answer =
            co_await open<QVariantMap>(paymentDialogUrl(), args, Navigator::Dialog);
        // The checks are repeated because the supplier or the paying state may have changed while
        // the dialog was open. The alive test comes first, since the others read members.
        if (!alive || !answer || !m_supplier || m_paying)
            co_return;
        const double amount =
            SupplierPaymentScreenState::readAmount(answer->value(QStringLiteral("amount")).toString());
        // Written as a negated comparison so that NaN is turned away together with zero and
        // negative amounts.
        if (!(amount > 0)) {
            snack(QStringLiteral("Summani kiriting"));
            co_return;
        }
        SupplierPayment payment;
        payment.counterpartyId = m_supplier->id;
        payment.amount = amount;
        const QString comment = answer->value(QStringLiteral("comment")).toString().trimmed();
        if (!comment.isEmpty())
            payment.comment = comment;
        // The whole payment is set against this receiving, so the allocated amount equals the
        // payment's amount.
        payment.receivingId = id;
        payment.allocationAmount = amount;
        // The key is asked for on every pass, from the content about to be sent: supplier, amount,
        // currency, date, comment and receiving. A changed amount or comment therefore makes
        // different key content.
        const ActionKey key = m_paymentKey.keyFor(receiving::Payment{payment});
        setPaying(true);
        CounterpartyEndpoints &counterparties = CounterpartyEndpoints::of(ctx);
        const WriteResult result = co_await counterparties.paySupplier(payment, key);
        if (!alive)
            co_return;
        // The key learns the outcome before the loop can come round and ask for the next one.
        m_paymentKey.settle(result);
        setPaying(false);
        if (!result.ok) {
            const QString why = result.error.value_or(QStringLiteral("Xato"));
            snack(why);
            keepTyped(args, *answer, why);
            continue;
        }
        snack(QStringLiteral("To'lov qo'shildi"));
        co_await reloadPayments();
        co_return;
    }
}

// Changes the amount, the comment or both, with the same reopening loop as adding a payment. A row
// outside the list is ignored.
QCoro::Task<> ReceivingScreenState::editPaymentTask(int row)
{
    if (row < 0 || row >= m_paymentRows.count() || m_paying)
        co_return;
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    // A copy, because the list can be replaced while this task is suspended, and the row number
    // might then mean another payment.
    const ReceivingPaymentRow payment = m_paymentRows.at(row);
    // The payment's own amount: the server changes that one.
    const QString shown = docnum::qtyStr(payment.paymentAmount);
    QVariantMap args{
        {QStringLiteral("title"), QStringLiteral("To'lov #") + payment.number + QStringLiteral(" — tahrir")},
        {QStringLiteral("amount"), shown},
        {QStringLiteral("comment"), payment.comment},
        {QStringLiteral("commentLabel"), QStringLiteral("Izoh")},
        {QStringLiteral("confirmText"), QStringLiteral("Saqlash")}};
    for (;;) {
        const std::optional<QVariantMap> answer =
            co_await open<QVariantMap>(paymentDialogUrl(), args, Navigator::Dialog);
        if (!alive || !answer || m_paying)
            co_return;
        // Compared with the stored amount's text, not with the last attempt's. An amount changed
        // before a refusal therefore still counts as changed when the dialog is confirmed again.
        const QString typed = answer->value(QStringLiteral("amount")).toString();
        std::optional<double> amount;
        // Sent only when changed, so a comment's edit never rewrites the amount.
        if (typed != shown) {
            // Drops all blanks and reads a comma as the decimal point, so "1 250,50" becomes
            // "1250.50" and is sent as 1250.5.
            QString plain;
            for (const QChar c : typed)
                if (!c.isSpace())
                    plain += c == u',' ? QChar(u'.') : c;
            bool ok = false;
            const double value = plain.toDouble(&ok);
            if (ok && std::isfinite(value))
                amount = value;
        }
        // The comment is sent even when empty, unlike the amount, which is left out unless it was
        // edited.
        const QString comment = answer->value(QStringLiteral("comment")).toString().trimmed();
        const ActionKey key =
            m_paymentKey.keyFor(receiving::PaymentChange{payment.paymentId, amount, comment});
        setPaying(true);
        CounterpartyEndpoints &counterparties = CounterpartyEndpoints::of(ctx);
        const WriteResult result =
            co_await counterparties.updatePayment(payment.paymentId, amount, comment, key);
        if (!alive)
            co_return;
        m_paymentKey.settle(result);
        setPaying(false);
        if (!result.ok) {
            const QString why = result.error.value_or(QStringLiteral("Saqlanmadi"));
            snack(why);
            keepTyped(args, *answer, why);
            continue;
        }
        snack(QStringLiteral("Saqlandi"));
        co_await reloadPayments();
        co_return;
    }
}

// Asks first, then unlinks the payment from the receiving and deletes it. Both requests run under
// one paying state, so no other payment write can start between them.
QCoro::Task<> ReceivingScreenState::removePaymentTask(int row)
{
    if (row < 0 || row >= m_paymentRows.count() || m_paying)
        co_return;
    AppContext &ctx = this->ctx();
    const auto alive = this->alive();
    const ReceivingPaymentRow payment = m_paymentRows.at(row);
    const QString title = QStringLiteral("To'lovni o'chirish");
    const QString text = QStringLiteral("To'lov #") + payment.number +
                         QStringLiteral(" kirimdan ajratilib, butunlay o'chiriladi. Davom etamizmi?");
    const QString yes = QStringLiteral("Ha, o'chirish");
    const QString no = QStringLiteral("Yo'q");
    const bool sure = co_await ctx.get<Dialogs>().confirm(title, text, yes, no, true);
    if (!alive || !sure || m_paying)
        co_return;
    setPaying(true);
    CounterpartyEndpoints &counterparties = CounterpartyEndpoints::of(ctx);
    // The unlinking needs the allocation's id; a row without one goes straight to the deletion.
    if (!payment.allocId.isEmpty()) {
        // Its answer does not stop the deletion.
        const ActionKey unlinkKey;
        co_await counterparties.deallocatePayment(payment.paymentId, payment.allocId, unlinkKey);
        if (!alive)
            co_return;
    }
    // A separate key from the unlinking's, as these are two different writes. Neither is kept in
    // m_paymentKey.
    const ActionKey key;
    const WriteResult result = co_await counterparties.deletePayment(payment.paymentId, key);
    if (!alive)
        co_return;
    setPaying(false);
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("O'chirilmadi")));
        co_return;
    }
    snack(QStringLiteral("To'lov o'chirildi"));
    co_await reloadPayments();
}

// Reads the stored receiving again after a payment write and takes over its allocations alone, so
// edits to the header or lines on screen are left as they are.
QCoro::Task<> ReceivingScreenState::reloadPayments()
{
    const QString id = m_initial ? m_initial->id : QString();
    if (id.isEmpty())
        co_return;
    const auto alive = this->alive();
    ReceivingEndpoints &receivings = ReceivingEndpoints::of(ctx());
    const std::optional<GoodsDocument> doc = co_await receivings.loadReceiving(id);
    // A failed read keeps the rows on show.
    if (!alive || !doc)
        co_return;
    // The allocations are replaced first, because the rows are built from them and paid() and
    // remaining() sum them when the signal makes bindings read again.
    m_allocations = doc->allocations;
    showPayments();
    Q_EMIT changed();
}
