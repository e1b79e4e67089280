/*
 * Holds the header logic that receiving editors share: texts for the supplier and the grand total,
 * setters for typed fields, and pickers for day, warehouse and supplier. A new value is stored
 * first and `changed` follows, so bindings that re-read on the signal find it in place. The day
 * and supplier pickers are coroutines that leave the old value alone when no answer comes or the
 * screen has gone meanwhile.
 */
#include "features/receiving/receiving_document_state.h"

#include "core/routes.h"
#include "catalogue/catalogue_routes.h"
#include "core/app_context.h"
#include "core/doc_numbers.h"
#include "core/navigator.h"
#include "features/receiving/receiving_rows.h"
#include "ui/kit_dialogs.h"

QString ReceivingDocumentState::supplierName() const
{
    return m_supplier ? m_supplier->name : QStringLiteral("Yetkazib beruvchi tanlang");
}

QString ReceivingDocumentState::supplierBalanceText() const
{
    return m_supplier ? docnum::balanceText(m_supplier->balance) : QString();
}

QString ReceivingDocumentState::grandTotalText() const
{
    return docnum::money(grandTotal()) + u' ' + m_currencyLabel;
}

void ReceivingDocumentState::setCurrencies(const std::optional<QList<Currency>> &currencies)
{
    // A failed read leaves this list empty, but the pick below still receives nullopt, so it can
    // tell a failure from a list read as empty. A label equal to its code is not repeated: "USD"
    // labelled "USD" is offered as "USD", not "USD (USD)".
    m_currencies = currencies.value_or(QList<Currency>());
    QList<DocumentChoice> choices;
    for (const Currency &c : m_currencies) {
        const QString label = receiving::currencyLabel(&c);
        choices.append({c.code, label == c.code ? c.code : c.code + QStringLiteral(" (") + label + u')'});
    }
    m_currency.setRead(currencies ? std::optional(choices) : std::nullopt, docread::kCurrencies);
}

void ReceivingDocumentState::setNumber(const QString &text)
{
    if (text == m_header.number)
        return;
    m_header.number = text;
    Q_EMIT changed();
}

void ReceivingDocumentState::setComment(const QString &text)
{
    if (text == m_header.comment)
        return;
    m_header.comment = text;
    Q_EMIT changed();
}

void ReceivingDocumentState::chooseWarehouse(const QString &id)
{
    if (!m_header.warehouse.choose(id))
        return;
    // Runs before `changed`, so whatever a subclass updates for the new warehouse is ready when
    // bindings re-read.
    warehouseChosen();
    Q_EMIT changed();
}

QCoro::Task<> ReceivingDocumentState::pickDateTimeTask()
{
    // Taken before the wait, since the screen may be destroyed while the dialog is open; it is
    // tested before any member is touched.
    const auto alive = this->alive();
    KitDialogs &dialogs = ctx().get<KitDialogs>();
    const std::optional<QDateTime> picked = co_await receiving::pickDayAndTime(dialogs, m_header.dateTime);
    if (!alive || !picked)
        co_return;
    m_header.dateTime = *picked;
    Q_EMIT changed();
}

QVariantMap ReceivingDocumentState::supplierSheetOptions() const
{
    return supplierSheetArgs(true);
}

QCoro::Task<> ReceivingDocumentState::pickSupplierTask()
{
    const auto alive = this->alive();
    const QVariantMap options = supplierSheetOptions();
    const std::optional<Customer> chosen =
        co_await open<Customer>(Routes::SupplierSheet, options, Navigator::Sheet);
    if (!alive || !chosen)
        co_return;
    m_supplier = *chosen;
    Q_EMIT changed();
}
