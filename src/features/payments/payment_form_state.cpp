/*
 * Holds the fields of a payment being entered and sends them as one request. Setters and pickers
 * store their values and emit a common change signal, from which every displayed property is read
 * again. Saving checks the counterparty first and the amount second, reporting only the first
 * problem found, then gathers the fields into a request with a key and waits for the reply. The
 * saving flag spans that wait and blocks a second save.
 */
#include "features/payments/payment_form_state.h"

#include "backoffice/counterparty_endpoints.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/navigator.h"
#include "core/typed_number.h"
#include "features/payments/receiving_picker.h"

PaymentFormScreenState::PaymentFormScreenState(QObject *parent)
    : ScreenState(parent)
{
    // The form starts from its defaults and has nothing to read first.
    setLoading(false);
}

void PaymentFormScreenState::setDirection(const QString &direction)
{
    // Any other text is ignored, so the direction sent to the server is one of these two words.
    if ((direction != u"OUTGOING" && direction != u"INCOMING") || direction == m_direction)
        return;
    m_direction = direction;
    Q_EMIT changed();
}

QString PaymentFormScreenState::counterpartyTitle() const
{
    return m_counterparty ? m_counterparty->name : QStringLiteral("Kontragent tanlang");
}

QString PaymentFormScreenState::counterpartySubtitle() const
{
    return m_counterparty
               ? QStringLiteral("Balans: ") + fmt::money(m_counterparty->balance) + QStringLiteral(" so'm")
               : QString();
}

bool PaymentFormScreenState::amountValid() const
{
    // The field keeps the text as typed, and it is parsed anew on each call: "12" passes, "0" and
    // "-3" do not.
    const std::optional<double> amount = parseTypedNumber(m_amount);
    return amount && *amount > 0;
}

void PaymentFormScreenState::setAmount(const QString &amount)
{
    if (amount == m_amount)
        return;
    m_amount = amount;
    Q_EMIT changed();
}

void PaymentFormScreenState::setComment(const QString &comment)
{
    if (comment == m_comment)
        return;
    m_comment = comment;
    Q_EMIT changed();
}

QString PaymentFormScreenState::receivingTitle() const
{
    return m_receiving ? QStringLiteral("Qabul #") + m_receiving->number
                       : QStringLiteral("Kirimga birlashtirish (ixtiyoriy)");
}

QString PaymentFormScreenState::receivingSubtitle() const
{
    if (!m_receiving)
        return {};
    return m_receiving->counterpartyName + QStringLiteral(" · ") + fmt::money(m_receiving->total) +
           QStringLiteral(" so'm");
}

void PaymentFormScreenState::chooseCounterparty(const Customer &c)
{
    m_counterparty = c;
    Q_EMIT changed();
}

void PaymentFormScreenState::link(const ReceivingBrief &r)
{
    // A receiving of 500 with 200 remaining puts 200 into an empty amount; one already settled
    // leaves it empty.
    m_receiving = r;
    // A typed amount stays; an empty field takes what remains to be paid.
    if (m_amount.trimmed().isEmpty() && r.remaining() > 0)
        m_amount = fmt::qty(r.remaining());
    Q_EMIT changed();
}

void PaymentFormScreenState::clearReceiving()
{
    m_receiving.reset();
    Q_EMIT changed();
}

QCoro::Task<> PaymentFormScreenState::pickCounterpartyTask()
{
    const auto alive = this->alive();
    Navigator &nav = ctx().get<Navigator>();
    const std::optional<Customer> picked = co_await showCustomerPicker(nav);
    // The picker can outlast the form, and closing it without a choice keeps the earlier
    // counterparty.
    if (alive && picked)
        chooseCounterparty(*picked);
}

QCoro::Task<> PaymentFormScreenState::pickReceivingTask()
{
    const auto alive = this->alive();
    AppContext &context = ctx();
    const std::optional<ReceivingBrief> picked = co_await showReceivingPicker(context, alive);
    if (alive && picked)
        link(*picked);
}

QCoro::Task<> PaymentFormScreenState::saveTask()
{
    if (m_saving)
        co_return;
    if (!m_counterparty) {
        snack(QStringLiteral("Kontragentni tanlang"));
        co_return;
    }
    if (!amountValid()) {
        snack(QStringLiteral("Summani kiriting"));
        co_return;
    }
    // Parses the same text amountValid just accepted, with no wait in between, so the value is
    // present when it is dereferenced below.
    const std::optional<double> amount = parseTypedNumber(m_amount);
    const auto alive = this->alive();
    const QString trimmed = m_comment.trimmed();
    // A comment of nothing but spaces is sent as no comment at all.
    const std::optional<QString> comment = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    const std::optional<QString> receivingId =
        m_receiving ? std::optional<QString>(m_receiving->id) : std::nullopt;
    // The request is a snapshot, so typing during the wait does not alter the payment being sent.
    const NewPayment payment{m_direction, m_counterparty->id, *amount, comment, receivingId};
    const ActionKey key = m_saveKey.keyFor(payment);
    m_saving = true;
    Q_EMIT changed();
    const WriteResult result = co_await CounterpartyEndpoints::of(ctx()).createPayment(payment, key);
    if (!alive)
        co_return;
    m_saveKey.settle(result);
    // Cleared on success and failure alike, before the outcome is announced, so a failed save can
    // be repeated.
    m_saving = false;
    Q_EMIT changed();
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("Saqlanmadi")));
        co_return;
    }
    Q_EMIT saved();
}
