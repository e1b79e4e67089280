/*
 * Drives the sheet of a single payment: the getters format the payment held here, and four
 * coroutines change it on the server. Each action checks for a payment and the busy flag, asks the
 * user where needed, builds a request with its key, and sets busy just before the write. The reply
 * goes to that action's key and then to the common settle step, which frees the sheet and reports
 * the outcome. The held payment is not altered by a write; after a success the opener has to read
 * it again.
 */
#include "features/payments/payment_detail_state.h"

#include "backoffice/counterparty_endpoints.h"
#include "backoffice/records/record_reader.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/format.h"
#include "core/typed_number.h"
#include "features/payments/payment_texts.h"
#include "features/payments/receiving_picker.h"
#include "ui/kit_dialogs.h"

namespace {
const QString kAmountLabel = QStringLiteral("Summa (so'm)");
const QString kSom = QStringLiteral(" so'm");
} // namespace

QUrl PaymentDetailState::sheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Payments/PaymentDetailSheet.qml"));
}

QUrl PaymentDetailState::editDialogUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Payments/PaymentEditDialog.qml"));
}

PaymentDetailState::PaymentDetailState(QObject *parent)
    : ScreenState(parent)
{
    // The payment is handed in through the property, so there is no first read to wait for.
    setLoading(false);
}

QVariant PaymentDetailState::paymentValue() const
{
    return m_payment ? QVariant::fromValue(*m_payment) : QVariant();
}

void PaymentDetailState::setPayment(const QVariant &value)
{
    m_payment = records::fromVariant<Payment>(value);
    Q_EMIT changed();
}

QString PaymentDetailState::heading() const
{
    if (!m_payment)
        return {};
    return (incoming() ? QStringLiteral("Kirim") : QStringLiteral("Chiqim")) + QStringLiteral(" to'lov #") +
           m_payment->number;
}

QString PaymentDetailState::amountText() const
{
    return m_payment ? payments::signedAmount(*m_payment) + kSom : QString();
}

QString PaymentDetailState::counterparty() const
{
    // A missing name and an empty one both end up as the dash.
    const QString name = m_payment ? m_payment->counterpartyName.value_or(QString()) : QString();
    return name.isEmpty() ? QStringLiteral("—") : name;
}

QString PaymentDetailState::dateText() const
{
    return m_payment ? payments::dateText(*m_payment) : QString();
}

QString PaymentDetailState::account() const
{
    return m_payment ? m_payment->accountName.value_or(QString()) : QString();
}

QString PaymentDetailState::comment() const
{
    return m_payment ? m_payment->comment.value_or(QString()) : QString();
}

QString PaymentDetailState::unallocatedText() const
{
    return m_payment ? fmt::money(m_payment->unallocated()) + kSom : QString();
}

bool PaymentDetailState::canAllocate() const
{
    // The margin keeps tiny remainders of floating-point sums from offering an allocation: 0.004
    // left over does not count, 0.02 does.
    return m_payment && m_payment->unallocated() > 0.01;
}

QVariantList PaymentDetailState::allocationList() const
{
    QVariantList out;
    if (!m_payment)
        return out;
    // Keeps the order of the payment's allocations, so a position in this list is the index
    // unlinkTask expects.
    for (const PaymentAllocation &a : m_payment->allocations)
        out << QVariantMap{{QStringLiteral("title"), payments::allocationTitle(a)},
                           {QStringLiteral("amount"), fmt::money(a.amount) + kSom}};
    return out;
}

void PaymentDetailState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void PaymentDetailState::settle(const WriteResult &result, const QString &fallback)
{
    // Busy drops before either outcome is announced, so whoever handles done finds the sheet free,
    // and after a failure the user can try again.
    setBusy(false);
    if (result.ok) {
        Q_EMIT done();
        return;
    }
    snack(result.error.value_or(fallback));
}

QCoro::Task<> PaymentDetailState::editTask()
{
    if (!m_payment || m_busy)
        co_return;
    // The amount goes in as text because the dialog hands back text, which editWith parses itself.
    const QVariantMap args{{QStringLiteral("amount"), fmt::qty(m_payment->amount)},
                           {QStringLiteral("comment"), m_payment->comment.value_or(QString())}};
    QCoro::Task<> editing = editWith(args);
    co_await std::move(editing);
}

