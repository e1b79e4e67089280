/*
 * Runs a page on which a payment to a supplier is filled in and sent. The setters store what the
 * page was opened with, started() derives a suggested amount from it and loads the currencies, and
 * payTask() builds the payment from the edited state. Two suppliers are held: m_supplier, set from
 * outside, and m_payee, who gets the money. Whether their ids match decides the balance shown and
 * the link to the receiving. Each coroutine takes an alive token before it waits and tests it
 * before touching members again, as the page may be gone by then.
 */
#include "features/receiving/supplier_payment_screen_state.h"

#include "backoffice/cash_endpoints.h"
#include "backoffice/counterparty_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "catalogue/document_header.h"
#include "core/app_context.h"
#include "core/doc_numbers.h"
#include "features/receiving/receiving_requests.h"
#include "features/receiving/receiving_rows.h"
#include "ui/kit_dialogs.h"

#include <algorithm>
#include <cmath>

QString SupplierPaymentScreenState::amountText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double whole = std::round(value); // halves away from zero
    // The sign is kept out of the digits so that the grouping below counts digits only.
    const QString digits = QString::number(std::fabs(whole), 'f', 0);
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A blank goes in wherever the digits left are a multiple of three: for 1234568 that is at
        // i = 1 (six left) and i = 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += QLatin1Char(' ');
        text += digits.at(i);
    }
    // Tests the rounded value, so -0.4 gives "0" and not "-0".
    if (whole < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

double SupplierPaymentScreenState::readAmount(const QString &text)
{
    // "12 500,5" becomes "12500.5". Text with both separators, such as "1,234.5", turns into
    // "1.234.5", fails to parse and counts as 0.
    QString plain;
    for (const QChar c : text)
        if (!c.isSpace())
            plain += c == u',' ? QChar(u'.') : c;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QVariant SupplierPaymentScreenState::supplierValue() const
{
    return m_supplier ? QVariant::fromValue(*m_supplier) : QVariant();
}

void SupplierPaymentScreenState::setSupplier(const QVariant &value)
{
    m_supplier = Customer::fromVariant(value);
    // Setting the supplier also resets the payee, so a pick made earlier on the page is lost.
    m_payee = m_supplier;
    Q_EMIT openedChanged();
    Q_EMIT changed();
}

void SupplierPaymentScreenState::setBalance(double balance)
{
    m_balance = std::isfinite(balance) ? balance : 0.0;
    Q_EMIT openedChanged();
    Q_EMIT changed();
}

void SupplierPaymentScreenState::setReceivingId(const QString &id)
{
    m_receivingId = id;
    Q_EMIT openedChanged();
}

void SupplierPaymentScreenState::setAmount(const QVariant &amount)
{
    bool ok = false;
    const double value = amount.toDouble(&ok);
    // No value means there is no receiving total, which differs from a total of 0: fillAmount()
    // falls back to the debt only in the first case.
    m_amount = amount.isValid() && !amount.isNull() && ok && std::isfinite(value)
                   ? std::optional<double>(value)
                   : std::nullopt;
    Q_EMIT openedChanged();
}

void SupplierPaymentScreenState::started()
{
    // Uses the balance and amount as set by now; the setters do not refill the text when called
    // later.
    fillAmount();
    readDone(false);
    loadCurrencies();
}

void SupplierPaymentScreenState::fillAmount()
{
    // A balance of -250000 suggests paying 250000; a positive one suggests nothing. A receiving
    // total, when set, takes precedence.
    const double fallback = m_balance < 0 ? -m_balance : 0.0;
    const double amount = m_amount.value_or(fallback);
    m_amountText = amount > 0 ? docnum::qtyStr(amount) : QString();
    Q_EMIT changed();
}

double SupplierPaymentScreenState::shownBalance() const
{
    // Another supplier picked here shows its own balance from the search.
    if (m_payee && m_supplier && m_payee->id != m_supplier->id)
        return m_payee->balance;
    return m_balance;
}

QString SupplierPaymentScreenState::balanceCaption() const
{
    // Rounded like the amount in balanceText(), so a balance of -0.4 reads as 0 and as no debt.
    const double balance = std::round(shownBalance());
    if (balance < 0)
        return QStringLiteral("Biz qarzdormiz");
    if (balance > 0)
        return QStringLiteral("Bizga qarzdor");
    return QStringLiteral("Qarz yo'q");
}

QString SupplierPaymentScreenState::receivingTotalText() const
{
    if (!m_amount)
        return {};
    return QStringLiteral("Kirim summasi: ") + amountText(*m_amount) + QStringLiteral(" so'm");
}

QStringList SupplierPaymentScreenState::currencyCodes() const
{
    QStringList codes;
    for (const Currency &c : m_currencies)
        codes << c.code;
    return codes;
}

QString SupplierPaymentScreenState::dateText() const
{
    return m_dateTime.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

void SupplierPaymentScreenState::setAmountText(const QString &text)
{
    if (text == m_amountText)
        return;
    m_amountText = text;
    Q_EMIT changed();
}

void SupplierPaymentScreenState::setComment(const QString &text)
{
    if (text == m_comment)
        return;
    m_comment = text;
    Q_EMIT changed();
}

void SupplierPaymentScreenState::chooseCurrency(const QString &code)
{
    // An unknown code leaves the current choice alone. The typed amount is not converted.
    for (const Currency &c : m_currencies) {
        if (c.code != code)
            continue;
        m_currencyCode = code;
        m_currencyLabel = receiving::currencyLabel(&c);
        Q_EMIT changed();
        return;
    }
}

QCoro::Task<> SupplierPaymentScreenState::loadCurrencies()
{
    const auto alive = this->alive();
    CashEndpoints &cash = CashEndpoints::of(ctx());
    const records::ListRead<Currency> read = co_await cash.readCurrencies();
    if (!alive)
        co_return;
    // A list that could not be read offers no choice and says so.
    m_currencyError = read ? QString() : docread::kCurrencies;
    const QList<Currency> currencies = read.value_or(QList<Currency>());
    // Points into the local list, which lives until the end of the coroutine. The first default
    // wins, else the first entry; with an empty list the code becomes empty and payTask() sends no
    // currency.
    const Currency *chosen = nullptr;
    for (const Currency &c : currencies)
        if (!chosen && c.isDefault)
            chosen = &c;
    if (!chosen && !currencies.isEmpty())
        chosen = &currencies.first();
    m_currencies = currencies;
    m_currencyCode = chosen ? chosen->code : QString();
    m_currencyLabel = receiving::currencyLabel(chosen);
    Q_EMIT changed();
}

QCoro::Task<> SupplierPaymentScreenState::pickDateTimeTask()
{
    const auto alive = this->alive();
    KitDialogs &dialogs = ctx().get<KitDialogs>();
    const std::optional<QDateTime> picked = co_await receiving::pickDayAndTime(dialogs, m_dateTime);
    if (!alive || !picked)
        co_return;
    m_dateTime = *picked;
    Q_EMIT changed();
}

QCoro::Task<> SupplierPaymentScreenState::pickSupplierTask()
{
    const auto alive = this->alive();
    QVariantMap options = supplierSheetArgs(false);
    options.insert(QStringLiteral("keyboard"), false);
    const std::optional<Customer> chosen =
        co_await open<Customer>(Routes::SupplierSheet, options, Navigator::Sheet);
    if (!alive || !chosen)
        co_return;
    // Only the payee changes; m_supplier stays as the one to compare with, and the typed amount is
    // kept.
    m_payee = *chosen;
    Q_EMIT changed();
}

QCoro::Task<> SupplierPaymentScreenState::payTask()
{
    // m_saving is set before the request is awaited, so a second call meanwhile ends here.
    if (m_saving || !m_payee)
        co_return;
    const double amount = readAmount(m_amountText);
    if (!(amount > 0)) {
        snack(QStringLiteral("To'lov summasini kiriting"));
        co_return;
    }
    const auto alive = this->alive();
    SupplierPayment payment;
    payment.counterpartyId = m_payee->id;
    payment.amount = amount;
    if (!m_currencyCode.isEmpty())
        payment.currency = m_currencyCode;
    payment.date = m_dateTime.toUTC().toString(Qt::ISODateWithMs);
    const QString comment = m_comment.trimmed();
    if (!comment.isEmpty())
        payment.comment = comment;
    // Allocated only to the receiving of the supplier the page was opened for.
    if (!m_receivingId.isEmpty() && m_supplier && m_payee->id == m_supplier->id) {
        payment.receivingId = m_receivingId;
        // Caps the allocation at the receiving's total: paying 700000 against 500000 allocates
        // 500000. Without a total the whole amount is allocated.
        payment.allocationAmount = m_amount ? std::min(amount, *m_amount) : amount;
    }
    // Copied because the currency can be changed while the request is under way, and the message
    // must name the one paid in.
    const QString label = m_currencyLabel;
    // Taken from the completed payment, so every field has to be set before this line.
    const ActionKey key = m_payKey.keyFor(receiving::Payment{payment});
    m_saving = true;
    Q_EMIT changed();
    CounterpartyEndpoints &counterparties = CounterpartyEndpoints::of(ctx());
    const WriteResult result = co_await counterparties.paySupplier(payment, key);
    if (!alive)
        co_return;
    // Settled on success and failure alike, before the failure branch returns.
    m_payKey.settle(result);
    m_saving = false;
    Q_EMIT changed();
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("To'lanmadi")));
        co_return;
    }
    snack(QStringLiteral("To'lov qilindi: ") + amountText(amount) + u' ' + label);
    Q_EMIT finished(true);
}