QCoro::Task<> PaymentDetailState::editWith(QVariantMap args)
{
    const auto alive = this->alive();
    const std::optional<QVariantMap> answer =
        co_await open<QVariantMap>(editDialogUrl(), args, Navigator::Dialog);
    // The payment and the busy flag are tested again because either may have changed while the
    // dialog was open; the check made before opening no longer proves anything.
    if (!alive || !answer || !m_payment || m_busy)
        co_return;
    const QString typedAmount = answer->value(QStringLiteral("amount")).toString();
    const QString typedComment = answer->value(QStringLiteral("comment")).toString();
    // A text that is no number leaves the amount as it is; a number that is
    // not above 0 would zero or reverse the payment's effect on the balance.
    // The dialog comes back with what was typed and the reason.
    const std::optional<double> amount = parseTypedNumber(typedAmount);
    // Typed 0 or -5 turns back here, while text that does not parse passes on with no amount set.
    if (amount && *amount <= 0) {
        snack(kAmountMissing);
        // Carries the raw text and not the parsed number, so the user finds exactly what was
        // typed.
        const QVariantMap again{{QStringLiteral("amount"), typedAmount},
                                {QStringLiteral("comment"), typedComment},
                                {QStringLiteral("amountError"), kAmountMissing}};
        QCoro::Task<> retyping = editWith(again);
        co_await std::move(retyping);
        // The nested call carries the edit through to its end, including the write, so this one
        // must not go on and send the refused amount.
        co_return;
    }
    const QString comment = typedComment.trimmed();
    // The trimmed comment goes into the change even when it is empty, whereas the amount may be
    // absent.
    const RecordChange<PaymentEdit> edit{m_payment->id, {amount, comment}};
    const ActionKey key = m_editKey.keyFor(edit);
    setBusy(true);
    const WriteResult result = co_await CounterpartyEndpoints::of(ctx()).updatePayment(edit, key);
    // From here on members are touched, so a sheet closed during the write has to stop first; the
    // request itself has already been sent.
    if (!alive)
        co_return;
    m_editKey.settle(result);
    settle(result, QStringLiteral("Saqlanmadi"));
}

QCoro::Task<> PaymentDetailState::removeTask()
{
    if (!m_payment || m_busy)
        co_return;
    const auto alive = this->alive();
    const bool sure = co_await ctx().get<Dialogs>().confirm(
        QStringLiteral("To'lovni o'chirish"), QStringLiteral("Bu to'lov o'chiriladi va balans qaytariladi."),
        QStringLiteral("O'chirish"), QStringLiteral("Bekor"), true);
    // The question may stay open for long, so the conditions from the start are tested again
    // before anything is deleted.
    if (!alive || !sure || !m_payment || m_busy)
        co_return;
    const RecordAction removal{m_payment->id};
    const ActionKey key = m_deleteKey.keyFor(removal);
    setBusy(true);
    const WriteResult result = co_await CounterpartyEndpoints::of(ctx()).deletePayment(removal, key);
    if (!alive)
        co_return;
    m_deleteKey.settle(result);
    settle(result, QStringLiteral("O'chirilmadi"));
}

QCoro::Task<> PaymentDetailState::allocateTask()
{
    if (!m_payment || m_busy)
        co_return;
    const auto alive = this->alive();
    AppContext &context = ctx();
    const std::optional<ReceivingBrief> receiving = co_await showReceivingPicker(context, alive);
    // Busy is not tested at this point; that happens after the amount is typed, right before the
    // write.
    if (!alive || !receiving || !m_payment)
        co_return;
    const double remaining = receiving->remaining();
    KitDialogs::Input input;
    input.title = QStringLiteral("Qabul #") + receiving->number + QStringLiteral(" ga birlashtirish");
    input.label = kAmountLabel;
    // Proposes what the receiving still lacks: with 250 remaining the field starts at 250, and
    // with 0 or less it starts blank.
    input.text = remaining > 0 ? fmt::qty(remaining) : QString();
    input.confirmText = QStringLiteral("Birlashtirish");
    const std::optional<QString> typed = co_await context.get<KitDialogs>().askText(input);
    if (!alive || !typed || !m_payment || m_busy)
        co_return;
    // Text that is no number, or a number not above zero, ends the action quietly with nothing
    // sent.
    const std::optional<double> amount = parseTypedNumber(*typed);
    if (!amount || *amount <= 0)
        co_return;
    const NewAllocation allocation{m_payment->id, receiving->id, *amount};
    const ActionKey key = m_allocateKey.keyFor(allocation);
    setBusy(true);
    const WriteResult result = co_await CounterpartyEndpoints::of(context).allocatePayment(allocation, key);
    if (!alive)
        co_return;
    m_allocateKey.settle(result);
    settle(result, QStringLiteral("Xato"));
}

QCoro::Task<> PaymentDetailState::unlinkTask(int index)
{
    // With two allocations, indexes 0 and 1 pass, while -1 and 2 are ignored.
    if (!m_payment || m_busy || index < 0 || index >= m_payment->allocations.size())
        co_return;
    const auto alive = this->alive();
    // The ids are copied into the request before the wait, so a payment set meanwhile cannot
    // redirect the removal.
    const AllocationRemoval removal{m_payment->id, m_payment->allocations.at(index).id};
    const ActionKey key = m_unlinkKey.keyFor(removal);
    // Unlinking asks no question first, so this flag alone makes a second tap return at the guard
    // while the request runs.
    setBusy(true);
    const WriteResult result = co_await CounterpartyEndpoints::of(ctx()).deallocatePayment(removal, key);
    if (!alive)
        co_return;
    m_unlinkKey.settle(result);
    settle(result, QStringLiteral("Xato"));
}
